#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/texts.h"

// How the command line fills its texts' place holders: in one pass, each %N by its argument.
class tst_CliTexts : public QObject
{
    Q_OBJECT

private slots:
    void filled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("in turn") << "cannot open %1: %2" << QStringList{"/dev/ttyS0", "busy"}
                                 << "cannot open /dev/ttyS0: busy";
        QTest::newRow("in another order") << "%2 上的 %1" << QStringList{"a", "b"} << "b 上的 a";
        QTest::newRow("twice") << "%1 -> %1" << QStringList{"5"} << "5 -> 5";
        QTest::newRow("an argument's own %2 stays") << "%1 and %2" << QStringList{"100%2", "x"}
                                                    << "100%2 and x";
        QTest::newRow("no argument: the place holder stays") << "%1 of %3" << QStringList{"a"} << "a of %3";
        QTest::newRow("a percent sign that is none") << "%1 %RH, 100%, %0" << QStringList{"5"}
                                                      << "5 %RH, 100%, %0";
        QTest::newRow("at the very end") << "100%" << QStringList{} << "100%";
    }

    void filled()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        QFETCH(QString, result);
        std::vector<std::string> values;
        for (const QString &a : args)
            values.push_back(a.toStdString());
        QCOMPARE(QString::fromStdString(cli::filled(text.toStdString(), values)), result);
    }

    // A byte-sized number is a number, not a character; a text is taken whole.
    void arguments()
    {
        const std::string text = cli::Text("%1 at %2: %3")
                                     .arg(std::uint8_t(250))
                                     .arg(-3)
                                     .arg(cli::Text("%1 attempts").arg(3))
                                     .str();
        QCOMPARE(QString::fromStdString(text), QStringLiteral("250 at -3: 3 attempts"));
    }
};

QTEST_APPLESS_MAIN(tst_CliTexts)
#include "tst_clitexts.moc"
