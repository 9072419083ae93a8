// Decoding received bytes by the kind of the request they answer, without a panel or a line.
#include <QtTest>

#include "registers/calibration.h"
#include "rig.h"
#include "transactions/replies.h"
#include "transactions/traffic.h"

using transactions::decodeReply;
using modbus::Reason;
using transactions::ReplyKind;

// Feeds byte strings straight to decodeReply() with the request they are meant to answer, and
// checks the verdict, the decoded values and the texts made from them. The data functions pair
// bytes with the Reason they must get; the resulting DecodedReply also goes to rejectionReason()
// for the tooltip. The tests share nothing but constant frames, so their order does not matter.
// readReply() and withCrc() append the CRC, while bytes given to hex() stand exactly as written.
// The metatype declarations let QTest columns carry these three types.
Q_DECLARE_METATYPE(modbus::Frame)
Q_DECLARE_METATYPE(transactions::ReplyKind)
Q_DECLARE_METATYPE(modbus::Reason)

namespace {

const modbus::Frame kProbe = registers::probeVoltageRequest(1);
// Old address 9 and new address 7 differ, so the rows can tell an answer from the one from an
// answer from the other.
const modbus::Frame kChange = modbus::addressChangeRequest(9, 7);
const modbus::Frame kRead = modbus::addressReadRequest();
const modbus::Frame kWrite = modbus::settingWriteRequest(1, 3, 0x00FF);  // 01 06 0A 03 00 FF

// A row named by the bytes on the wire.
void row(ReplyKind kind, const modbus::Frame &request, const QByteArray &reply,
         Reason reason, const QStringList &values = {}, const QString &voltage = {},
         const QString &address = {}, const char *note = "")
{
    // The note says what the bytes alone do not, and it is all the name an empty reply has, since
    // no bytes give no hex text.
    const QByteArray tag = reply.toHex(' ').toUpper() + (*note ? QByteArray(" ") + note : "");
    QTest::newRow(tag.constData()) << kind << request << reply << reason << values << voltage
                                   << address;
}

} // namespace

class TestReplies : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void echoIsEveryByte();
    void reasonTexts();
    void tooltips_data();
    void tooltips();
    void adapterEcho_data();
    void adapterEcho();
    void echoTooltipNamesThePort();
};

void TestReplies::decode_data()
{
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<modbus::Frame>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QString>("address");

    // The frame is 01 03 04 09 30 4E 21 and the CRC, 9 bytes. 2352 is shown as 23.52; 20001 is
    // shown as (20001 - 65536) / 100 = -455.35, so it counts as negative although the top bit of
    // 0x4E21 is clear.
    const QByteArray two = readReply(1, {2352, 20001});
    QByteArray corrupted = two;
    // Byte 4 is the low byte of the first register, 0x30 becoming 0x31. Address, function and
    // count stay right, so just the CRC can reject the reply.
    corrupted[4] = char(corrupted[4] ^ 0x01);

    row(ReplyKind::Poll, kPollFrame, two, Reason::Believed, {"23.52", "-455.35"});
    row(ReplyKind::Poll, kPollFrame, two + hex("55 AA"), Reason::Believed, {"23.52", "-455.35"},
        {}, {}, "garbage after");
    // A byte count of 3 holds one register and half of another: 09 30 is decoded and the odd 07 is
    // left out.
    row(ReplyKind::Poll, kPollFrame, withCrc(hex("01 03 03 09 30 07")), Reason::Believed,
        {"23.52"});
    // A byte count of 0 with a good CRC is believed for a poll and gives no values; for a probe
    // the same bytes are NoData.
    row(ReplyKind::Poll, kPollFrame, withCrc(hex("01 03 00")), Reason::Believed, {});
    row(ReplyKind::Poll, kPollFrame, corrupted, Reason::BadCrc);
    row(ReplyKind::Poll, kPollFrame, withCrc(hex("01 83 02")), Reason::Exception);
    row(ReplyKind::Poll, kPollFrame, readReply(2, {2352}), Reason::OtherAddress);
    row(ReplyKind::Poll, kPollFrame, readReply(1, {2352}, 4), Reason::OtherFunction);
    row(ReplyKind::Poll, kPollFrame, two.left(6), Reason::Short);
    row(ReplyKind::Poll, kPollFrame, hex("01 03"), Reason::Short);
    row(ReplyKind::Poll, kPollFrame, QByteArray(), Reason::Short, {}, {}, {}, "nothing");

    // A probe gives the register as a plain unsigned number: 0x0930 is 2352 and not 23.52, and
    // 0xFFFF is 65535 and not a negative value.
    row(ReplyKind::ProbeLow, kProbe, readReply(1, {0x0930}), Reason::Believed, {}, "2352");
    row(ReplyKind::ProbeHigh, kProbe, readReply(1, {0xFFFF}), Reason::Believed, {}, "65535");
    row(ReplyKind::ProbeLow, kProbe, hex("01 03 02 09 30 00 00"), Reason::BadCrc);
    row(ReplyKind::ProbeHigh, kProbe, readReply(2, {0x0930}), Reason::OtherAddress);
    // The two bytes added make 7, the length of a good one-register reply, yet the byte count of 0
    // decides. The count of 1 in the next row is half a register and no data either.
    row(ReplyKind::ProbeLow, kProbe, withCrc(hex("01 03 00")) + hex("00 00"), Reason::NoData);
    row(ReplyKind::ProbeLow, kProbe, withCrc(hex("01 03 01 09")), Reason::NoData);

    // The address change: the board's six bytes D 06 0B D + CRC, D the new address (7).
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 07")), Reason::Believed, {}, {},
        "7");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 07")) + hex("00"),
        Reason::Believed, {}, {}, "7", "a byte after");
    // The answer to a change has to come from the new address, so a well-formed one from 9 is
    // refused.
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 06 0B 07")), Reason::OtherAddress,
        {}, {}, {}, "from the old address");
    // The sender is the 7 asked for but the data byte says 8; both have to be the new address.
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 08")), Reason::OtherAddress,
        {}, {}, {}, "another new address");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 06 0B 00 00 07")),
        Reason::StandardAnswer, {}, {}, {}, "a standard echo");
    // With old and new address equal the sender byte tells nothing. The longer form, with a
    // two-byte register and a two-byte value, still marks this as a standard echo and not the
    // board's six bytes.
    row(ReplyKind::AddressChange, modbus::addressChangeRequest(1, 1), withCrc(hex("01 06 0B 00 00 01")),
        Reason::StandardAnswer, {}, {}, {}, "a standard echo to the same address");
    row(ReplyKind::AddressChange, kChange, hex("07 06 0B 07 00 00"), Reason::BadCrc);
    row(ReplyKind::AddressChange, kChange, hex("07 06 0B 07"), Reason::Short, {}, {}, {},
        "no CRC");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0A 07")), Reason::OtherRegister);
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 03 0B 07")), Reason::OtherFunction);
    // A refusal comes from the old address 9 and is still recognised: 86 is function 06 with the
    // top bit set.
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 86 02")), Reason::Exception);
    // Decoding starts at the first byte and does not search for a frame: 55 takes the place of the
    // address and 07 that of the function, and the function is what gets reported.
    row(ReplyKind::AddressChange, kChange, hex("55") + withCrc(hex("07 06 0B 07")),
        Reason::OtherFunction, {}, {}, {}, "garbage before");

    // The setting write: the request's address, function and register, whatever follows.
    row(ReplyKind::SettingWrite, kWrite, hex("01 06 0A 03 00 FF 3A 52"), Reason::Believed, {},
        {}, "1", "standard echo");
    // The answer is judged whole, its CRC checked: six bytes whose own CRC fails are cut short.
    row(ReplyKind::SettingWrite, kWrite, hex("01 06 0A 03 12 34"), Reason::Short, {}, {}, {},
        "six bytes, no CRC of their own");
    // The six-byte form leaves out the value, so believing it confirms the address, function and
    // register but not what was written.
    row(ReplyKind::SettingWrite, kWrite, withCrc(hex("01 06 0A 03")), Reason::Believed, {}, {},
        "1", "the board's six bytes");
    // A6 stands where the function belongs. Its top bit is set, but the exception to function 06
    // is 86, so the verdict is OtherFunction and not Exception.
    row(ReplyKind::SettingWrite, kWrite, hex("0A A6 01 06 0A 03"), Reason::OtherFunction, {},
        {}, {}, "a poll reply's tail and an echo");
    row(ReplyKind::SettingWrite, kWrite, hex("55 01 06 0A 03 00 FF 3A"), Reason::OtherFunction,
        {}, {}, {}, "garbage before an echo");
    row(ReplyKind::SettingWrite, kWrite, hex("01 06 0A 04 00 FF 8B 93"), Reason::OtherRegister,
        {}, {}, {}, "an echo for another register");
    row(ReplyKind::SettingWrite, kWrite, hex("01 03 0A 03 00 FF"), Reason::OtherFunction);
    row(ReplyKind::SettingWrite, kWrite, withCrc(hex("01 86 02")), Reason::Exception);
    row(ReplyKind::SettingWrite, kWrite, hex("01 06 0A"), Reason::Short);

    // The address read: one register read from any device address, which is the answer.
    row(ReplyKind::AddressRead, kRead, readReply(5, {5}), Reason::Believed, {}, {}, "5");
    // The address comes from the sender byte and not from the register, which holds 0 here. 250 is
    // also the highest address accepted: 0 and 251 in the next rows are refused.
    row(ReplyKind::AddressRead, kRead, readReply(250, {0}), Reason::Believed, {}, {}, "250");
    row(ReplyKind::AddressRead, kRead, readReply(0, {0}), Reason::BadAddress);
    row(ReplyKind::AddressRead, kRead, readReply(251, {0}), Reason::BadAddress);
    row(ReplyKind::AddressRead, kRead, readReply(5, {5, 6}), Reason::BadCount);
    row(ReplyKind::AddressRead, kRead, readReply(5, {5}, 6), Reason::OtherFunction);
    row(ReplyKind::AddressRead, kRead, withCrc(hex("05 83 02")), Reason::Exception);
    row(ReplyKind::AddressRead, kRead, hex("05 03 02 00 05 00 00"), Reason::BadCrc);
    row(ReplyKind::AddressRead, kRead, readReply(5, {5}).left(6), Reason::Short);
    row(ReplyKind::AddressRead, kRead, hex("0A A6 01 06 0A 03 00"), Reason::OtherFunction,
        {}, {}, {}, "a poll reply's tail and an echo");
    row(ReplyKind::AddressRead, kRead, hex("01 06 0A 03 00 FF 3A"), Reason::OtherFunction,
        {}, {}, {}, "a write's echo");
    row(ReplyKind::AddressRead, kRead, hex("FF"), Reason::Short);
    row(ReplyKind::AddressRead, kRead, QByteArray(), Reason::Short, {}, {}, {}, "nothing");

    // The same bytes are believed as a poll reply above; with kind None there is no request they
    // could answer.
    row(ReplyKind::None, kPollFrame, two, Reason::NoRequest, {}, {}, {}, "before any request");
}

void TestReplies::decode()
{
    QFETCH(ReplyKind, kind);
    QFETCH(modbus::Frame, request);
    QFETCH(QByteArray, reply);
    QFETCH(Reason, reason);
    QFETCH(QStringList, values);
    QFETCH(QString, voltage);
    QFETCH(QString, address);

    const transactions::DecodedReply decoded = decodeReply(kind, reply, request);
    QCOMPARE(decoded.kind, kind);
    QCOMPARE(decoded.reason, reason);
    QCOMPARE(decoded.believed(), reason == Reason::Believed);
    QCOMPARE(decoded.values, values);
    QCOMPARE(decoded.voltage, voltage);
    QCOMPARE(decoded.address, address);
    // Each byte takes three characters, a space and two digits, and rejected bytes and trailing
    // garbage are shown too.
    QCOMPARE(decoded.hexText.size(), reply.size() * 3);
}

void TestReplies::echoIsEveryByte()
{
    const auto decoded = decodeReply(ReplyKind::Poll, hex("01 83 02 C0 F1"), kPollFrame);
    QCOMPARE(decoded.hexText, QStringLiteral(" 01 83 02 C0 F1"));
    QCOMPARE(decoded.exceptionCode, 2);
}

// The session log's words for a reason, with the exception code where the device gave one.
void TestReplies::reasonTexts()
{
    using transactions::reasonText;
    QCOMPARE(reasonText(Reason::Believed), QStringLiteral("ok"));
    QCOMPARE(reasonText(Reason::BadCrc), QStringLiteral("bad CRC"));
    QCOMPARE(reasonText(Reason::Exception, 2), QStringLiteral("exception 2"));
    QCOMPARE(reasonText(Reason::Exception, -1), QStringLiteral("exception"));
    QCOMPARE(reasonText(Reason::OtherAddress), QStringLiteral("other address"));
    QCOMPARE(reasonText(Reason::Short), QStringLiteral("short"));
    QCOMPARE(reasonText(Reason::OtherRegister), QStringLiteral("other register"));
    QCOMPARE(reasonText(Reason::BadCount), QStringLiteral("bad byte count"));
    QCOMPARE(reasonText(Reason::BadAddress), QStringLiteral("bad address"));
    QCOMPARE(reasonText(Reason::NoReply), QStringLiteral("no reply"));
    QCOMPARE(transactions::verdictText(nullptr), QStringLiteral("not checked"));
}

// The receive box's tooltip, found by the reason of the decoded reply.
void TestReplies::tooltips_data()
{
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<modbus::Frame>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("believed") << ReplyKind::Poll << kPollFrame << readReply(1, {1}) << QString();
    QTest::newRow("before any request") << ReplyKind::None << kPollFrame << readReply(1, {1})
                                        << QStringLiteral("未发送请求，收到的数据不是回复");
    QTest::newRow("exception 2") << ReplyKind::Poll << kPollFrame << withCrc(hex("01 83 02"))
                                 << QStringLiteral("设备拒绝了请求（异常码 2）");
    // Two bytes are enough to recognise a refusal, so this is not reported as a short reply; the
    // text just goes without the code.
    QTest::newRow("exception cut off") << ReplyKind::Poll << kPollFrame << hex("01 83")
                                       << QStringLiteral("设备拒绝了请求（异常回复）");
    QTest::newRow("bad CRC") << ReplyKind::ProbeLow << kProbe << hex("01 03 02 09 30 00 00")
                             << QStringLiteral("CRC 校验错误：回复在线路上出错");
    QTest::newRow("no data") << ReplyKind::ProbeLow << kProbe << withCrc(hex("01 03 00"))
                             << QStringLiteral("回复中没有电压数据");
    QTest::newRow("bad address") << ReplyKind::AddressRead << kRead << readReply(0, {0})
                                 << QStringLiteral("回复中的地址无效（应为 1 到 250）");
    QTest::newRow("other register") << ReplyKind::SettingWrite << kWrite
                                    << hex("01 06 0A 04 00 FF 8B 93")
                                    << QStringLiteral("回复的寄存器与写入的不符");
}

void TestReplies::tooltips()
{
    QFETCH(ReplyKind, kind);
    QFETCH(modbus::Frame, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, tooltip);

    const QString shown = transactions::rejectionReason(decodeReply(kind, reply, request));
    QCOMPARE(shown, tooltip);
    // QCOMPARE takes a null and an empty QString as equal, so this separate check is what holds a
    // believed reply to a null string.
    QCOMPARE(shown.isNull(), tooltip.isNull());
}

void TestReplies::adapterEcho_data()
{
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<modbus::Frame>("request");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QString>("shown");  // txtState

    const auto bytesOf = [](const modbus::Frame &f) {
        return QByteArray(reinterpret_cast<const char *>(f.data()), qsizetype(f.size()));
    };
    const QByteArray probeReply = readReply(1, {2352});
    const QByteArray probe = bytesOf(kProbe);
    const QByteArray write = bytesOf(kWrite);
    // The request's 8 bytes come back first and the 7 of the reply follow: 15 received, 8 dropped,
    // 7 judged and shown.
    QTest::newRow("expected: dropped, the reply shown")
        << ReplyKind::ProbeLow << kProbe << true << probe + probeReply << Reason::Believed << 8
        << QString::fromLatin1(probeReply.toHex(' ').toUpper()).prepend(u' ');
    // A write's standard answer has the same bytes as its request, so exactly one copy may be
    // dropped; the other is the answer.
    QTest::newRow("expected: the write's second copy believed")
        << ReplyKind::SettingWrite << kWrite << true << write + write << Reason::Believed << 8
        << QStringLiteral(" 01 06 0A 03 00 FF 3A 52");
    // An incomplete echo is not dropped even when one is expected: the 6 bytes are judged as they
    // stand and come out Short.
    QTest::newRow("expected: only part of the echo")
        << ReplyKind::SettingWrite << kWrite << true << write.left(6) << Reason::Short << 0
        << QStringLiteral(" 01 06 0A 03 00 FF");
    // Seven bytes are the length of a one-register reply. These match the start of the request, so
    // they are named an echo and stay visible, with nothing dropped.
    QTest::newRow("not expected: a read's echo is no reply")
        << ReplyKind::ProbeLow << kProbe << false << probe.left(7) << Reason::Echo << 0
        << QStringLiteral(" 01 03 00 0A 00 01 A4");
    // Nothing tells a write's echo from its standard answer, so it is believed when no echo is
    // expected.
    QTest::newRow("not expected: a write's echo is its answer")
        << ReplyKind::SettingWrite << kWrite << false << write << Reason::Believed << 0
        << QStringLiteral(" 01 06 0A 03 00 FF 3A 52");
}

// The echo dropped before the reply is judged and shown, or the bytes rejected as an echo.
void TestReplies::adapterEcho()
{
    QFETCH(ReplyKind, kind);
    QFETCH(modbus::Frame, request);
    QFETCH(bool, expected);
    QFETCH(QByteArray, bytes);
    QFETCH(Reason, reason);
    QFETCH(int, dropped);
    QFETCH(QString, shown);

    const transactions::DecodedReply reply = decodeReply(kind, bytes, request, expected);
    QCOMPARE(reply.reason, reason);
    QCOMPARE(reply.adapterEcho, dropped);
    QCOMPARE(reply.hexText, shown);
    if (kind == ReplyKind::ProbeLow && reason == Reason::Believed)
        QCOMPARE(reply.voltage, QStringLiteral("2352"));
}

// The second argument brings the port name and the path of the ports file, from which the echo
// tooltip says what to set and where. tooltips() calls rejectionReason() without it.
void TestReplies::echoTooltipNamesThePort()
{
    const QByteArray bytes = QByteArray::fromHex("0103000A0001A4");
    const QString tip = transactions::rejectionReason(decodeReply(ReplyKind::ProbeLow, bytes, kProbe),
                                                      {QStringLiteral("COM4"),
                                                       QStringLiteral("/etc/vr2750k/ports.conf")});
    QVERIFY2(tip.contains(QStringLiteral("echo=COM4")) && tip.contains(QStringLiteral("--echo COM4"))
                 && tip.contains(QStringLiteral("/etc/vr2750k/ports.conf")),
             qPrintable(tip));
    QCOMPARE(transactions::reasonText(Reason::Echo), QStringLiteral("echo"));
}

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
