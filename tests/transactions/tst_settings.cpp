// Setting writes, the device address and the probe calibration.
#include <QtTest>

#include "rig.h"
#include "tests/support/messages.h"

using namespace messages;

using transactions::Control;
using transactions::Lamp;
using transactions::ReplyKind;

namespace {

// A refused operation leaves every trace of the last request as it was.
void verifyNothingSent(const Rig &rig, const QString &message)
{
    // QCOMPARE and QVERIFY return only from this helper when they fail, so callers return straight
    // after calling it. Exactly one message is expected: a refusal neither stays silent nor
    // reports twice.
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), message);
    QVERIFY(rig.comm.written.isEmpty());
    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::None);
    QCOMPARE(rig.text(Control::txtCommand), QString());
    // Relies on the caller having put " 01" into the receive echo before the operation. A send
    // empties that box, so surviving text shows the refusal came before any sending step.
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01"));
}

} // namespace

// Each test slot with a _data partner is run by Qt Test once per row of that partner's table, and
// each run builds a new Rig, so no row sees boxes or requests left by another.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void writeSetting_data();
    void writeSetting();
    void writeWithPortClosedShowsRequest();

    void changeAddress_data();
    void changeAddress();
    void readAddressIgnoresBoxes();
    void probeReadRefusesBadAddress();

    void calibration_data();
    void calibration();
};

// An empty message marks an accepted row, whose frame must be written; otherwise the frame stays
// empty and the message is the expected refusal. Frames read: station, function 06, register 0A00
// + k, the value word, then the Modbus CRC with its low byte first.
void TestSettings::writeSetting_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("frame");

    const QByteArray none;
    // Setting 0 travels as hundredths, negatives as two's complement: -1.25 gives -125, and 65536
    // - 125 = 65411 = FF83.
    QTest::newRow("setting 0: -1.25") << 0 << "-1.25" << "1" << "" << hex("01060A00FF83 8A43");
    QTest::newRow("setting 0: 10") << 0 << "10" << "1" << "" << hex("01060A0003E8 8AAC");
    QTest::newRow("setting 0: -10") << 0 << "-10" << "1" << "" << hex("01060A00FC18 CB18");
    // Neighbouring single-precision numbers near 10 lie about 0.000001 apart, so the typed excess
    // vanishes and the value passes the limit of 10.
    QTest::newRow("setting 0: 10.0000001 is 10 in single")
        << 0 << "10.0000001" << "1" << "" << hex("01060A0003E8 8AAC");
    QTest::newRow("setting 0: 10.5") << 0 << "10.5" << "1" << kSettingRange << none;
    QTest::newRow("setting 1: -10.01") << 1 << "-10.01" << "1" << kSettingRange << none;
    // -0.004 gives -0.4 hundredths; adding 65536 makes 65535.6, which rounds to 65536, one more
    // than a word holds. Rounding before the addition would have sent a plain 0.
    QTest::newRow("setting 0: -0.004 rounds to 65536") << 0 << "-0.004" << "1" << kWordRange << none;
    // Setting 2 is scaled by 10000: 0.5 gives 5000 = 1388. Hence 7 gives 70000, above a word, and
    // -7 gives -70000, still negative after adding 65536.
    QTest::newRow("setting 2: 0.5") << 2 << "0.5" << "1" << "" << hex("01060A021388 2684");
    QTest::newRow("setting 2: 7") << 2 << "7" << "1" << kWordRange << none;
    QTest::newRow("setting 2: -7") << 2 << "-7" << "1" << kWordRange << none;
    // Setting 3 is sent unscaled, with halves rounded to the even neighbour: 12.5 gives 12 but
    // 13.5 gives 14, and both 1.5 and 2.5 give 2.
    QTest::newRow("setting 3: 12.5 to even") << 3 << "12.5" << "1" << "" << hex("01060A03000C 7A17");
    QTest::newRow("setting 3: 13.5 to even") << 3 << "13.5" << "1" << "" << hex("01060A03000E FBD6");
    QTest::newRow("setting 3: 1.5") << 3 << "1.5" << "1" << "" << hex("01060A030002 FBD3");
    QTest::newRow("setting 3: 2.5") << 3 << "2.5" << "1" << "" << hex("01060A030002 FBD3");
    QTest::newRow("setting 3: -1") << 3 << "-1" << "1" << "" << hex("01060A03FFFF 7BA2");
    QTest::newRow("setting 3: 70000") << 3 << "70000" << "1" << kWordRange << none;
    // The tie at 65535.5 also goes to the even side, 65536, and so just leaves the word range.
    QTest::newRow("setting 3: 65535.5") << 3 << "65535.5" << "1" << kWordRange << none;
    QTest::newRow("setting 3: -65537") << 3 << "-65537" << "1" << kWordRange << none;
    QTest::newRow("setting 3: 1e39") << 3 << "1e39" << "1" << kWordRange << none;
    // 1e39 exceeds the largest single, about 3.4e38. The word message is expected here, although
    // setting 0 has its own limit message for a value such as 10.5.
    QTest::newRow("setting 0: 1e39") << 0 << "1e39" << "1" << kWordRange << none;
    QTest::newRow("empty") << 3 << "" << "1" << kNotDigits << none;
    QTest::newRow("letters") << 0 << "1a" << "1" << kNotDigits << none;
    QTest::newRow("address 2.6 rounds to 3") << 3 << "1" << "2.6" << "" << hex("03060A030001 BA30");
    QTest::newRow("address letters") << 3 << "1" << "abc" << kBadStation << none;
    // The station is rounded before its range is checked, so 255.5 becomes 256 and is refused
    // although the typed number is below 256.
    QTest::newRow("address 255.5 rounds to 256") << 3 << "1" << "255.5" << kBadStation << none;
    QTest::newRow("value checked before address") << 3 << "x" << "abc" << kNotDigits << none;
}

void TestSettings::writeSetting()
{
    QFETCH(int, k);
    QFETCH(QString, value);
    QFETCH(QString, station);
    QFETCH(QString, message);
    QFETCH(QByteArray, frame);

    Rig rig;
    // Setting k is typed into value box k + 6, so settings 0 to 3 use boxes 6 to 9.
    rig.setText(Control::txtValue, value, k + 6);
    rig.setText(Control::txtStationID, station);
    rig.setText(Control::txtState, QStringLiteral(" 01"));

    rig.jobs.settings.writeSetting(k);

    if (!message.isEmpty()) {
        verifyNothingSent(rig, message);
        return;
    }
    QVERIFY(rig.panel.messages.isEmpty());
    QCOMPARE(rig.comm.written, QList<QByteArray>{frame});
    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::SettingWrite);
    QCOMPARE(rig.text(Control::txtValue, k + 6), value);  // the box keeps the typed text
    QCOMPARE(rig.text(Control::txtState), QString());
}

void TestSettings::writeWithPortClosedShowsRequest()
{
    // With the port closed from the start, this write still builds and displays its frame; only
    // the lamp tells that nothing went out.
    Rig rig(false);
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    rig.jobs.settings.writeSetting(0);

    QVERIFY(rig.panel.messages.isEmpty());
    QVERIFY(rig.comm.written.isEmpty());
    QCOMPARE(rig.text(Control::txtCommand), QStringLiteral("01 06 0A 00 FF 83 8A 43 "));
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
}

// The old address becomes the first byte of the frame and the new one the word written to register
// 0B00. Old addresses are accepted up to 255, new ones up to 250.
void TestSettings::changeAddress_data()
{
    QTest::addColumn<QString>("oldAddress");
    QTest::addColumn<QString>("newAddress");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("frame");

    const QByteArray none;
    QTest::newRow("start-up texts") << "1" << "1" << "" << hex("01060B000001 4A2E");
    // Addresses are cut here, not rounded as the station of a setting write is: 250.9 passes as
    // 250 = FA, and 0.9 below becomes 0 and is refused.
    QTest::newRow("250.9 sent as 250") << "1" << "250.9" << "" << hex("01060B0000FA 0BAD");
    QTest::newRow("old 255 to 5") << "255" << "5" << "" << hex("FF060B000005 5E33");
    QTest::newRow("new 251") << "1" << "251" << kAddressRange << none;
    QTest::newRow("new 0.9 is 0") << "1" << "0.9" << kAddressZero << none;
    QTest::newRow("old 0.5") << "0.5" << "5" << kAddressZero << none;
    // Both boxes are wrong; the zero in the old address is reported, not the range of the new one.
    QTest::newRow("old 0, new 300") << "0" << "300" << kAddressZero << none;
    QTest::newRow("old -0") << "-0" << "5" << kAddressZero << none;
    QTest::newRow("old 256") << "256" << "5" << kAddressRange << none;
    QTest::newRow("old -1") << "-1" << "5" << kAddressRange << none;
    QTest::newRow("new -3") << "1" << "-3" << kAddressRange << none;
    QTest::newRow("old empty") << "" << "5" << kBadOldAddress << none;
    QTest::newRow("new empty") << "1" << "" << kBadNewAddress << none;
    QTest::newRow("both empty") << "" << "" << kBadOldAddress << none;
}

void TestSettings::changeAddress()
{
    QFETCH(QString, oldAddress);
    QFETCH(QString, newAddress);
    QFETCH(QString, message);
    QFETCH(QByteArray, frame);

    Rig rig;
    // Index 0 holds the old address and index 1 the new one.
    rig.setText(Control::txtSetID, oldAddress, 0);
    rig.setText(Control::txtSetID, newAddress, 1);
    rig.setText(Control::txtState, QStringLiteral(" 01"));

    rig.jobs.address.changeAddress();

    if (!message.isEmpty()) {
        verifyNothingSent(rig, message);
        return;
    }
    QVERIFY(rig.panel.messages.isEmpty());
    QCOMPARE(rig.comm.written, QList<QByteArray>{frame});
    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::AddressChange);
}

// The read goes to the fixed address FA, so unreadable text in the address boxes must not stop it.
void TestSettings::readAddressIgnoresBoxes()
{
    Rig rig;
    rig.setText(Control::txtSetID, QStringLiteral("x"), 0);
    rig.setText(Control::txtStationID, QStringLiteral("y"));
    rig.jobs.address.readAddress();
    // Lets the wait for the first reply run out, so that the second request finds the line free.
    rig.passReplyTime();
    rig.jobs.address.readAddress();
    const QByteArray frame = hex("FA03000000019181");
    QCOMPARE(rig.comm.written, (QList<QByteArray>{frame, frame}));
    // The command box holds one frame after two sends: each request replaces the text instead of
    // adding to it.
    QCOMPARE(rig.text(Control::txtCommand), QStringLiteral("FA 03 00 00 00 01 91 81 "));
}

void TestSettings::probeReadRefusesBadAddress()
{
    Rig rig;
    rig.setText(Control::txtState, QStringLiteral(" 01"));
    for (const char *address : {"abc", "256", "-1"}) {
        rig.setText(Control::txtStationID, QString::fromLatin1(address));
        rig.jobs.probe.readProbeLow();
        rig.jobs.probe.readProbeHigh();
    }
    // Three addresses times two reads: each refused call reports its own message.
    QCOMPARE(rig.panel.messages.size(), 6);
    QCOMPARE(rig.panel.lastMessage(), kBadStation);
    QVERIFY(rig.comm.written.isEmpty());
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01"));

    // The probe read cuts the station, 2.9 to 2, where a setting write would round it to 3.
    rig.setText(Control::txtStationID, QStringLiteral("2.9"));
    rig.jobs.probe.readProbeHigh();
    QCOMPARE(rig.comm.written, QList<QByteArray>{hex("0203000A0001 A43B")});
    QCOMPARE(rig.text(Control::txtState), QString());
}

// The slope is the resistance difference over the voltage difference, shown in millionths; the
// intercept is shown in hundredths. For the first row, 11.61 / -2000 = -0.005805 gives -5805, and
// 107.79 + 0.005805 x 2352 = 121.44336 gives 12144. Empty results mark a refused row.
void TestSettings::calibration_data()
{
    QTest::addColumn<QString>("lowVoltage");
    QTest::addColumn<QString>("highVoltage");
    QTest::addColumn<QString>("lowResistance");
    QTest::addColumn<QString>("highResistance");
    QTest::addColumn<QString>("slope");      // txtValue(7)
    QTest::addColumn<QString>("intercept");  // txtValue(8)
    QTest::addColumn<QString>("message");

    QTest::newRow("start-up texts")
        << "2352" << "352" << "107.79" << "119.4" << "-5805" << "12144" << "";
    // The intercept 105.74664 gives 10574.664 hundredths, floored to 10574 where the nearest would
    // be 10575. The slope falls just short of 5805 in binary arithmetic and so shows 5804.
    QTest::newRow("voltages exchanged: floor, not nearest")
        << "352" << "2352" << "107.79" << "119.4" << "5804" << "10574" << "";
    QTest::newRow("352 and 352.5")
        << "352" << "352.5" << "107.79" << "119.4" << "23220000" << "-806565" << "";
    // Zero divided by the negative voltage difference is -0 in floating point, which must not
    // reach the box with its sign.
    QTest::newRow("equal resistances: 0, never -0")
        << "2352" << "352" << "119.4" << "119.4" << "0" << "11940" << "";
    QTest::newRow("equal voltages")
        << "352" << "352.0" << "107.79" << "119.4" << "" << "" << kDivideByZero;
    QTest::newRow("letters") << "2352" << "352" << "107.79" << "abc" << "" << "" << kNotDigits;
    QTest::newRow("empty") << "" << "352" << "107.79" << "119.4" << "" << "" << kNotDigits;
    QTest::newRow("intercept beyond single")
        << "1" << "2" << "0" << "1e300" << "" << "" << kResultRange;
    // The difference 2e308 overflows even a double, whose limit is about 1.8e308.
    QTest::newRow("slope infinite")
        << "1" << "2" << "-1e308" << "1e308" << "" << "" << kResultRange;
    // The slope is 0 and the intercept 3e38 still fits a single; multiplied by 100 it does not.
    QTest::newRow("100 x intercept beyond single")
        << "0" << "1" << "3e38" << "3e38" << "" << "" << kResultRange;
}

void TestSettings::calibration()
{
    QFETCH(QString, lowVoltage);
    QFETCH(QString, highVoltage);
    QFETCH(QString, lowResistance);
    QFETCH(QString, highResistance);
    QFETCH(QString, slope);
    QFETCH(QString, intercept);
    QFETCH(QString, message);

    Rig rig;
    rig.comm.close();  // the port plays no part
    rig.setText(Control::txtVoltageL, lowVoltage);
    rig.setText(Control::txtVoltageH, highVoltage);
    rig.setText(Control::txtDisplayLS, lowResistance);
    rig.setText(Control::txtDisplayHS, highResistance);
    // The marker "x" tells a box left alone from one written; a refused row must leave both result
    // boxes untouched.
    rig.setText(Control::txtValue, QStringLiteral("x"), 7);
    rig.setText(Control::txtValue, QStringLiteral("x"), 8);

    rig.jobs.probe.computeCalibration();

    QCOMPARE(rig.panel.lastMessage(), message);
    QCOMPARE(rig.text(Control::txtValue, 7), slope.isEmpty() ? QStringLiteral("x") : slope);
    QCOMPARE(rig.text(Control::txtValue, 8), intercept.isEmpty() ? QStringLiteral("x") : intercept);
    QVERIFY(rig.comm.written.isEmpty());
    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::None);
    // The lamp still shows connected although the port was closed above: the calculation does not
    // consult the port, whereas a send would have changed the lamp.
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
}

// No GUI application is needed, since the tests work on the rig's panel. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
