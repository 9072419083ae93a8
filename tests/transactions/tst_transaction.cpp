// The two sends and the reply dispatcher, driven through the jobs that use them.
#include <QtTest>

#include "registers/registermap.h"
#include "rig.h"
#include "tests/support/messages.h"
#include "tests/support/trafficrecorder.h"

using namespace messages;

using transactions::Control;
using transactions::Lamp;
using transactions::MessageKind;
using transactions::ReplyKind;

namespace {

// Runs the operation named in a table row.
void run(Rig &rig, const QString &operation)
{
    if (operation == u"poll")
        rig.jobs.polling.singlePoll();
    else if (operation == u"probeLow")
        rig.jobs.probe.readProbeLow();
    else if (operation == u"probeHigh")
        rig.jobs.probe.readProbeHigh();
    else if (operation == u"write")
        rig.jobs.settings.writeSetting(0);
    else if (operation == u"change")
        rig.jobs.address.changeAddress();
    else if (operation == u"read")
        rig.jobs.address.readAddress();
    else
        QFAIL("unknown operation");
}

QString requestText(const QByteArray &frame)
{
    QString text;
    for (const char byte : frame)
        text += QStringLiteral("%1 ").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void sendWritesOneFrame_data();
    void sendWritesOneFrame();
    void sendWithPortClosed_data();
    void sendWithPortClosed();
    void secondSendNeverTakesTheFirstReply();

    void pollReplyFillsEveryBox();
    void pollReplyByteCount_data();
    void pollReplyByteCount();
    void uncheckableReplyChangesNoBox_data();
    void uncheckableReplyChangesNoBox();
    void replyBeforeAnyRequestIsOnlyEchoed();
    void secondReplyAfterOneSendIsStray();
    void sendRaisesNoEvent();

    void probeVoltage_data();
    void probeVoltage();
    void addressReply_data();
    void addressReply();
    void addressReadWaitsForSevenBytes();
    void strayBytesLeaveTheAddress_data();
    void strayBytesLeaveTheAddress();

    void trafficIsObserved_data();
    void trafficIsObserved();
};

// Rows are named by the frame on the wire.
void TestTransaction::sendWritesOneFrame_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("count");  // txtDataLength of the poll
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("replyLength");  // the reply's bytes, the port told to hold back
                                           // at most an exception's five of them at first
    QTest::addColumn<Lamp>("lamp");

    QTest::newRow("01030000001845C0") << "poll" << "24" << int(ReplyKind::Poll) << 53 << Lamp::ImgYellow;
    QTest::newRow("01030000000045CA") << "poll" << "0" << int(ReplyKind::Poll) << 5 << Lamp::ImgYellow;
    QTest::newRow("0103000A0001A408") << "probeLow" << "" << int(ReplyKind::ProbeLow) << 7 << Lamp::ImgYellow;
    QTest::newRow("0103000A0001A408 high") << "probeHigh" << "" << int(ReplyKind::ProbeHigh) << 7 << Lamp::ImgYellow;
    QTest::newRow("01060A00FF838A43") << "write" << "" << int(ReplyKind::SettingWrite) << 8 << Lamp::imgConnected;
    QTest::newRow("01060B0000014A2E") << "change" << "" << int(ReplyKind::AddressChange) << 6 << Lamp::imgConnected;
    QTest::newRow("FA03000000019181") << "read" << "" << int(ReplyKind::AddressRead) << 7 << Lamp::imgConnected;
}

void TestTransaction::sendWritesOneFrame()
{
    QFETCH(QString, operation);
    QFETCH(QString, count);
    QFETCH(int, kind);
    QFETCH(int, replyLength);
    QFETCH(Lamp, lamp);

    Rig rig;
    rig.setText(Control::txtDataLength, count.isEmpty() ? QStringLiteral("24") : count);
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    rig.setText(Control::txtState, QStringLiteral(" 01 02"));

    run(rig, operation);

    const QByteArray expected = QByteArray::fromHex(QByteArray(QTest::currentDataTag()).left(16));
    QCOMPARE(rig.comm.written, QList<QByteArray>{expected});
    QCOMPARE(rig.text(Control::txtCommand), requestText(expected));
    QCOMPARE(rig.text(Control::txtState), QString());
    QCOMPARE(int(rig.jobs.transaction.replyKind()), kind);
    QCOMPARE(rig.comm.threshold, std::min(replyLength, 5));
    QCOMPARE(rig.panel.topLamp(), lamp);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestTransaction::sendWithPortClosed_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");  // txtCommand afterwards, for the plain send

    QTest::newRow("poll") << "poll" << true << int(ReplyKind::Poll) << "";
    QTest::newRow("probe low") << "probeLow" << true << int(ReplyKind::ProbeLow) << "";
    QTest::newRow("probe high") << "probeHigh" << true << int(ReplyKind::ProbeHigh) << "";
    QTest::newRow("setting write") << "write" << false << int(ReplyKind::SettingWrite) << "01 06 0A 00 FF 83 8A 43 ";
    QTest::newRow("address change") << "change" << false << int(ReplyKind::AddressChange) << "01 06 0B 00 00 01 4A 2E ";
    QTest::newRow("address read") << "read" << false << int(ReplyKind::AddressRead) << "FA 03 00 00 00 01 91 81 ";
}

// The guarded send reports the closed port and keeps the last request; the plain send records and
// shows its request without a word.
void TestTransaction::sendWithPortClosed()
{
    QFETCH(QString, operation);
    QFETCH(bool, guarded);
    QFETCH(int, kind);
    QFETCH(QString, shown);

    Rig rig;
    rig.jobs.address.changeAddress();  // the request shown before
    const QString before = rig.text(Control::txtCommand);
    rig.comm.close();
    rig.comm.written.clear();
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);

    run(rig, operation);

    QVERIFY(rig.comm.written.isEmpty());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QCOMPARE(rig.text(Control::txtState), QString());
    if (guarded) {
        QCOMPARE(rig.panel.messages.size(), 1);
        QCOMPARE(rig.panel.lastMessage(), kPortClosed);
        QCOMPARE(rig.panel.messages.last().kind, MessageKind::Notice);
        QCOMPARE(rig.text(Control::txtCommand), before);
        QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::AddressChange);
        QVERIFY(!rig.jobs.polling.isEnabled());
    } else {
        QVERIFY(rig.panel.messages.isEmpty());
        QCOMPARE(rig.text(Control::txtCommand), shown);
        QCOMPARE(int(rig.jobs.transaction.replyKind()), kind);
        QVERIFY(rig.jobs.polling.isEnabled());
    }
}

// The late, incomplete bytes of a poll's reply are judged as that poll's, once the line is quiet,
// never as the answer of the request after it.
void TestTransaction::secondSendNeverTakesTheFirstReply()
{
    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.comm.receive(pollReplyHolding(7).left(20));  // late, incomplete
    rig.passReplyTime();
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.panel.receivedRejection, QStringLiteral("回复不完整：字节数不足"));

    rig.jobs.address.readAddress();
    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::AddressRead);
    rig.comm.receive(readReply(9, {9}));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("9"));
}

// Every display rule, its wraps and the words 0xFFFF and 0xFFFE, each in its own box.
void TestTransaction::pollReplyFillsEveryBox()
{
    const QList<std::uint16_t> words = {
        2345,   20001,  0xFFFE, 32769, 0xFFFF, 415,  0xFF83, 150,  5000, 0xFFFF, 2352, 111,
        12345, 0x8000, 114,    115,   116,    117,  118,    119,  120,  121,    122,  0xFFFE};
    const QStringList expected = {
        "23.45",  "-455.35", "65534", "-327.67", "0.00", "415", "-1.25", "1.50",
        "0.5000", "0",       "2352",  "111",     "1.2345", "32768", "114", "115",
        "116",    "117",     "118",   "119",     "120",    "121",   "122", "65534"};

    Rig rig;
    rig.jobs.polling.singlePoll();
    const QByteArray reply = pollReply(words);
    QCOMPARE(reply.size(), kPollReplyBytes);
    rig.comm.receive(reply);

    for (int r = 0; r < registers::kRegisterCount; ++r)
        QCOMPARE(rig.text(Control::txtValue, r), expected.at(r));
    QCOMPARE(rig.panel.black.size(), registers::kRegisterCount);
    const QString echo = rig.text(Control::txtState);
    QCOMPARE(echo.size(), kPollReplyBytes * 3);
    QCOMPARE(rig.panel.receivedRejection, QString());  // believed: shown in black
    QVERIFY(echo.startsWith(QStringLiteral(" 01 03 30 09 29 4E 21")));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
}

void TestTransaction::pollReplyByteCount_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QStringList>("values");  // from firstRow on; every other box keeps its "0"

    // Word i of a read from register s goes to row s + i, by that row's rule.
    QTest::newRow("start 10, count 1: row 10 by its own rule")
        << "10" << "1" << readReply(1, {2352}) << 10 << QStringList{"2352"};
    QTest::newRow("start 6, count 5: rows 6 to 10")
        << "6" << "5" << readReply(1, {150, 65436, 10000, 7, 2352}) << 6
        << QStringList{"1.50", "-1.00", "1.0000", "7", "2352"};
    const int lastFour = registers::kRegisterCount - 4;  // rows of whole numbers
    QTest::newRow("start 20, count 10: rows 20 to 23, the rest ignored")
        << QString::number(lastFour) << "10" << readReply(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        << lastFour << QStringList{"1", "2", "3", "4"};
    QTest::newRow("start 24: no row")
        << QString::number(registers::kRegisterCount) << "2" << readReply(1, {1, 2})
        << registers::kRegisterCount << QStringList{};
    QTest::newRow("byte count 0") << "0" << "0" << withCrc(hex("01 03 00")) << 0 << QStringList{};
    QTest::newRow("byte count 1") << "0" << "0" << withCrc(hex("01 03 01 09")) << 0
                                  << QStringList{};
    QTest::newRow("byte count 3: one pair")
        << "0" << "1" << withCrc(hex("01 03 03 09 30 07")) << 0 << QStringList{"23.52"};

    QList<std::uint16_t> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.append(std::uint16_t(100 + i));
    QStringList boxes;
    for (int i = 0; i < registers::kRegisterCount; ++i)
        boxes.append(registers::displayText(i, std::uint16_t(100 + i)).c_str());
    QTest::newRow("byte count 60: pairs beyond box 23 ignored")
        << "0" << "30" << readReply(1, thirty) << 0 << boxes;
}

void TestTransaction::pollReplyByteCount()
{
    QFETCH(QString, start);
    QFETCH(QString, count);
    QFETCH(QByteArray, reply);
    QFETCH(int, firstRow);
    QFETCH(QStringList, values);

    Rig rig;
    rig.setText(Control::txtStartID, start);
    rig.setText(Control::txtDataLength, count);
    rig.jobs.polling.singlePoll();
    rig.comm.receive(reply);
    rig.passReplyTime();  // the wait ends: the bytes are judged as they stand

    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const bool read = r >= firstRow && r < firstRow + values.size();
        QCOMPARE(rig.text(Control::txtValue, r), read ? values.at(r - firstRow) : QStringLiteral("0"));
        QCOMPARE(rig.panel.black.contains(r), read);
    }
    QCOMPARE(rig.text(Control::txtState).size(), reply.size() * 3);
}

// A reply that does not check out (corrupted on the line, an exception, another device's, one that
// stops short of what it announces) is counted and echoed, but shows nothing in the value boxes.
void TestTransaction::uncheckableReplyChangesNoBox_data()
{
    const QByteArray good = pollReplyHolding(2352);
    QByteArray corrupted = good;
    corrupted[10] = char(corrupted[10] ^ 0x01);

    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("bad crc") << corrupted;
    QTest::newRow("exception 01 83 02") << withCrc(hex("01 83 02"));
    const QList<std::uint16_t> words(registers::kRegisterCount, 2352);
    QTest::newRow("other device") << readReply(2, words);
    QTest::newRow("other function") << readReply(1, words, 4);
    QTest::newRow("short of its byte count") << good.left(30);
    QTest::newRow("two bytes") << hex("01 03");
}

void TestTransaction::uncheckableReplyChangesNoBox()
{
    QFETCH(QByteArray, reply);

    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.comm.receive(reply);
    rig.passReplyTime();  // the wait ends: the bytes are judged as they stand

    for (int r = 0; r < registers::kRegisterCount; ++r)
        QCOMPARE(rig.text(Control::txtValue, r), QStringLiteral("0"));
    QVERIFY(rig.panel.black.isEmpty());
    QCOMPARE(rig.text(Control::txtState).size(), reply.size() * 3);
    QVERIFY2(!rig.panel.receivedRejection.isEmpty(), "the echo is not marked as rejected");
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
}

void TestTransaction::replyBeforeAnyRequestIsOnlyEchoed()
{
    Rig rig;
    rig.panel.showLamp(Lamp::imgNotConnected);
    rig.comm.receive(readReply(1, {2352}));  // no request sent: stray bytes
    rig.passReplyTime();  // taken once the line is quiet

    QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::None);
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01 03 02 09 30 BE 00"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.text(Control::txtValue, 0), QStringLiteral("0"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
}

// A second reply after one send answers nothing: its bytes, after the line fell quiet, are stray,
// shown and counted, and change no box.
void TestTransaction::secondReplyAfterOneSendIsStray()
{
    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.comm.receive(pollReplyHolding(100));
    QCOMPARE(rig.text(Control::txtValue, 5), QStringLiteral("100"));
    rig.passReplyTime();
    rig.comm.receive(pollReplyHolding(200));
    rig.passReplyTime();
    QCOMPARE(rig.text(Control::txtValue, 5), QStringLiteral("100"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("3"));
    QCOMPARE(rig.panel.receivedRejection, QStringLiteral("未发送请求，收到的数据不是回复"));
}

// Only received bytes raise the event: writing a request counts nothing and changes no echo.
void TestTransaction::sendRaisesNoEvent()
{
    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.passReplyTime();
    rig.jobs.address.readAddress();
    rig.passReplyTime();
    rig.jobs.settings.writeSetting(0);

    QCOMPARE(rig.comm.written.size(), 3);
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtState), QString());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
}

void TestTransaction::probeVoltage_data()
{
    QTest::addColumn<bool>("low");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("voltage");  // empty: the box keeps its text

    QTest::newRow("low 0930") << true << readReply(1, {0x0930}) << "2352";
    QTest::newRow("high 0930") << false << readReply(1, {0x0930}) << "2352";
    QTest::newRow("low 7FFF") << true << readReply(1, {0x7FFF}) << "32767";
    QTest::newRow("low 8000, unsigned") << true << readReply(1, {0x8000}) << "32768";
    QTest::newRow("high FFFF, unsigned") << false << readReply(1, {0xFFFF}) << "65535";
    QTest::newRow("low, bad crc") << true << hex("01 03 02 09 30 00 00") << "";
    QTest::newRow("low, other device") << true << readReply(2, {0x0930}) << "";
    QTest::newRow("low, no data") << true << withCrc(hex("01 03 00")) + hex("00 00") << "";
}

void TestTransaction::probeVoltage()
{
    QFETCH(bool, low);
    QFETCH(QByteArray, reply);
    QFETCH(QString, voltage);

    Rig rig;
    rig.setText(Control::txtVoltageL, QStringLiteral("L"));
    rig.setText(Control::txtVoltageH, QStringLiteral("H"));
    low ? rig.jobs.probe.readProbeLow() : rig.jobs.probe.readProbeHigh();
    rig.comm.receive(reply);
    rig.passReplyTime();  // a reply not believed is taken once the line is quiet

    const Control box = low ? Control::txtVoltageL : Control::txtVoltageH;
    QCOMPARE(rig.text(box), voltage.isEmpty() ? QString(low ? "L" : "H") : voltage);
    QCOMPARE(rig.text(low ? Control::txtVoltageH : Control::txtVoltageL), QString(low ? "H" : "L"));
    QCOMPARE(rig.text(Control::txtState).size(), reply.size() * 3);
}

void TestTransaction::addressReply_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("station");     // txtStationID before
    QTest::addColumn<QString>("newAddress");  // txtSetID(1) before
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("address");

    QTest::newRow("change takes byte 3") << "change" << "1" << "7" << withCrc(hex("07 06 0B 07"))
                                         << "7";
    QTest::newRow("read takes byte 0") << "read" << "1" << "1" << readReply(5, {5}) << "5";
    QTest::newRow("write echo takes byte 0") << "write" << "3" << "1"
                                             << withCrc(hex("03 06 0A 00 FF 83")) << "3";
}

void TestTransaction::addressReply()
{
    QFETCH(QString, operation);
    QFETCH(QString, station);
    QFETCH(QString, newAddress);
    QFETCH(QByteArray, reply);
    QFETCH(QString, address);

    Rig rig;
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    rig.setText(Control::txtStationID, station);
    rig.setText(Control::txtSetID, newAddress, 1);
    run(rig, operation);
    rig.comm.receive(reply);

    QCOMPARE(rig.text(Control::txtSetID, 0), address);
    QCOMPARE(rig.text(Control::txtStationID), address);
    QCOMPARE(rig.text(Control::txtSetID, 1), newAddress);
    // The next poll goes to the address just reported, once the line is free again.
    rig.comm.written.clear();
    rig.passReplyTime();
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.written.size(), 1);
    QCOMPARE(quint8(rig.lastWritten().at(0)), address.toUInt());
}

// The whole reply of the address read, CRC and all, before it is looked at.
void TestTransaction::addressReadWaitsForSevenBytes()
{
    Rig rig;
    rig.jobs.address.readAddress();
    const QByteArray reply = readReply(7, {7});
    rig.comm.receive(reply.left(6));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    rig.comm.receive(reply.mid(6, 1));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("7"));
}

// Bytes that do not answer the address request just sent are counted, echoed and turn the lamp
// green; the address boxes keep their texts.
void TestTransaction::strayBytesLeaveTheAddress_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("received");

    // A poll reply's tail followed by the start of the write's echo.
    QTest::newRow("write: poll tail and echo") << "write" << hex("0A A6 01 06 0A 00");
    QTest::newRow("write: garbage before the echo") << "write" << hex("55 01 06 0A 00 FF 83 8A");
    QTest::newRow("write: echo for another register") << "write"
                                                      << withCrc(hex("01 06 0A 01 FF 83"));
    QTest::newRow("read: poll tail and echo") << "read" << hex("0A A6 01 06 0A 00 FF");
    QTest::newRow("read: garbage before the reply") << "read" << hex("55") + readReply(5, {5});
    QTest::newRow("change: standard echo") << "change" << withCrc(hex("01 06 0B 00 00 07"));
    QTest::newRow("change: poll tail and reply") << "change" << hex("0A A6") + withCrc(hex("07 06 0B 07")).left(4);
}

void TestTransaction::strayBytesLeaveTheAddress()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, received);

    Rig rig;
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    rig.setText(Control::txtSetID, QStringLiteral("7"), 1);
    // The old address of a change is 1, as the device address; else another number, to be seen.
    const QString current = operation == u"change" ? QStringLiteral("1") : QStringLiteral("9");
    rig.setText(Control::txtSetID, current, 0);
    run(rig, operation);
    rig.panel.showLamp(Lamp::ImgYellow);
    rig.comm.receive(received);
    rig.passReplyTime();  // not believed: taken once the line is quiet

    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.text(Control::txtState).size(), received.size() * 3);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
    QCOMPARE(rig.text(Control::txtSetID, 0), current);
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
}

// Every request and every receive event reaches the observer, after the window has shown it,
// with what became of it.
void TestTransaction::trafficIsObserved_data()
{
    const QByteArray good = pollReplyHolding(2352);
    QByteArray corrupted = good;
    corrupted[10] = char(corrupted[10] ^ 0x01);

    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<QByteArray>("reply");  // empty: none comes
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("reason");  // the start of the receive box's tooltip

    QTest::newRow("poll ok") << "poll" << true << false << good << "sent" << "ok" << "";
    QTest::newRow("poll bad CRC") << "poll" << true << false << corrupted << "sent" << "bad CRC"
                                  << "CRC";
    QTest::newRow("poll exception 2") << "poll" << true << false << withCrc(hex("01 83 02"))
                                      << "sent" << "exception 2" << "设备拒绝了请求（异常码 2）";
    const QList<std::uint16_t> ones(registers::kRegisterCount, 1);
    QTest::newRow("poll other address") << "poll" << true << false << readReply(2, ones) << "sent"
                                        << "other address" << "回复来自其他地址";
    QTest::newRow("poll short") << "poll" << true << false << hex("01 03") << "sent" << "short"
                                << "回复不完整";
    QTest::newRow("probe ok") << "probeLow" << true << false << readReply(1, {2352}) << "sent"
                              << "ok" << "";
    QTest::newRow("address read ok") << "read" << true << false
                                     << withCrc(hex("09 03 02 00 09")) << "sent" << "ok" << "";
    QTest::newRow("write, other register") << "write" << true << false
                                           << withCrc(hex("01 06 0A 05 FF 83")) << "sent"
                                           << "other register" << "回复的寄存器与写入的不符";
    QTest::newRow("address read, bad address") << "read" << true << false
                                               << withCrc(hex("FB 03 02 00 09")) << "sent"
                                               << "bad address" << "回复中的地址无效";
    QTest::newRow("write, port closed") << "write" << false << false << QByteArray()
                                        << "port closed" << "" << "";
    QTest::newRow("poll, write failed") << "poll" << true << true << QByteArray()
                                        << "write failed" << "" << "";
}

void TestTransaction::trafficIsObserved()
{
    QFETCH(QString, operation);
    QFETCH(bool, portOpen);
    QFETCH(bool, failWrites);
    QFETCH(QByteArray, reply);
    QFETCH(QString, sent);
    QFETCH(QString, verdict);
    QFETCH(QString, reason);

    Rig rig(portOpen);
    TrafficRecorder recorder;
    rig.jobs.transaction.setObserver(&recorder);
    rig.comm.failWrites = failWrites;
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    run(rig, operation);
    QCOMPARE(recorder.entries.size(), 1);
    QVERIFY(recorder.entries[0].request);
    QCOMPARE(recorder.entries[0].verdict, sent);
    QCOMPARE(requestText(recorder.entries[0].bytes), rig.text(Control::txtCommand));
    if (reply.isEmpty())
        return;

    rig.comm.receive(reply);
    rig.passReplyTime();  // the wait ends: the bytes are judged as they stand
    QCOMPARE(recorder.entries.size(), 2);
    QVERIFY(!recorder.entries[1].request);
    QCOMPARE(recorder.entries[1].bytes, reply);
    QCOMPARE(recorder.entries[1].verdict, verdict);
    QVERIFY2(reason.isEmpty() ? rig.panel.receivedRejection.isEmpty()
                              : rig.panel.receivedRejection.startsWith(reason),
             qPrintable(rig.panel.receivedRejection));

    rig.jobs.transaction.setObserver(nullptr);  // no one told any more
    rig.comm.receive(reply);
    rig.passReplyTime();  // the wait ends: the bytes are judged as they stand
    QCOMPARE(recorder.entries.size(), 2);
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
