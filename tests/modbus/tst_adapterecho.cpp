/*
 * Runs modbus::splitEcho over a table of received bytes to see whether a leading copy of the
 * request is dropped, awaited, reported or left alone. split_data() fills the rows, and split()
 * runs once for each, rebuilding the request as a frame and comparing kind, echo length and
 * needsMore(). The expected flag divides the table: with it set, an exact copy is removed, and
 * without it a copy is at most reported. The last slot holds the byte count that goes with that
 * flag.
 */
#include <QTest>

#include "modbus/adapterecho.h"
#include "modbus/frame.h"
#include "tests/support/frames.h"

using modbus::Asked;
using modbus::EchoSplit;

namespace {

// The request starts 01 03 00 and its reply 01 03 02, so the third byte is the first that tells
// them apart.
const modbus::Frame kProbe = modbus::pollRequest(1, modbus::kReadHoldingRegisters, 10, 1);
const modbus::Frame kAddressRead = modbus::addressReadRequest();
const modbus::Frame kWrite = modbus::settingWriteRequest(1, 0, 0xFF84);

// A read reply of one register holding `word`.
QByteArray oneRegister(std::uint8_t address, std::uint16_t word)
{
    return readReply(address, {word});
}

} // namespace

// The echo of an adapter that hears itself, told from the reply in one place for both programs.
class TestAdapterEcho : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void echoAddsTheRequestsLength();
};

void TestAdapterEcho::split_data()
{
    // The enums travel as int, so they need no meta-type of their own; split() casts them back.
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("echo");

    const QByteArray poll = kPoll;
    const QByteArray write = bytesOf(kWrite);
    const QByteArray probe = bytesOf(kProbe);
    const QByteArray reply = oneRegister(1, 2390);
    const auto row = [](const char *name, Asked asked, const QByteArray &request, bool expected,
                        const QByteArray &bytes, EchoSplit::Kind kind, int echo) {
        // The values must be streamed in the order and with the exact types of the columns above,
        // hence the int casts.
        QTest::newRow(name) << int(asked) << request << expected << bytes << int(kind) << echo;
    };

    // Expected: the request's bytes come first and are dropped when they come back exactly.
    row("expected: echo and reply", Asked::Read, poll, true, poll + reply, EchoSplit::Dropped, 8);
    row("expected: the echo alone", Asked::Read, poll, true, poll, EchoSplit::Dropped, 8);
    // The four bytes agree with the request so far, so more are awaited and nothing is dropped
    // yet.
    row("expected: half the echo", Asked::Read, poll, true, poll.left(4), EchoSplit::Partial, 0);
    row("expected: nothing yet", Asked::Read, poll, true, QByteArray(), EchoSplit::Partial, 0);
    // Echo and answer are the same eight bytes; only the first copy goes, and the second is left
    // as the answer.
    row("expected: write echo and answer", Asked::SettingWrite, write, true, write + write,
        EchoSplit::Dropped, 8);
    row("expected: write echo alone", Asked::SettingWrite, write, true, write,
        EchoSplit::Dropped, 8);
    // The last byte C0 becomes C1: one differing byte in eight is enough to make it no echo.
    row("expected: echo with a bad byte", Asked::Read, poll, true,
        poll.left(7) + char(poll.at(7) ^ 1) + reply, EchoSplit::None, 0);
    row("expected: a reply without echo", Asked::VoltageRead, probe, true, reply,
        EchoSplit::None, 0);
    row("expected: address read echo", Asked::AddressRead, bytesOf(kAddressRead), true,
        bytesOf(kAddressRead) + oneRegister(9, 9), EchoSplit::Dropped, 8);
    row("nothing asked", Asked::Nothing, poll, true, poll, EchoSplit::None, 0);

    // Not expected: a read's bytes that begin with its request are the echo; three tell it.
    row("found: poll echo and reply", Asked::Read, poll, false, poll + reply.left(4),
        EchoSplit::Unexpected, 0);
    // Seven bytes are as long as a one-register reply, so length alone cannot tell this cut echo
    // from an answer.
    row("found: 7 bytes of a probe's echo", Asked::VoltageRead, probe, false, probe.left(7),
        EchoSplit::Unexpected, 0);
    row("found: address read's 3 bytes", Asked::AddressRead, bytesOf(kAddressRead), false,
        bytesOf(kAddressRead).left(3), EchoSplit::Unexpected, 0);
    // 01 03 opens both the request and a good reply, so two bytes prove nothing.
    row("not found: 2 bytes", Asked::Read, poll, false, poll.left(2), EchoSplit::None, 0);
    row("not found: the reply", Asked::VoltageRead, probe, false, reply, EchoSplit::None, 0);
    row("not found: an exception", Asked::Read, poll, false,
        withCrc(QByteArray::fromHex("018302")), EchoSplit::None, 0);
    // A write's answer is its request's bytes: taken as the answer.
    row("write echo not expected", Asked::SettingWrite, write, false, write, EchoSplit::None, 0);
    row("address change not expected", Asked::AddressChange,
        bytesOf(modbus::addressChangeRequest(1, 7)), false,
        bytesOf(modbus::addressChangeRequest(1, 7)), EchoSplit::None, 0);
}

void TestAdapterEcho::split()
{
    QFETCH(int, asked);
    QFETCH(QByteArray, request);
    QFETCH(bool, expected);
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, echo);

    // Each row's request is a whole eight-byte frame, which the copy fills exactly.
    modbus::Frame frame{};
    std::copy(request.begin(), request.end(), frame.begin());
    const EchoSplit split =
        modbus::splitEcho(Asked(asked), frame, expected,
                          reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                          std::size_t(bytes.size()));
    QCOMPARE(int(split.kind), kind);
    QCOMPARE(int(split.echo), echo);
    QCOMPARE(split.needsMore(), kind == EchoSplit::Partial);
}

void TestAdapterEcho::echoAddsTheRequestsLength()
{
    QCOMPARE(modbus::echoBytes(true), 8);
    QCOMPARE(modbus::echoBytes(false), 0);
}

QTEST_MAIN(TestAdapterEcho)
#include "tst_adapterecho.moc"
