// Decoding received bytes by the kind of the request they answer, without a panel or a line.
#include <QtTest>

#include "registers/calibration.h"
#include "rig.h"
#include "transactions/replies.h"

using transactions::decodeReply;
using transactions::Rejection;
using transactions::ReplyKind;

Q_DECLARE_METATYPE(modbus::Frame)
Q_DECLARE_METATYPE(transactions::ReplyKind)
Q_DECLARE_METATYPE(transactions::Rejection)

namespace {

const modbus::Frame kPoll = modbus::pollRequest(1, 3, 0, 24);
const modbus::Frame kProbe = registers::probeVoltageRequest(1);
const modbus::Frame kChange = modbus::addressChangeRequest(9, 7);
const modbus::Frame kRead = modbus::addressReadRequest();
const modbus::Frame kWrite = modbus::settingWriteRequest(1, 3, 0x00FF);  // 01 06 0A 03 00 FF

// A row named by the bytes on the wire.
void row(ReplyKind kind, const modbus::Frame &request, const QByteArray &reply,
         Rejection rejection, const QStringList &values = {}, const QString &voltage = {},
         const QString &address = {}, const char *note = "")
{
    const QByteArray tag = reply.toHex(' ').toUpper() + (*note ? QByteArray(" ") + note : "");
    QTest::newRow(tag.constData()) << kind << request << reply << rejection << values << voltage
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
    void rejectionTexts();
};

void TestReplies::decode_data()
{
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<modbus::Frame>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Rejection>("rejection");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QString>("address");

    const QByteArray two = readReply(1, {2352, 20001});
    QByteArray corrupted = two;
    corrupted[4] = char(corrupted[4] ^ 0x01);

    row(ReplyKind::Poll, kPoll, two, Rejection::None, {"23.52", "-455.35"});
    row(ReplyKind::Poll, kPoll, two + hex("55 AA"), Rejection::None, {"23.52", "-455.35"},
        {}, {}, "garbage after");
    row(ReplyKind::Poll, kPoll, withCrc(hex("01 03 03 09 30 07")), Rejection::None, {"23.52"});
    row(ReplyKind::Poll, kPoll, withCrc(hex("01 03 00")), Rejection::None, {});
    row(ReplyKind::Poll, kPoll, corrupted, Rejection::BadCrc);
    row(ReplyKind::Poll, kPoll, withCrc(hex("01 83 02")), Rejection::Exception);
    row(ReplyKind::Poll, kPoll, readReply(2, {2352}), Rejection::OtherAddress);
    row(ReplyKind::Poll, kPoll, readReply(1, {2352}, 4), Rejection::OtherFunction);
    row(ReplyKind::Poll, kPoll, two.left(6), Rejection::Short);
    row(ReplyKind::Poll, kPoll, hex("01 03"), Rejection::Short);
    row(ReplyKind::Poll, kPoll, QByteArray(), Rejection::Short, {}, {}, {}, "nothing");

    row(ReplyKind::ProbeLow, kProbe, readReply(1, {0x0930}), Rejection::None, {}, "2352");
    row(ReplyKind::ProbeHigh, kProbe, readReply(1, {0xFFFF}), Rejection::None, {}, "65535");
    row(ReplyKind::ProbeLow, kProbe, hex("01 03 02 09 30 00 00"), Rejection::BadCrc);
    row(ReplyKind::ProbeHigh, kProbe, readReply(2, {0x0930}), Rejection::OtherAddress);
    row(ReplyKind::ProbeLow, kProbe, withCrc(hex("01 03 00")) + hex("00 00"), Rejection::NoData);
    row(ReplyKind::ProbeLow, kProbe, withCrc(hex("01 03 01 09")), Rejection::NoData);

    // The address change: the board's six bytes D 06 0B D + CRC, D the new address (7).
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 07")), Rejection::None, {}, {},
        "7");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 07")) + hex("00"),
        Rejection::None, {}, {}, "7", "a byte after");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 06 0B 07")), Rejection::OtherAddress,
        {}, {}, {}, "from the old address");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0B 08")), Rejection::OtherAddress,
        {}, {}, {}, "another new address");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 06 0B 00 00 07")),
        Rejection::OtherAddress, {}, {}, {}, "a standard echo");
    row(ReplyKind::AddressChange, modbus::addressChangeRequest(1, 1), withCrc(hex("01 06 0B 00 00 01")),
        Rejection::OtherAddress, {}, {}, {}, "a standard echo to the same address");
    row(ReplyKind::AddressChange, kChange, hex("07 06 0B 07 00 00"), Rejection::BadCrc);
    row(ReplyKind::AddressChange, kChange, hex("07 06 0B 07"), Rejection::Short, {}, {}, {},
        "no CRC");
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 06 0A 07")), Rejection::OtherRegister);
    row(ReplyKind::AddressChange, kChange, withCrc(hex("07 03 0B 07")), Rejection::OtherFunction);
    row(ReplyKind::AddressChange, kChange, withCrc(hex("09 86 02")), Rejection::Exception);
    row(ReplyKind::AddressChange, kChange, hex("55") + withCrc(hex("07 06 0B 07")),
        Rejection::OtherFunction, {}, {}, {}, "garbage before");

    // The setting write: the request's address, function and register, whatever follows.
    row(ReplyKind::AddressOrWrite, kWrite, hex("01 06 0A 03 00 FF 3A 52"), Rejection::None, {},
        {}, "1", "standard echo");
    row(ReplyKind::AddressOrWrite, kWrite, hex("01 06 0A 03 12 34"), Rejection::None, {}, {},
        "1", "the board's six bytes");
    row(ReplyKind::AddressOrWrite, kWrite, hex("0A A6 01 06 0A 03"), Rejection::OtherAddress, {},
        {}, {}, "a poll reply's tail and an echo");
    row(ReplyKind::AddressOrWrite, kWrite, hex("55 01 06 0A 03 00 FF 3A"), Rejection::OtherAddress,
        {}, {}, {}, "garbage before an echo");
    row(ReplyKind::AddressOrWrite, kWrite, hex("01 06 0A 04 00 FF 8B 93"), Rejection::OtherRegister,
        {}, {}, {}, "an echo for another register");
    row(ReplyKind::AddressOrWrite, kWrite, hex("01 03 0A 03 00 FF"), Rejection::OtherFunction);
    row(ReplyKind::AddressOrWrite, kWrite, withCrc(hex("01 86 02")), Rejection::Exception);
    row(ReplyKind::AddressOrWrite, kWrite, hex("01 06 0A"), Rejection::Short);

    // The address read: one register read from any device address, which is the answer.
    row(ReplyKind::AddressOrWrite, kRead, readReply(5, {5}), Rejection::None, {}, {}, "5");
    row(ReplyKind::AddressOrWrite, kRead, readReply(250, {0}), Rejection::None, {}, {}, "250");
    row(ReplyKind::AddressOrWrite, kRead, readReply(0, {0}), Rejection::BadAddress);
    row(ReplyKind::AddressOrWrite, kRead, readReply(251, {0}), Rejection::BadAddress);
    row(ReplyKind::AddressOrWrite, kRead, readReply(5, {5, 6}), Rejection::BadCount);
    row(ReplyKind::AddressOrWrite, kRead, readReply(5, {5}, 6), Rejection::OtherFunction);
    row(ReplyKind::AddressOrWrite, kRead, withCrc(hex("05 83 02")), Rejection::Exception);
    row(ReplyKind::AddressOrWrite, kRead, hex("05 03 02 00 05 00 00"), Rejection::BadCrc);
    row(ReplyKind::AddressOrWrite, kRead, readReply(5, {5}).left(6), Rejection::Short);
    row(ReplyKind::AddressOrWrite, kRead, hex("0A A6 01 06 0A 03 00"), Rejection::OtherFunction,
        {}, {}, {}, "a poll reply's tail and an echo");
    row(ReplyKind::AddressOrWrite, kRead, hex("01 06 0A 03 00 FF 3A"), Rejection::OtherFunction,
        {}, {}, {}, "a write's echo");
    row(ReplyKind::AddressOrWrite, kRead, hex("FF"), Rejection::Short);
    row(ReplyKind::AddressOrWrite, kRead, QByteArray(), Rejection::Short, {}, {}, {}, "nothing");

    row(ReplyKind::None, kPoll, two, Rejection::NoRequest, {}, {}, {}, "before any request");
}

void TestReplies::decode()
{
    QFETCH(ReplyKind, kind);
    QFETCH(modbus::Frame, request);
    QFETCH(QByteArray, reply);
    QFETCH(Rejection, rejection);
    QFETCH(QStringList, values);
    QFETCH(QString, voltage);
    QFETCH(QString, address);

    const transactions::DecodedReply decoded = decodeReply(kind, reply, request);
    QCOMPARE(decoded.kind, kind);
    QCOMPARE(decoded.rejection, rejection);
    QCOMPARE(decoded.believed(), rejection == Rejection::None);
    QCOMPARE(decoded.values, values);
    QCOMPARE(decoded.voltage, voltage);
    QCOMPARE(decoded.address, address);
    QCOMPARE(decoded.echo.size(), reply.size() * 3);
}

void TestReplies::echoIsEveryByte()
{
    const auto decoded = decodeReply(ReplyKind::Poll, hex("01 83 02 C0 F1"), kPoll);
    QCOMPARE(decoded.echo, QStringLiteral(" 01 83 02 C0 F1"));
    QCOMPARE(decoded.exceptionCode, 2);
}

void TestReplies::rejectionTexts()
{
    QCOMPARE(transactions::rejectionText(Rejection::BadCrc), QStringLiteral("bad CRC"));
    QCOMPARE(transactions::rejectionText(Rejection::Exception, 2), QStringLiteral("exception 2"));
    QCOMPARE(transactions::rejectionText(Rejection::OtherAddress), QStringLiteral("other address"));
    QCOMPARE(transactions::rejectionText(Rejection::Short), QStringLiteral("short"));
    QCOMPARE(transactions::rejectionText(Rejection::OtherRegister),
             QStringLiteral("other register"));
    QCOMPARE(transactions::rejectionText(Rejection::BadCount), QStringLiteral("bad byte count"));
    QCOMPARE(transactions::rejectionText(Rejection::BadAddress), QStringLiteral("bad address"));
}

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
