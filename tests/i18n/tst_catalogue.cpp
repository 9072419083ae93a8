#include <QTest>

#include "tests/i18n/cataloguecheck.h"

using i18n::Language;

Q_DECLARE_METATYPE(Language)

// The catalogue is complete: every message of the English file has its English, finished and free
// of Chinese, and every translation of either file keeps its source's placeholders. Checked on
// small fixtures that show each fault, and on the catalogue as lupdate gathers it from the
// sources now.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void unreadableFile();
    void catalogue_data();
    void catalogue();
};

void TestCatalogue::faults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("English")
        << "en_faults.ts" << Language::English << 12
        << QStringList{
               "Faults: 没有译文: no translation",
               "Faults: 空的译文: empty translation",
               "Faults: 未完成的译文: marked unfinished",
               "Faults: 新的文字: empty translation, marked unfinished",
               "Faults: 计算结果超出范围!: Chinese in the English translation",
               "Faults: 串口 %1 已经打开。: placeholders %1 in the source, none in the translation",
               "Faults: %1（%2）: placeholders %1 %2 in the source, %1 %3 in the translation",
               "Faults: %n 个字节: placeholders %n in the source, none in the translation",
           };
    QTest::newRow("Chinese: only the placeholders")
        << "zh_faults.ts" << Language::Chinese << 3
        << QStringList{"cli: cannot open %1: placeholders %1 in the source, none in the "
                       "translation"};
}

void TestCatalogue::faults()
{
    QFETCH(QString, file);
    QFETCH(Language, language);
    QFETCH(int, messages);
    QFETCH(QStringList, faults);
    const cataloguecheck::Report report =
        cataloguecheck::check(QStringLiteral(VR_CATALOGUE_FIXTURES "/") + file, language);
    QCOMPARE(report.error, QString());
    QCOMPARE(report.messages, messages);
    QCOMPARE(report.faults, faults);
}

void TestCatalogue::unreadableFile()
{
    const cataloguecheck::Report report =
        cataloguecheck::check(QStringLiteral(VR_CATALOGUE_FIXTURES "/none.ts"), Language::English);
    QVERIFY(report.error.contains(QLatin1String("none.ts")));
    QCOMPARE(report.messages, 0);
}

void TestCatalogue::catalogue_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << "vr2750k_en.ts" << Language::English;
    QTest::newRow("Chinese") << "vr2750k_zh_CN.ts" << Language::Chinese;
}

// The copies of translations/*.ts that lupdate has brought up to the sources (catalogue_gather):
// a text added to the sources and not translated yet is a fault here.
void TestCatalogue::catalogue()
{
    QFETCH(QString, file);
    QFETCH(Language, language);
    const cataloguecheck::Report report =
        cataloguecheck::check(QStringLiteral(VR_CATALOGUE_CHECK "/") + file, language);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    QVERIFY(report.messages > 0);
    QVERIFY2(report.faults.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 messages at fault (run scripts/translations, then "
                                       "translate):\n")
                            .arg(report.faults.size())
                            .arg(report.messages)
                        + report.faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
