/*
 * Runs the checks for a setting write, an address change and the calibration compute against
 * tables of input texts. A check returns a variant that holds either the finished result or a
 * refusal code, so the tests first ask which alternative is held and only then read it. Qt calls a
 * function ending in _data before the test of the same name, and that test runs once for each row
 * the data function adds. Rows with two faults in them fix the order in which the faults are
 * reported. The last test compares refusal texts character by character.
 */
#include <QTest>

#include <variant>

#include "registers/addresscheck.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"

using registers::AddressRefusal;
using registers::CalibrationRefusal;
using registers::SettingRefusal;


namespace {

// Refusals share an int column with this marker, so it works only while no refusal enumerator
// converts to -1.
constexpr int kAccepted = -1;  // the refusal column of a row that is accepted

// The length goes along with the pointer because a string_view need not end in a null character.
QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

} // namespace

// The checks made before a setting write, an address change and the calibration compute, in the
// window's order, with the window's texts.
class tst_Checks : public QObject
{
    Q_OBJECT

private slots:
    // The index k counts settings from zero, and the map's first setting is register row 6, so k0
    // is row 6 and k17 is row 23. Refused rows carry 0 for address and word only to fill the
    // columns; settingWrite() returns before it would compare them.
    void settingWrite_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("refusal");  // a SettingRefusal, or kAccepted
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("word");
        const int none = kAccepted;
        // The column is declared as int, and QTest wants the streamed type to match the declared
        // one, so the enumerator is converted explicitly.
        const auto refused = [](SettingRefusal r) { return int(r); };
        QTest::newRow("k0 10 both ends taken") << 0 << "10" << "1" << none << 1 << 1000;
        // -10 times 100 is -1000, and -1000 + 65536 = 64536, which is 0xFC18.
        QTest::newRow("k0 -10") << 0 << "-10" << "1" << none << 1 << 0xFC18;
        // The bound is tested on the value after it is narrowed to single precision. As a double,
        // 10.0000001 would lie beyond 10; as a float it is exactly 10 and passes.
        QTest::newRow("k1 10.0000001 is 10 in single") << 1 << "10.0000001" << "1" << none << 1 << 1000;
        QTest::newRow("k0 -1.25") << 0 << "-1.25" << "1" << none << 1 << 0xFF83;
        // Setting 2 is scaled by 10000, not 100: 0.5 becomes 5000, which is 0x1388.
        QTest::newRow("k2 0.5") << 2 << "0.5" << "1" << none << 1 << 0x1388;
        QTest::newRow("k3 -1 wraps") << 3 << "-1" << "1" << none << 1 << 0xFFFF;
        // This row and the next expect the same word, 2, from 1.5 and 2.5. Rounding half up would
        // give 3 for the second.
        QTest::newRow("k3 1.5 ties even up") << 3 << "1.5" << "1" << none << 1 << 2;
        QTest::newRow("k3 2.5 ties even down") << 3 << "2.5" << "1" << none << 1 << 2;
        QTest::newRow("k17 0x1234") << 17 << "4660" << "1" << none << 1 << 0x1234;
        // The station is rounded to the nearest whole number with ties to even, unlike the address
        // change below, which cuts 250.9 down to 250.
        QTest::newRow("station 2.6 rounds to 3") << 3 << "5" << "2.6" << none << 3 << 5;
        QTest::newRow("station 2.5 ties to 2") << 3 << "5" << "2.5" << none << 2 << 5;
        QTest::newRow("k0 10.5") << 0 << "10.5" << "1" << refused(SettingRefusal::OutOfBound) << 0 << 0;
        QTest::newRow("k1 -10.01") << 1 << "-10.01" << "1" << refused(SettingRefusal::OutOfBound) << 0 << 0;
        // Setting 2 has no bound, so 11 gets as far as the scaling, and 110000 is then too large
        // for a 16-bit word.
        QTest::newRow("k2 11 has no bound") << 2 << "11" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        QTest::newRow("empty") << 3 << "" << "1" << refused(SettingRefusal::NotNumeric) << 0 << 0;
        QTest::newRow("letters") << 3 << "12a" << "1" << refused(SettingRefusal::NotNumeric) << 0 << 0;
        QTest::newRow("1e39 beyond single") << 3 << "1e39" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        // Setting 0 is bounded, yet the refusal is WordRange: 1e39 already fails the narrowing to
        // single precision, which comes before the bound.
        QTest::newRow("k0 1e39 before the bound") << 0 << "1e39" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        QTest::newRow("k3 70000") << 3 << "70000" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        // 65535.5 is a tie, and the even neighbour is 65536, one more than a word holds. The range
        // therefore has to be tested after rounding.
        QTest::newRow("k3 65535.5 rounds to 65536") << 3 << "65535.5" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        QTest::newRow("k2 7 scales beyond") << 2 << "7" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        // The wrap comes before the rounding: -0.4 + 65536 = 65535.6, which rounds to 65536. A
        // small negative value is thus refused and does not become 0.
        QTest::newRow("k0 -0.004 wraps to 65536") << 0 << "-0.004" << "1" << refused(SettingRefusal::WordRange) << 0 << 0;
        QTest::newRow("station letters") << 3 << "5" << "x" << refused(SettingRefusal::BadStation) << 0 << 0;
        // 255.5 is a tie that goes to the even 256, which does not fit in an address byte.
        QTest::newRow("station 255.5") << 3 << "5" << "255.5" << refused(SettingRefusal::BadStation) << 0 << 0;
        // Both texts are bad in this row, and in the next the value is out of bound as well as the
        // station bad. The value's own refusal has to win in both.
        QTest::newRow("value before station") << 3 << "x" << "x" << refused(SettingRefusal::NotNumeric) << 0 << 0;
        QTest::newRow("bound before station") << 0 << "11" << "x" << refused(SettingRefusal::OutOfBound) << 0 << 0;
    }

    // A negative value is written as its word wrapped once by 65536, as a signed 16-bit word; a
    // value whose scaled word lies below -32768 would wrap again into another value's word and is
    // refused as a word out of range, in every row and at every scale.
    void negativeValuesWrapOnce_data()
    {
        // Row names count from the start of the register map, six ahead of k: row 9 is k 3, row 8
        // is k 2 and row 23 is k 17.
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("word");  // -1: refused as a word out of range
        const int refused = -1;
        // Row 9, written as it is (today's -65535 wrote 1 and -32769 wrote 32767).
        QTest::newRow("row 9 -65535") << 3 << "-65535" << refused;
        QTest::newRow("row 9 -65536") << 3 << "-65536" << refused;
        QTest::newRow("row 9 -32769") << 3 << "-32769" << refused;
        // The limit applies to the rounded word. -32768.6 rounds to -32769 and is refused, while
        // -32768.4 in the next row rounds to -32768 and is stored as 0x8000.
        QTest::newRow("row 9 -32768.6 rounds to -32769") << 3 << "-32768.6" << refused;
        QTest::newRow("row 9 -32768.4 rounds to -32768") << 3 << "-32768.4" << 0x8000;
        QTest::newRow("row 9 -32768") << 3 << "-32768" << 0x8000;
        QTest::newRow("row 9 -1") << 3 << "-1" << 0xFFFF;
        // -0.6 + 65536 = 65535.4 rounds to 65535 and is taken. With -0.5 the sum is a tie that
        // goes up to 65536, so the value nearer zero is the one refused.
        QTest::newRow("row 9 -0.6") << 3 << "-0.6" << 0xFFFF;
        QTest::newRow("row 9 -0.5 wraps to 65535.5, rounds to 65536") << 3 << "-0.5" << refused;
        QTest::newRow("row 23 -32768") << 17 << "-32768" << 0x8000;
        QTest::newRow("row 23 -40000") << 17 << "-40000" << refused;
        // Rows 8 and 12, scaled by 10000.
        QTest::newRow("row 8 -3.2768") << 2 << "-3.2768" << 0x8000;
        // -3.2769 times 10000 is -32769, one step below the lowest word that wraps only once.
        QTest::newRow("row 8 -3.2769") << 2 << "-3.2769" << refused;
        QTest::newRow("row 8 -6.5535") << 2 << "-6.5535" << refused;
        QTest::newRow("row 8 -6.5536") << 2 << "-6.5536" << refused;
        QTest::newRow("row 8 -0.0001") << 2 << "-0.0001" << 0xFFFF;
        QTest::newRow("row 8 -0.00005 wraps to 65535.5") << 2 << "-0.00005" << refused;
        QTest::newRow("row 12 -3.2768") << 6 << "-3.2768" << 0x8000;
        QTest::newRow("row 12 -3.2769") << 6 << "-3.2769" << refused;
        // Rows 6 and 7, scaled by 100 within -10 to 10: every value wraps once.
        QTest::newRow("row 6 -10") << 0 << "-10" << 0xFC18;
        QTest::newRow("row 7 -0.01") << 1 << "-0.01" << 0xFFFF;
        QTest::newRow("row 6 -0.004 wraps to 65535.6") << 0 << "-0.004" << refused;
    }

    // The station is fixed at "1", so a refusal here can come only from the value.
    void negativeValuesWrapOnce()
    {
        QFETCH(int, k);
        QFETCH(QString, value);
        QFETCH(int, word);
        const auto result = registers::checkSettingWrite(k, value.toStdString(), "1");
        // A real word lies between 0 and 65535, so a negative entry can only be the refusal
        // marker.
        if (word < 0) {
            QVERIFY(std::holds_alternative<SettingRefusal>(result));
            QCOMPARE(std::get<SettingRefusal>(result), SettingRefusal::WordRange);
            return;
        }
        QVERIFY(std::holds_alternative<registers::SettingWrite>(result));
        QCOMPARE(int(std::get<registers::SettingWrite>(result).word), word);
    }

    // The held alternative is verified before std::get, which throws when the variant holds the
    // other one. QTEST fetches the named column itself, which is why address and word have no
    // QFETCH.
    void settingWrite()
    {
        QFETCH(int, k);
        QFETCH(QString, value);
        QFETCH(QString, station);
        QFETCH(int, refusal);
        const auto result = registers::checkSettingWrite(k, value.toStdString(), station.toStdString());
        if (refusal != kAccepted) {
            QVERIFY(std::holds_alternative<SettingRefusal>(result));
            QCOMPARE(int(std::get<SettingRefusal>(result)), refusal);
            return;
        }
        QVERIFY(std::holds_alternative<registers::SettingWrite>(result));
        QTEST(int(std::get<registers::SettingWrite>(result).address), "address");
        QTEST(int(std::get<registers::SettingWrite>(result).word), "word");
    }

    // Both texts are cut down to whole numbers before they are judged. The new address must then
    // lie in 1 to 250, while the old one need only be a nonzero byte.
    void addressChange_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("refusal");  // an AddressRefusal, or kAccepted
        QTest::addColumn<int>("oldAddress");
        QTest::addColumn<int>("newAddress");
        const int none = kAccepted;
        QTest::newRow("1 to 1") << "1" << "1" << none << 1 << 1;
        // 250.9 is cut to 250 and stays in range; rounding would make it 251, which is refused.
        QTest::newRow("250.9 taken as 250") << "1" << "250.9" << none << 1 << 250;
        QTest::newRow("old 255 has no bound") << "255" << "5" << none << 255 << 5;
        QTest::newRow("251") << "1" << "251" << int(AddressRefusal::OutOfRange) << 0 << 0;
        // 0.9 is cut to 0, so it is reported as Zero and not as OutOfRange.
        QTest::newRow("0.9 is 0") << "1" << "0.9" << int(AddressRefusal::Zero) << 0 << 0;
        QTest::newRow("old 0.5") << "0.5" << "5" << int(AddressRefusal::Zero) << 0 << 0;
        // Each text has its own fault here, and the zero in the old address is reported ahead of
        // the range of the new one.
        QTest::newRow("old 0 new 300: zero first") << "0" << "300" << int(AddressRefusal::Zero) << 0 << 0;
        QTest::newRow("old empty") << "" << "5" << int(AddressRefusal::BadOld) << 0 << 0;
        QTest::newRow("new empty") << "1" << "" << int(AddressRefusal::BadNew) << 0 << 0;
        QTest::newRow("old 256 fits no byte") << "256" << "5" << int(AddressRefusal::OutOfRange) << 0 << 0;
        QTest::newRow("new -3") << "1" << "-3" << int(AddressRefusal::OutOfRange) << 0 << 0;
    }

    void addressChange()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, refusal);
        const auto result = registers::checkAddressChange(oldText.toStdString(), newText.toStdString());
        if (refusal != kAccepted) {
            QVERIFY(std::holds_alternative<AddressRefusal>(result));
            QCOMPARE(int(std::get<AddressRefusal>(result)), refusal);
            return;
        }
        QVERIFY(std::holds_alternative<registers::AddressChange>(result));
        QTEST(int(std::get<registers::AddressChange>(result).oldAddress), "oldAddress");
        QTEST(int(std::get<registers::AddressChange>(result).newAddress), "newAddress");
    }

    // The expected texts fit a slope scaled by a million and an intercept scaled by 100, both
    // floored. For the first row, (119.4 - 107.79) / (352 - 2352) = -0.005805 gives -5805, and
    // 119.4 + 0.005805 * 352 = 121.44336 gives 12144.
    void calibration_data()
    {
        QTest::addColumn<QString>("ul");
        QTest::addColumn<QString>("uh");
        QTest::addColumn<QString>("rl");
        QTest::addColumn<QString>("rh");
        QTest::addColumn<int>("refusal");  // a CalibrationRefusal, or kAccepted
        QTest::addColumn<QString>("slope");
        QTest::addColumn<QString>("intercept");
        const int none = kAccepted;
        QTest::newRow("start-up texts") << "2352" << "352" << "107.79" << "119.4" << none << "-5805" << "12144";
        // The exact slope would be 5805, but the computed product falls just short of it and the
        // floor gives 5804. Rounding to nearest would break this row.
        QTest::newRow("floor: voltages exchanged") << "352" << "2352" << "107.79" << "119.4" << none << "5804" << "10574";
        QTest::newRow("single-precision intercept") << "352" << "352.5" << "107.79" << "119.4" << none << "23220000" << "-806565";
        // The two texts differ but stand for the same number, so equality has to be judged after
        // parsing.
        QTest::newRow("equal voltages") << "352" << "352.0" << "107.79" << "119.4" << int(CalibrationRefusal::DivideByZero) << "" << "";
        QTest::newRow("letters") << "2352" << "352" << "abc" << "119.4" << int(CalibrationRefusal::NotNumeric) << "" << "";
        // 1e-320 is not zero, so the division is carried out; the quotient is too large for a
        // double and is refused by its range.
        QTest::newRow("tiny denominator") << "0" << "1e-320" << "107.79" << "119.4" << int(CalibrationRefusal::ResultRange) << "" << "";
    }

    // Slope and intercept are compared as texts, so their sign and digits must match exactly.
    // Refused rows leave both columns empty and return before the comparison.
    void calibration()
    {
        QFETCH(QString, ul);
        QFETCH(QString, uh);
        QFETCH(QString, rl);
        QFETCH(QString, rh);
        QFETCH(int, refusal);
        const auto result = registers::computeCalibration(ul.toStdString(), uh.toStdString(),
                                                          rl.toStdString(), rh.toStdString());
        if (refusal != kAccepted) {
            QVERIFY(std::holds_alternative<CalibrationRefusal>(result));
            QCOMPARE(int(std::get<CalibrationRefusal>(result)), refusal);
            return;
        }
        QVERIFY(std::holds_alternative<registers::CalibrationTexts>(result));
        QTEST(QString::fromStdString(std::get<registers::CalibrationTexts>(result).slope), "slope");
        QTEST(QString::fromStdString(std::get<registers::CalibrationTexts>(result).intercept), "intercept");
    }

    // The texts the window shows, which the command line shows on a Chinese locale.
    void windowTexts()
    {
        // This text ends in a full-width exclamation mark and the next in an ASCII one; the
        // comparison tells them apart.
        QCOMPARE(utf8(registers::refusalText(SettingRefusal::NotNumeric)),
                 QStringLiteral("你输入的值有误，请输入0-9的数据，不能含字母！"));
        QCOMPARE(utf8(registers::refusalText(SettingRefusal::OutOfBound)),
                 QStringLiteral("你输入的值有误，正确的值范围为-10到10!"));
        // The two address texts differ only in the closing exclamation mark, so they cannot be
        // merged into one.
        QCOMPARE(utf8(registers::refusalText(AddressRefusal::Zero)),
                 QStringLiteral("请指定正确的设备地址，正确值范围为1-250"));
        QCOMPARE(utf8(registers::refusalText(AddressRefusal::OutOfRange)),
                 QStringLiteral("请指定正确的设备地址，正确值范围为1-250!"));
        QCOMPARE(utf8(registers::refusalText(CalibrationRefusal::DivideByZero)), QStringLiteral("除数不能为零"));
    }
};

// The checks need no application object, so main is generated without one. The moc output is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_Checks)
#include "tst_checks.moc"
