// Profiles and read-backs at the codec level: every word a writable row's write can reach goes
// through a dump and an apply unchanged, and is reported in a form that writes back to it; a word
// the window's checks refuse is dumped with a comment and refused by apply, naming the row.
#include <QTest>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cli/profile.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "registers/settingcheck.h"

namespace {

using Words = std::array<std::uint16_t, registers::kRegisterCount>;

// The words only rows 6 and 7 cannot take: their write takes -10 to 10, that is the words 0 to
// 1000 and 64536 (-10.00) to 65535 (-0.01).
bool reachable(int r, std::uint16_t word)
{
    if (r == 6 || r == 7)
        return word <= 1000 || word >= 64536;
    return true;
}

std::string profileOf(int r, std::uint16_t word)
{
    Words words{};
    words[std::size_t(r)] = word;
    return cli::writeProfile({1, "/dev/ttyUSB0", 9600, "2026-12-31T10:00:00+0000"}, words);
}

// The profile's line for row r.
QString lineOf(const std::string &profile, int r)
{
    const QString name = QString::fromUtf8(registers::registerName(r).data(),
                                           qsizetype(registers::registerName(r).size()));
    for (const QString &line : QString::fromStdString(profile).split(u'\n')) {
        if (line.startsWith(name + " = ") || line.startsWith("# " + name + " = "))
            return line;
    }
    return {};
}

// What readProfile said was wrong, or "" when it read the profile.
const char *errorOf(const std::variant<std::vector<cli::ProfileEntry>, std::string> &read)
{
    const auto *error = std::get_if<std::string>(&read);
    return error ? error->c_str() : "";
}

} // namespace

class tst_Profile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("word");
        const std::vector<int> words{0, 1, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
        for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r) {
            if (!registers::registerInfo(r).windowWrites)
                continue;
            std::vector<int> cases = words;
            if (r == 6 || r == 7)
                cases.insert(cases.end(), {999, 1000, 1001, 64535, 64536, 64537});  // the bounds +-10
            for (const int w : cases)
                QTest::addRow("row %d word 0x%04X", r, w) << r << w;
        }
    }

    // A dump, then an apply of it: the same word, or a refusal of the whole profile naming the
    // row; the value as reported writes back to the word.
    void roundTrip()
    {
        QFETCH(int, row);
        QFETCH(int, word);
        const auto w = std::uint16_t(word);
        const bool expected = reachable(row, w);
        QCOMPARE(cli::writesBack(row, w), expected);

        const std::string value = registers::valueText(row, w);
        const auto written = registers::checkSettingWrite(row - registers::kFirstSetting, value, "1");
        if (expected) {
            QVERIFY(std::holds_alternative<registers::SettingWrite>(written));
            QCOMPARE(std::get<registers::SettingWrite>(written).word, w);
        }

        const std::string reported = cli::reportedValue(row, w);
        const std::string shown = registers::displayText(row, w);
        if (shown == value)
            QCOMPARE(QString::fromStdString(reported), QString::fromStdString(value));
        else
            QCOMPARE(QString::fromStdString(reported),
                     QString::fromStdString(value + " (the window shows " + shown + ")"));

        const std::string profile = profileOf(row, w);
        const QString line = lineOf(profile, row);
        QVERIFY2(!line.isEmpty(), profile.c_str());
        const auto read = cli::readProfile(profile, 1);
        if (registers::registerInfo(row).live) {  // row 19: a comment, not applied
            QVERIFY(line.startsWith("# "));
            QVERIFY(line.endsWith("(live reading, not applied)"));
            QVERIFY(std::holds_alternative<std::vector<cli::ProfileEntry>>(read));
            for (const cli::ProfileEntry &e : std::get<std::vector<cli::ProfileEntry>>(read))
                QVERIFY(e.row != row);
            return;
        }
        QVERIFY2(line.startsWith(QString::fromUtf8(registers::registerName(row).data(),
                                                   qsizetype(registers::registerName(row).size()))
                                 + " = " + QString::fromStdString(value)),
                 qPrintable(line));
        if (!expected) {
            QVERIFY2(line.endsWith(QStringLiteral("# word %1: the window could not write it, apply refuses it").arg(word)),
                     qPrintable(line));
            QVERIFY(std::holds_alternative<std::string>(read));
            const QString error = QString::fromStdString(std::get<std::string>(read));
            QVERIFY2(error.contains(QStringLiteral("row %1 ").arg(row)), qPrintable(error));
            return;
        }
        QVERIFY2(std::holds_alternative<std::vector<cli::ProfileEntry>>(read),
                 errorOf(read));
        const auto &entries = std::get<std::vector<cli::ProfileEntry>>(read);
        QCOMPARE(int(entries.size()), 15);  // 18 settings, less the three live voltages
        bool found = false;
        for (const cli::ProfileEntry &e : entries) {
            if (e.row == row) {
                QCOMPARE(e.word, w);
                found = true;
            }
        }
        QVERIFY(found);
        if (shown != value)
            QVERIFY2(line.endsWith(QString::fromStdString("  # the window shows " + shown)), qPrintable(line));
    }

    // Beyond the table: every word of every row the window writes, through the write's own checks.
    void everyWord()
    {
        for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r) {
            if (!registers::registerInfo(r).windowWrites)
                continue;
            for (int word = 0; word <= 0xFFFF; ++word) {
                if (cli::writesBack(r, std::uint16_t(word)) != reachable(r, std::uint16_t(word)))
                    QFAIL(qPrintable(QStringLiteral("row %1 word %2").arg(r).arg(word)));
            }
        }
    }

    void reported_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("row 6 0xFFFF") << 6 << 0xFFFF << "-0.01 (the window shows 0.00)";
        QTest::newRow("row 7 0xFFFE") << 7 << 0xFFFE << "-0.02";
        QTest::newRow("row 7 0x8000") << 7 << 0x8000 << "327.68";
        QTest::newRow("row 8 0xFFFF") << 8 << 0xFFFF << "6.5535 (the window shows 0.0000)";
        QTest::newRow("row 12 0xFFFE") << 12 << 0xFFFE << "6.5534";
        QTest::newRow("row 9 0xFFFF") << 9 << 0xFFFF << "65535 (the window shows 0)";
        QTest::newRow("row 13 0xFFFF") << 13 << 0xFFFF << "65535 (the window shows 0)";
        QTest::newRow("row 0 0xFFFF, a measurement") << 0 << 0xFFFF << "-0.01 (the window shows 0.00)";
        QTest::newRow("row 10 0xFFFF, a live reading") << 10 << 0xFFFF << "65535 (the window shows 0)";
    }

    void reported()
    {
        QFETCH(int, row);
        QFETCH(int, word);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(cli::reportedValue(row, std::uint16_t(word))), text);
    }

    void refusedLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");  // empty: read, with co2_display_max holding 5
        QTest::newRow("row 10") << QByteArray("co2_display_max = 5\nsoil_temperature_voltage = 2352\n")
                                << "line 2: row 10 soil_temperature_voltage is a live reading, which the window cannot write";
        QTest::newRow("row 14") << QByteArray("soil_moisture_voltage = 1\n")
                                << "line 1: row 14 soil_moisture_voltage is a live reading, which the window cannot write";
        QTest::newRow("row 19, which the window writes, but which no read-back could verify")
            << QByteArray("co2_voltage = 7\nco2_display_max = 5\n")
            << "line 1: row 19 co2_voltage is a live reading, which the board overwrites with what "
               "it measures: its write could not be verified";
        QTest::newRow("a byte-order mark first") << QByteArray("\xEF\xBB\xBF" "co2_display_max = 5\n") << "";
        QTest::newRow("a byte-order mark before a comment")
            << QByteArray("\xEF\xBB\xBF# profile\nco2_display_max = 5\n") << "";
        QTest::newRow("a byte-order mark elsewhere is no blank")
            << QByteArray("co2_display_max = 5\n\xEF\xBB\xBF" "co2_display_min = 1\n")
            << "line 2: no register is named";
        QTest::newRow("the setting's bound, naming the row")
            << QByteArray("air_humidity_calibration = 327.68\n")
            << "line 1: row 7 air_humidity_calibration = 327.68: ";
    }

    void refusedLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const auto read = cli::readProfile(text.toStdString(), 1);
        if (error.isEmpty()) {
            QVERIFY2(std::holds_alternative<std::vector<cli::ProfileEntry>>(read),
                     errorOf(read));
            bool found = false;
            for (const cli::ProfileEntry &e : std::get<std::vector<cli::ProfileEntry>>(read))
                found = found || (e.row == 23 && e.word == 5);
            QVERIFY(found);
        } else {
            QVERIFY(std::holds_alternative<std::string>(read));
            QVERIFY2(QString::fromStdString(std::get<std::string>(read)).startsWith(error),
                     errorOf(read));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Profile)
#include "tst_profile.moc"
