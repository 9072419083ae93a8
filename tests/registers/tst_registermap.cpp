/*
 * Checks the register map against a second copy of its table, then the two directions between a
 * 16-bit word and the value it stands for. Rows 0 to 5 are measurements and the rows from 6 on are
 * settings, so setting index k belongs to row k + 6. Reading turns a word into text or into whole
 * display steps by the row's display rule; writing turns a single-precision number into a word or
 * refuses it. Several tests walk through the full range of words for each row, and one writes
 * negative values and reads them back.
 */
#include <QTest>

#include <cfloat>
#include <cmath>

#include "modbus/hextext.h"
#include "registers/calibration.h"
#include "registers/registermap.h"
#include "registers/registernames.h"

using registers::displayText;
using registers::encodeSetting;
using registers::Role;

// QTest keeps column values as Qt meta-type values, so Role must be declared before addColumn and
// QFETCH use it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(registers::Role)

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

// The rows of the register map, the display rule of every register and the write encoding of
// every setting.
class tst_RegisterMap : public QObject
{
    Q_OBJECT

private slots:
    // What each row says beyond its caption and display: the window's write button, the live
    // readings, the bound, the factory word and the role.
    void rows_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("windowWrites");
        QTest::addColumn<bool>("live");
        QTest::addColumn<float>("bound");
        QTest::addColumn<int>("defaultWord");
        QTest::addColumn<Role>("role");
        const float no = registers::kNoBound;
        // The position of an entry in the array below is its register number, so an entry inserted
        // or moved shifts the numbers of those after it.
        struct Row {
            const char *name;
            bool writes, live;
            float bound;
            int word;
            Role role;
        };
        const Row rows[] = {
            {"air_temperature", false, false, no, 0, Role::None},
            {"air_humidity", false, false, no, 0, Role::None},
            {"irradiance", false, false, no, 0, Role::None},
            {"soil_temperature", false, false, no, 0, Role::None},
            {"soil_moisture", false, false, no, 0, Role::None},
            {"co2", false, false, no, 0, Role::None},
            {"air_temperature_calibration", true, false, 10, 0, Role::None},
            {"air_humidity_calibration", true, false, 10, 0, Role::CalibrationSlope},
            {"soil_temperature_coefficient", true, false, no, 10000, Role::CalibrationIntercept},
            {"soil_temperature_offset", true, false, no, 0, Role::None},
            {"soil_temperature_voltage", false, true, no, 0, Role::ProbeVoltage},
            {"soil_temperature_voltage_max", true, false, no, 3300, Role::None},
            {"soil_moisture_coefficient", true, false, no, 10000, Role::None},
            {"soil_moisture_offset", true, false, no, 0, Role::None},
            {"soil_moisture_voltage", false, true, no, 0, Role::None},
            {"soil_moisture_voltage_min", true, false, no, 400, Role::None},
            {"soil_moisture_voltage_max", true, false, no, 2800, Role::None},
            {"soil_moisture_display_min", true, false, no, 0, Role::None},
            {"soil_moisture_display_max", true, false, no, 100, Role::None},
            {"co2_voltage", true, true, no, 0, Role::None},
            {"co2_voltage_min", true, false, no, 400, Role::None},
            {"co2_voltage_max", true, false, no, 2000, Role::None},
            {"co2_display_min", true, false, no, 0, Role::None},
            {"co2_display_max", true, false, no, 5000, Role::None},
        };
        // A failure here returns before any row is added. Without it, a register added to the map
        // could go without an entry in this table.
        QCOMPARE(int(std::size(rows)), registers::kRegisterCount);
        for (int r = 0; r < int(std::size(rows)); ++r) {
            const Row &w = rows[r];
            // The row name combines number and register name, so a failure says at once which
            // register is wrong. QTest converts the plain C string into the QString column.
            QTest::addRow("%d %s", r, w.name)
                << r << w.name << w.writes << w.live << w.bound << w.word << w.role;
        }
    }

    // Compares one map row field by field, then looks the same row up by name, by caption and by
    // role, so that a duplicate found first would give the wrong number.
    void rows()
    {
        QFETCH(int, r);
        QFETCH(QString, name);
        QFETCH(bool, windowWrites);
        QFETCH(bool, live);
        QFETCH(float, bound);
        QFETCH(int, defaultWord);
        QFETCH(Role, role);
        const registers::RegisterInfo &info = registers::registerInfo(r);
        QCOMPARE(text(info.name), name);
        QCOMPARE(info.windowWrites, windowWrites);
        QCOMPARE(info.live, live);
        QCOMPARE(info.bound, bound);
        QCOMPARE(int(info.defaultWord), defaultWord);
        QCOMPARE(info.role, role);
        // A name or a caption finds its own row, and only it.
        QCOMPARE(registers::registerByName(info.name), std::optional<int>(r));
        QCOMPARE(registers::registerByName(info.caption), std::optional<int>(r));
        QCOMPARE(registers::registerNamed(info.name), r);
        // Role::None is shared by many rows and identifies none of them. Each of the other roles
        // in the table belongs to a single row and must lead back to it.
        if (role != Role::None)
            QCOMPARE(registers::registerWith(role), r);
    }

    void rowOutsideTheMap()
    {
        // The count itself is the first invalid index, as rows run from 0 to count - 1.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 registers::registerInfo(registers::kRegisterCount));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, registers::registerInfo(-1));
        // The two lookups report an unknown name differently: registerNamed() returns -1 and
        // registerByName() an empty optional. A caller of the first must test for -1 before using
        // the result as an index.
        QCOMPARE(registers::registerNamed("no_such_register"), -1);
        QCOMPARE(registers::registerByName("no_such_register"), std::nullopt);
    }

    // The header of every file of values: the time, then the register names in register order;
    // a writer of the measurements alone takes the first six.
    void valuesHeader()
    {
        // The header is compared as a whole, so a renamed or reordered register changes the files'
        // columns and fails here.
        QCOMPARE(QString::fromStdString(registers::valuesHeader()),
                 QStringLiteral("time,air_temperature,air_humidity,irradiance,soil_temperature,"
                                "soil_moisture,co2,air_temperature_calibration,"
                                "air_humidity_calibration,soil_temperature_coefficient,"
                                "soil_temperature_offset,soil_temperature_voltage,"
                                "soil_temperature_voltage_max,soil_moisture_coefficient,"
                                "soil_moisture_offset,soil_moisture_voltage,"
                                "soil_moisture_voltage_min,soil_moisture_voltage_max,"
                                "soil_moisture_display_min,soil_moisture_display_max,co2_voltage,"
                                "co2_voltage_min,co2_voltage_max,co2_display_min,"
                                "co2_display_max"));
        // The argument is a number of registers, counted from row 0. The first setting is row 6,
        // so passing its index leaves just the six measurements.
        QCOMPARE(QString::fromStdString(registers::valuesHeader(registers::kFirstSetting)),
                 QStringLiteral("time,air_temperature,air_humidity,irradiance,soil_temperature,"
                                "soil_moisture,co2"));
    }

    // The probe read asks for the probe voltage's register alone; the calibration's rows are 7, 8.
    void probeRead()
    {
        // These constants must name the rows that carry the matching roles in rows_data(): row 10
        // the probe voltage, row 7 the slope and row 8 the intercept.
        QCOMPARE(registers::kProbeVoltageRow, 10);
        QCOMPARE(registers::kSlopeRow, 7);
        QCOMPARE(registers::kInterceptRow, 8);
        const auto sent = [](std::uint8_t address) {
            const modbus::Frame frame = registers::probeVoltageRequest(address);
            return QString::fromStdString(modbus::requestText(frame));
        };
        // The bytes are the address, function 03, start register 000A (10), a count of one, and
        // the CRC with its low byte first. The trailing blank belongs to the text.
        QCOMPARE(sent(1), QStringLiteral("01 03 00 0A 00 01 A4 08 "));  // as the window echoes it
        // Six bytes of two digits with five blanks between them make 17 characters, so the
        // comparison stops before the CRC. Address 250 is FA.
        QCOMPARE(sent(250).left(17), QStringLiteral("FA 03 00 0A 00 01"));
    }

    // Measurements carry a unit and no setting index; settings carry no unit, and their index is
    // the row number less 6. Code that goes from k to a row and back relies on this numbering
    // having no gaps.
    void mapIsConsistent()
    {
        const auto &map = registers::registerMap();
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const auto &info = map[std::size_t(r)];
            QVERIFY(!info.caption.empty());
            if (r < registers::kFirstSetting) {
                QCOMPARE(info.setting, registers::kNoSetting);
                QVERIFY(!info.unit.empty());
            } else {
                QCOMPARE(info.setting, r - registers::kFirstSetting);
                QVERIFY(info.unit.empty());
            }
        }
        // The caption of the probe voltage's row and the unit of row 0 are compared as decoded
        // text, which also shows that the map stores them in UTF-8.
        QCOMPARE(QString::fromUtf8(map[10].caption.data(), int(map[10].caption.size())),
                 QStringLiteral("土壤温度电压实时值"));
        QCOMPARE(QString::fromUtf8(map[0].unit.data(), int(map[0].unit.size())), QStringLiteral("℃"));
    }

    void display_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        // Negative words read back as the write encoding stored them: the word minus 65536.
        QTest::newRow("r0 12345") << 0 << 12345 << "123.45";
        QTest::newRow("r0 20000 last positive") << 0 << 20000 << "200.00";
        // In rows 0 and 1 words above 20000 are negative: 20001 - 65536 = -45535, shown in
        // hundredths as -455.35.
        QTest::newRow("r0 20001 wraps") << 0 << 20001 << "-455.35";
        QTest::newRow("r1 0x4E21 wraps") << 1 << 0x4E21 << "-455.35";
        QTest::newRow("r0 0xFFFE") << 0 << 0xFFFE << "-0.02";
        QTest::newRow("r0 0") << 0 << 0 << "0.00";
        QTest::newRow("r0 5") << 0 << 5 << "0.05";
        // Row 3 turns negative only above 32768. A signed 16-bit reading would already show this
        // word as -327.68.
        QTest::newRow("r3 32768 stays positive") << 3 << 32768 << "327.68";
        QTest::newRow("r3 32769 wraps") << 3 << 32769 << "-327.67";
        QTest::newRow("r4 0xFFFE") << 4 << 0xFFFE << "-0.02";
        QTest::newRow("r6 0xFF83") << 6 << 0xFF83 << "-1.25";
        QTest::newRow("r7 0xFF83") << 7 << 0xFF83 << "-1.25";
        QTest::newRow("r6 0x8001") << 6 << 0x8001 << "-327.67";
        QTest::newRow("r7 0x8001") << 7 << 0x8001 << "-327.67";
        QTest::newRow("r6 0xFC18") << 6 << 0xFC18 << "-10.00";
        QTest::newRow("r6 0xFF84") << 6 << 0xFF84 << "-1.24";
        QTest::newRow("r8 5000") << 8 << 5000 << "0.5000";
        // Rows shown in ten-thousandths have no negative range: 65534 is 6.5534, and 0xEC78 in the
        // next row is 60536, shown as 6.0536.
        QTest::newRow("r8 65534 never negative") << 8 << 65534 << "6.5534";
        QTest::newRow("r12 0xEC78") << 12 << 0xEC78 << "6.0536";
        // 0xFFFF shows as zero under each display rule; a whole-number row shows it without
        // decimals.
        QTest::newRow("r2 0xFFFF") << 2 << 0xFFFF << "0";
        QTest::newRow("r9 65533") << 9 << 65533 << "65533";
        QTest::newRow("r23 65534") << 23 << 65534 << "65534";
        QTest::newRow("r5 412") << 5 << 412 << "412";
    }

    void display()
    {
        QFETCH(int, r);
        QFETCH(int, word);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(displayText(r, std::uint16_t(word))), text);
    }

    // The value a word stands for is the window's text for every word but 0xFFFF, which the
    // window shows as zero and which stands for the last step below zero (or the largest word).
    void valueOfEveryWord()
    {
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            // The loop stops short of 0xFFFF, the one word where the two texts differ; it is
            // checked separately below.
            for (int word = 0; word < 0xFFFF; ++word) {
                // The texts are compared directly and QFAIL runs only on a mismatch. With 24 rows
                // of 65535 words, the message has to name the row and word that failed.
                if (registers::valueText(r, std::uint16_t(word)) != displayText(r, std::uint16_t(word)))
                    QFAIL(qPrintable(QStringLiteral("row %1 word %2").arg(r).arg(word)));
            }
            const QString text = QString::fromStdString(registers::valueText(r, 0xFFFF));
            // 0xFFFF less 65536 is -1, which is -0.01 in hundredths. The other rules take the word
            // as it is, 65535. A new display rule needs its own case here, or its rows pass
            // through unchecked.
            switch (registers::registerMap()[std::size_t(r)].rule) {
            case registers::DisplayRule::HundredthsWrap20000:
            case registers::DisplayRule::HundredthsWrap32768:
                QCOMPARE(text, QStringLiteral("-0.01"));
                break;
            case registers::DisplayRule::TenThousandths:
                QCOMPARE(text, QStringLiteral("6.5535"));
                break;
            case registers::DisplayRule::Whole:
                QCOMPARE(text, QStringLiteral("65535"));
                break;
            }
        }
    }

    // The number a box shows, in steps of its text's last digit, is its text read as a number
    // times 100, 10000 or 1, for every word of every row, 0xFFFF (shown as zero) included.
    void displayStepsAreTheTextAsANumber()
    {
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const int perUnit =
                registers::stepsPerUnit(registers::registerMap()[std::size_t(r)].rule);
            // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop
            // would not end.
            for (int word = 0; word <= 0xFFFF; ++word) {
                const auto w = std::uint16_t(word);
                const QString shown = QString::fromStdString(displayText(r, w));
                bool ok = false;
                const double read = shown.toDouble(&ok);
                // Rounding is needed because the decimal text has no exact double: 0.29 times 100
                // comes out just under 29, and truncation would give 28.
                if (!ok || registers::displaySteps(r, w) != qRound(read * perUnit))
                    QFAIL(qPrintable(
                        QStringLiteral("row %1 word %2: %3").arg(r).arg(word).arg(shown)));
            }
        }
    }

    // The test above compares steps with text, so an error common to both would go unseen there.
    // These rows state the steps as fixed numbers.
    void displaySteps_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("steps");
        QTest::newRow("r0 20000 last positive") << 0 << 20000 << 20000;
        QTest::newRow("r0 20001 wraps") << 0 << 20001 << -45535;
        // The steps follow what is shown, so this word gives 0 and not -1, the step its value
        // stands for.
        QTest::newRow("r0 0xFFFF shown as zero") << 0 << 0xFFFF << 0;
        QTest::newRow("r3 32768 stays positive") << 3 << 32768 << 32768;
        QTest::newRow("r3 32769 wraps") << 3 << 32769 << -32767;
        QTest::newRow("r8 65534 never negative") << 8 << 65534 << 65534;
        QTest::newRow("r2 65534 whole") << 2 << 65534 << 65534;
        QTest::newRow("r5 0xFFFF shown as zero") << 5 << 0xFFFF << 0;
    }

    void displaySteps()
    {
        QFETCH(int, r);
        QFETCH(int, word);
        QFETCH(int, steps);
        QCOMPARE(registers::displaySteps(r, std::uint16_t(word)), steps);
    }

    // The zero shown for 0xFFFF keeps the decimals of its rule, so it looks like any other zero in
    // that row: two, four or none.
    void wordFFFFShowsZeroInEveryRow()
    {
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const QString text = QString::fromStdString(displayText(r, 0xFFFF));
            switch (registers::registerMap()[std::size_t(r)].rule) {
            case registers::DisplayRule::HundredthsWrap20000:
            case registers::DisplayRule::HundredthsWrap32768:
                QCOMPARE(text, QStringLiteral("0.00"));
                break;
            case registers::DisplayRule::TenThousandths:
                QCOMPARE(text, QStringLiteral("0.0000"));
                break;
            case registers::DisplayRule::Whole:
                QCOMPARE(text, QStringLiteral("0"));
                break;
            }
        }
    }

    // These rows call the encoder directly, with a number that is already single precision. The
    // order is scale, wrap a negative by adding 65536, round ties to even, then refuse what does
    // not fit in a word.
    void encode_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("word");  // -1: refused
        QTest::newRow("k0 -1.25") << 0 << -1.25f << 0xFF83;
        QTest::newRow("k0 10") << 0 << 10.0f << 0x03E8;
        QTest::newRow("k0 -10") << 0 << -10.0f << 0xFC18;
        // -1.24 times 100 is -124 to the nearest whole number, and -124 + 65536 = 65412, which is
        // 0xFF84.
        QTest::newRow("k0 -1.24 written back") << 0 << -1.24f << 0xFF84;
        QTest::newRow("k1 -0.01") << 1 << -0.01f << 0xFFFF;
        QTest::newRow("k2 0.5") << 2 << 0.5f << 0x1388;
        // -0.5 times 10000 is -5000, and -5000 + 65536 = 60536, which is 0xEC78.
        QTest::newRow("k2 -0.5") << 2 << -0.5f << 0xEC78;
        // 12.5 goes down to 12 and 13.5 up to 14, both to the even neighbour.
        QTest::newRow("k3 12.5 tie to even") << 3 << 12.5f << 12;
        QTest::newRow("k3 13.5 tie to even") << 3 << 13.5f << 14;
        QTest::newRow("k3 2.6") << 3 << 2.6f << 3;
        QTest::newRow("k3 -3") << 3 << -3.0f << 0xFFFD;
        QTest::newRow("k7 -1") << 7 << -1.0f << 0xFFFF;
        // Negative zero is not less than zero, so it must not be wrapped. Testing the sign bit
        // would add 65536 and have the value refused.
        QTest::newRow("k3 -0") << 3 << -0.0f << 0;
        QTest::newRow("k17 65535") << 17 << 65535.0f << 65535;
        QTest::newRow("k3 65535.5 rounds to 65536") << 3 << 65535.5f << -1;
        QTest::newRow("k3 70000") << 3 << 70000.0f << -1;
        QTest::newRow("k3 -65537") << 3 << -65537.0f << -1;
        // -0.4 is refused and not rounded to 0, because the wrap comes first and 65535.6 then
        // rounds to 65536.
        QTest::newRow("k3 -0.4 wraps to 65535.6") << 3 << -0.4f << -1;
        QTest::newRow("k0 -0.004 wraps to 65535.6") << 0 << -0.004f << -1;
        // 7 times 10000 is 70000, beyond the largest word. The -7 in the next row lies as far
        // beyond on the other side.
        QTest::newRow("k2 7") << 2 << 7.0f << -1;
        QTest::newRow("k2 -7") << 2 << -7.0f << -1;
        // Infinity and NaN have no word, and both must be turned away before a conversion to an
        // integer, which C++ leaves undefined for them.
        QTest::newRow("k3 inf") << 3 << INFINITY << -1;
        QTest::newRow("k3 nan") << 3 << NAN << -1;
    }

    void encode()
    {
        QFETCH(int, k);
        QFETCH(float, x);
        QFETCH(int, word);
        const auto encoded = encodeSetting(k, x);
        if (word < 0) {
            QVERIFY(!encoded);
        } else {
            // The optional is verified before it is read, since dereferencing an empty one is
            // undefined.
            QVERIFY(encoded);
            QCOMPARE(int(*encoded), word);
        }
    }

    void writtenNegativeSettingsReadBackUnchanged()
    {
        // -0.01 is the one exception: its word 0xFFFF shows as zero.
        for (const float x : {-10.0f, -9.99f, -1.25f, -1.24f, -0.02f}) {
            // Setting 0 is shown by row 6. For example, -9.99 becomes -999 + 65536 = 64537, and
            // reading takes 65536 off again to show -9.99.
            const auto word = encodeSetting(0, x);
            QVERIFY(word);
            QCOMPARE(QString::fromStdString(displayText(6, *word)), QString::number(double(x), 'f', 2));
        }
    }

    void bound()
    {
        // Both ends belong to the range, so 10 and -10 are accepted for the two bounded settings.
        QVERIFY(registers::isWithinBound(0, 10.0f));
        QVERIFY(registers::isWithinBound(1, -10.0f));
        // Neighbouring floats near 10 are about a millionth apart, so the extra 0.0000001 is lost
        // in the narrowing.
        QVERIFY(registers::isWithinBound(0, float(10.0000001)));  // exactly 10 in single precision
        QVERIFY(!registers::isWithinBound(0, 10.5f));
        QVERIFY(!registers::isWithinBound(1, -10.01f));
        // Comparisons with NaN are false, so a test that only looks for values beyond the limits
        // would let it through.
        QVERIFY(!registers::isWithinBound(0, NAN));
        // Setting 2 has no bound, so even 1e30 passes here; whether it fits in a word is for
        // encodeSetting() to decide.
        QVERIFY(registers::isWithinBound(2, 1e30f));
    }

    void singlePrecision()
    {
        QCOMPARE(registers::toSingle(1.5), std::optional<float>(1.5f));
        // The largest float is itself still accepted, so the limit is inclusive.
        QCOMPARE(registers::toSingle(double(FLT_MAX)), std::optional<float>(FLT_MAX));
        // The largest float is about 3.4e38, so 1e39 has no finite single-precision value and is
        // refused, not turned into infinity.
        QVERIFY(!registers::toSingle(1e39));
        QVERIFY(!registers::toSingle(-1e39));
        // Infinity can come from an ordinary text, since numbertext::parse() yields it for numbers
        // such as 1e400, and this is where it is stopped.
        QVERIFY(!registers::toSingle(INFINITY));
        QVERIFY(!registers::toSingle(NAN));
    }
};

QTEST_APPLESS_MAIN(tst_RegisterMap)
#include "tst_registermap.moc"
