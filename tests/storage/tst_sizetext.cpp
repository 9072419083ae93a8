// The sizes of --log-limit and log-limit=, read and written back.
#include <QTest>

#include "storage/sizetext.h"

class tst_SizeText : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");  // -1: refused
        QTest::addColumn<QString>("written");
        QTest::newRow("bytes") << "1234" << qint64(1234) << "1234";
        QTest::newRow("2G") << "2G" << qint64(2000000000) << "2G";
        QTest::newRow("2g") << "2g" << qint64(2000000000) << "2G";
        QTest::newRow("2GB") << "2GB" << qint64(2000000000) << "2G";
        QTest::newRow("500M") << "500M" << qint64(500000000) << "500M";
        QTest::newRow("1500M written as is") << "1500M" << qint64(1500000000) << "1500M";
        QTest::newRow("100k") << "100k" << qint64(100000) << "100k";
        QTest::newRow("100K") << "100K" << qint64(100000) << "100k";
        QTest::newRow("1T") << "1T" << qint64(1000000000000) << "1T";
        QTest::newRow("one byte") << "1" << qint64(1) << "1";
        QTest::newRow("zero") << "0" << qint64(-1) << "";
        QTest::newRow("0G") << "0G" << qint64(-1) << "";
        QTest::newRow("empty") << "" << qint64(-1) << "";
        QTest::newRow("a unit alone") << "G" << qint64(-1) << "";
        QTest::newRow("a fraction") << "1.5G" << qint64(-1) << "";
        QTest::newRow("negative") << "-2G" << qint64(-1) << "";
        QTest::newRow("blank inside") << "2 G" << qint64(-1) << "";
        QTest::newRow("another unit") << "2P" << qint64(-1) << "";
        QTest::newRow("bits") << "2Gb2" << qint64(-1) << "";
        QTest::newRow("beyond 64 bits") << "99999999999T" << qint64(-1) << "";
        QTest::newRow("digits beyond 64 bits") << "184467440737095516160" << qint64(-1) << "";
    }

    void sizes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QFETCH(QString, written);
        const auto size = storage::sizeFromText(text.toStdString());
        QCOMPARE(size.has_value(), bytes >= 0);
        if (!size)
            return;
        QCOMPARE(qint64(*size), bytes);
        QCOMPARE(QString::fromStdString(storage::sizeText(*size)), written);
    }
};

QTEST_APPLESS_MAIN(tst_SizeText)
#include "tst_sizetext.moc"
