// The one master on its own: one request on the half-duplex line at a time, the frame gap, a
// reply's time and the guard after it, late replies taken by their own request, trailing and
// stray bytes, retries, an echoing adapter declared, found and found wrong, and the receive
// threshold it asks of the port. A port that records what it is given, on a clock the test moves.
#include <QtTest>

#include <chrono>
#include <optional>
#include <vector>

#include "master/master.h"
#include "tests/support/frames.h"

using namespace std::chrono_literals;
using master::Master;
using master::Outcome;
using master::Received;
using modbus::Asked;
using modbus::Reason;

namespace {

struct FakePort final : master::Port {
    std::vector<QByteArray> written;
    std::vector<std::size_t> expected;  // every threshold asked, in order
    bool refuse = false;

    bool write(const std::uint8_t *bytes, std::size_t n) override
    {
        if (refuse)
            return false;
        written.push_back(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(n)));
        return true;
    }
    void expectBytes(std::size_t bytes) override { expected.push_back(bytes); }
};

struct Recorder final : master::Observer {
    QStringList events;  // "sent HEX", "received KIND HEX REASON [late]", "no reply", "echo on|off"

    void requestSent(const master::Request &request, bool written, master::Time) override
    {
        events.append(QStringLiteral("sent ") + hexText(bytesOf(request.frame))
                      + (written ? QString() : QStringLiteral(" refused")));
    }
    void received(const Received &r) override
    {
        static const char *const kinds[] = {"reply", "late reply", "trailing", "stray"};
        QString line = QStringLiteral("received %1 %2")
                           .arg(QLatin1String(kinds[r.kind]),
                                hexText(QByteArray(reinterpret_cast<const char *>(r.bytes),
                                                   qsizetype(r.length))));
        if (r.kind == Received::Reply || r.kind == Received::LateReply)
            line += u' ' + QString::fromLatin1(modbus::sessionWord(r.verdict.reason).data());
        if (r.late)
            line += QStringLiteral(" late");
        events.append(line);
    }
    void noReply(const master::Request &, master::Time) override { events.append("no reply"); }
    void echoChanged(bool echoes, master::Time) override
    {
        events.append(echoes ? QStringLiteral("echo on") : QStringLiteral("echo off"));
    }
};

const QByteArray kWrite = withCrc(hex("01 06 0A 03 00 05"));

QByteArray pollReply()
{
    return pollReplyHolding(0x0101);
}

// When the poll's reply is due at 9600 baud, from its write: the poll and its reply on the line
// (10 bits a byte), the board's 30 ms turnaround, 16 ms of an adapter's latency and a 20 ms
// margin; 130 ms for 24 registers. The line is then quiet for the guard, 5 ms, before anything
// else goes out.
constexpr master::Duration kPollDue =
    master::Duration((8 + kPollReplyBytes) * 10 * 1000000LL / 9600) + 66ms;
constexpr int kPollDueMs = int(kPollDue.count() / 1000);

// The master at 9600 baud, its clock standing still until the test moves it.
struct Rig {
    FakePort port;
    Recorder recorder;
    Master line;
    master::Time now{std::chrono::hours(1)};
    std::vector<Outcome> outcomes;  // of every request, in the order they were settled

    explicit Rig(modbus::Strictness strictness = modbus::Strictness::BoardForm)
        : line(port, strictness)
    {
        line.setObserver(&recorder);
    }

    bool submit(const QByteArray &frame, Asked asked, int retries = 0, bool replaceable = false,
                bool askAgain = false)
    {
        master::Request request;
        request.frame = frameOf(frame);
        request.asked = asked;
        request.retries = retries;
        request.replaceable = replaceable;
        request.askAgainOnEcho = askAgain;
        return line.submit(request, [this](const Outcome &o) { outcomes.push_back(o); }, now);
    }
    // The clock moves on, and the master is woken at each moment it asked for on the way.
    void wait(master::Duration time)
    {
        const master::Time until = now + time;
        for (std::optional<master::Time> wake = line.nextWake(); wake && *wake <= until;
             wake = line.nextWake()) {
            now = std::max(now, *wake);
            line.advance(now);
        }
        now = until;
        line.advance(now);
    }
    // Bytes arrive one after the other as the line carries them at 9600 baud.
    void hear(const QByteArray &bytes)
    {
        for (char byte : bytes) {
            wait(1042us);
            const auto b = std::uint8_t(byte);
            line.received(&b, 1, now);
        }
    }
    // Bytes arrive all at once.
    void hearAtOnce(const QByteArray &bytes)
    {
        line.received(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      std::size_t(bytes.size()), now);
    }
};

} // namespace

class TestMaster : public QObject
{
    Q_OBJECT

private slots:
    void replyAnsweredAndTheLineStates();
    void oneRequestAtATime();
    void noReplyAtItsTimeAndTheGuard();
    void replyBegunByItsTimeIsWaitedFor_data();
    void replyBegunByItsTimeIsWaitedFor();
    void lateReplyTakenByItsOwnRequest();
    void bytesNotBelievedShownWhole();
    void trailingAndStrayBytes();
    void retriesUntilBelieved();
    void noiseHoldsTheLineOnlyForAReplysTime();
    void writeAnswerOfSixBytesWaitsForQuiet();
    void exceptionCutShortInTheBoardsForm();
    void echoDeclaredFoundAndFoundWrong();
    void echoFoundAsksAgainWhenAsked();
    void pollsReplaceWaitingPolls();
    void fullRefusedAndGivenUp();
    void thresholdAskedOfThePort();
};

void TestMaster::replyAnsweredAndTheLineStates()
{
    Rig rig;
    QCOMPARE(rig.line.state(rig.now), Master::State::Idle);
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QCOMPARE(rig.port.written, std::vector<QByteArray>{kPoll});
    QCOMPARE(rig.line.state(rig.now), Master::State::Sending);
    rig.wait(9ms);  // eight characters at 9600 baud
    QCOMPARE(rig.line.state(rig.now), Master::State::AwaitingReply);
    rig.wait(3ms);
    rig.hear(pollReply());
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    const Outcome &o = rig.outcomes.front();
    QCOMPARE(o.kind, Outcome::Answered);
    const QByteArray reply = pollReply();
    QCOMPARE(o.reply, std::vector<std::uint8_t>(reply.begin(), reply.end()));
    QVERIFY(!o.late);
    QCOMPARE(o.attempts, 1);
    const auto lineTime = 12ms + kPollReplyBytes * 1042us;  // the wait, then the reply's bytes
    QVERIFY(o.response > lineTime - 1ms && o.response < lineTime + 2ms);
    QCOMPARE(rig.line.state(rig.now), Master::State::KeepingGap);
    rig.wait(3700us);  // 3.5 characters
    QCOMPARE(rig.line.state(rig.now), Master::State::Idle);
    QCOMPARE(rig.recorder.events,
             (QStringList{"sent " + kPollText, "received reply " + hexText(pollReply()) + " ok"}));
}

// A write pressed while a poll's reply is due goes out after that reply and 3.5 characters of
// quiet, not sooner.
void TestMaster::oneRequestAtATime()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    QCOMPARE(rig.port.written.size(), std::size_t(1));
    QCOMPARE(rig.line.waitingCount(), 1);
    rig.wait(12ms);
    rig.hear(pollReply());
    rig.wait(3600us);
    QCOMPARE(rig.port.written.size(), std::size_t(1));
    rig.wait(200us);
    QCOMPARE(rig.port.written, (std::vector<QByteArray>{kPoll, kWrite}));
}

void TestMaster::noReplyAtItsTimeAndTheGuard()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    rig.wait(kPollDue + 4ms);
    QVERIFY(rig.outcomes.empty());
    rig.wait(1500us);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::NoReply);
    QCOMPARE(rig.port.written, (std::vector<QByteArray>{kPoll, kWrite}));
    QCOMPARE(rig.recorder.events.at(1), QStringLiteral("no reply"));
}

void TestMaster::replyBegunByItsTimeIsWaitedFor_data()
{
    QTest::addColumn<int>("startMs");  // the reply's first byte, after the poll's write
    QTest::addColumn<bool>("taken");
    QTest::newRow("ending past its time") << 100 << true;  // 100 + 55 ms, due at 130
    QTest::newRow("beginning within the guard") << kPollDueMs + 4 << true;
    QTest::newRow("beginning after the guard") << kPollDueMs + 11 << false;
}

// A reply whose bytes come by the time the line has been quiet for the guard past its time is
// waited for to its end and taken, late; one after that finds its request given up.
void TestMaster::replyBegunByItsTimeIsWaitedFor()
{
    QFETCH(int, startMs);
    QFETCH(bool, taken);
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    rig.wait(std::chrono::milliseconds(startMs) - 1042us);
    rig.hear(pollReply());
    rig.wait(10ms);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, taken ? Outcome::Answered : Outcome::NoReply);
    QCOMPARE(rig.outcomes.front().late, taken);
    if (!taken)
        QCOMPARE(rig.recorder.events.last(),
                 "received late reply " + hexText(pollReply()) + " ok late");
}

// A poll's reply that comes after the poll was given up, while a write awaits its answer, is the
// poll's: not the write's answer, in pieces or whole. The write's own answer is then taken.
void TestMaster::lateReplyTakenByItsOwnRequest()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    rig.wait(kPollDue + 6ms);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));  // the poll: no reply
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    QCOMPARE(rig.port.written.size(), std::size_t(2));
    rig.wait(2ms);
    rig.hear(pollReply());
    QCOMPARE(rig.outcomes.size(), std::size_t(1));  // the write still awaits its answer
    QCOMPARE(rig.recorder.events.last(),
             "received late reply " + hexText(pollReply()) + " ok late");
    rig.wait(2ms);
    rig.hear(kWrite);
    QCOMPARE(rig.outcomes.size(), std::size_t(2));
    QCOMPARE(rig.outcomes.back().kind, Outcome::Answered);
}

// Bytes that make no reply are judged once the line falls quiet, all of them shown; the next
// request waits for that quiet.
void TestMaster::bytesNotBelievedShownWhole()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    rig.wait(12ms);
    const QByteArray noise = hex("01 07 FF 00 12 34 56");
    rig.hear(noise);
    QVERIFY(rig.outcomes.empty());
    rig.wait(3700us);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::Rejected);
    QCOMPARE(rig.outcomes.front().verdict.reason, Reason::OtherFunction);
    QCOMPARE(rig.recorder.events.at(1), "received reply " + hexText(noise) + " other function");
    rig.wait(100us);
    QCOMPARE(rig.port.written.size(), std::size_t(2));
}

void TestMaster::trailingAndStrayBytes()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    rig.wait(12ms);
    rig.hear(pollReply() + hex("AA BB"));
    QCOMPARE(rig.outcomes.front().kind, Outcome::Answered);
    QCOMPARE(rig.port.written.size(), std::size_t(1));  // the line is not quiet yet
    rig.wait(4ms);
    QCOMPARE(rig.recorder.events.at(2), QStringLiteral("received trailing AA BB"));
    QCOMPARE(rig.port.written.size(), std::size_t(2));
    rig.wait(2ms);
    rig.hear(kWrite);
    rig.wait(10ms);
    rig.hearAtOnce(hex("55 66"));
    rig.wait(4ms);
    QCOMPARE(rig.recorder.events.last(), QStringLiteral("received stray 55 66"));
}

void TestMaster::retriesUntilBelieved()
{
    Rig rig(modbus::Strictness::WholeFrame);
    QVERIFY(rig.submit(kPoll, Asked::Read, 2));
    rig.wait(kPollDue + 6ms);  // no reply
    QCOMPARE(rig.port.written.size(), std::size_t(2));
    rig.wait(12ms);
    QByteArray corrupted = pollReply();
    corrupted[10] = char(corrupted[10] ^ 1);
    rig.hear(corrupted);
    rig.wait(4ms);  // bad CRC, judged once quiet
    QCOMPARE(rig.port.written.size(), std::size_t(3));
    rig.wait(12ms);
    rig.hear(pollReply());
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::Answered);
    QCOMPARE(rig.outcomes.front().attempts, 3);
}

// A line that never falls quiet (noise) holds a waiting request back for its reply's time at most:
// then it goes out all the same, the noise before it taken as stray.
void TestMaster::noiseHoldsTheLineOnlyForAReplysTime()
{
    Rig rig(modbus::Strictness::WholeFrame);
    rig.hearAtOnce(hex("55"));
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QCOMPARE(rig.port.written.size(), std::size_t(0));
    for (int i = 0; i < kPollDueMs - 1; ++i) {  // a byte every millisecond
        rig.wait(1ms);
        rig.hearAtOnce(hex("55"));
    }
    QCOMPARE(rig.port.written.size(), std::size_t(0));
    for (int i = 0; i < 4; ++i) {
        rig.wait(1ms);
        rig.hearAtOnce(hex("55"));
    }
    QCOMPARE(rig.port.written.size(), std::size_t(1));  // after 130 ms, its reply's time
    QVERIFY(rig.recorder.events.at(0).startsWith(u"received stray 55 55"));
}

// A write's six-byte answer may be the start of the eight-byte one: taken once the line has been
// quiet for the frame gap.
void TestMaster::writeAnswerOfSixBytesWaitsForQuiet()
{
    Rig rig(modbus::Strictness::WholeFrame);
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    rig.wait(12ms);
    const QByteArray shortAnswer = withCrc(hex("01 06 0A 03"));
    rig.hear(shortAnswer);
    QVERIFY(rig.outcomes.empty());
    rig.wait(3700us);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::Answered);
    QCOMPARE(rig.outcomes.front().reply.size(), std::size_t(6));

    rig.wait(10ms);
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    rig.wait(12ms);
    rig.hear(kWrite);
    QCOMPARE(rig.outcomes.size(), std::size_t(2));  // at once: eight bytes cannot grow
}

void TestMaster::exceptionCutShortInTheBoardsForm()
{
    for (const auto strictness : {modbus::Strictness::BoardForm, modbus::Strictness::WholeFrame}) {
        Rig rig(strictness);
        QVERIFY(rig.submit(kPoll, Asked::Read));
        rig.wait(12ms);
        rig.hear(hex("01 83"));
        rig.wait(200ms);
        QCOMPARE(rig.outcomes.size(), std::size_t(1));
        const bool board = strictness == modbus::Strictness::BoardForm;
        QCOMPARE(rig.outcomes.front().verdict.reason, board ? Reason::Exception : Reason::Short);
        if (board)
            QCOMPARE(rig.outcomes.front().verdict.code, -1);
    }
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    rig.wait(12ms);
    rig.hear(withCrc(hex("01 83 02")));
    QCOMPARE(rig.outcomes.size(), std::size_t(1));  // whole: at once
    QCOMPARE(rig.outcomes.front().verdict.code, 2);
    QVERIFY(rig.outcomes.front().answered());
}

// Declared to echo: the echo is dropped. Declared on a line that does not echo: a write's answer
// is taken for the echo and the write is not sent again; reads are believed all the same, and
// after two of them the line counts as not echoing, said once.
void TestMaster::echoDeclaredFoundAndFoundWrong()
{
    {
        Rig rig(modbus::Strictness::WholeFrame);
        rig.line.declareEcho(true);
        QVERIFY(rig.submit(kWrite, Asked::SettingWrite, 2));
        rig.wait(1ms);
        rig.hear(kWrite + kWrite);
        QCOMPARE(rig.outcomes.size(), std::size_t(1));
        QCOMPARE(rig.outcomes.front().kind, Outcome::Answered);
    }
    Rig rig(modbus::Strictness::WholeFrame);
    rig.line.declareEcho(true);
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite, 2));
    rig.wait(12ms);
    rig.hear(kWrite);  // the board's answer, no echo
    rig.wait(200ms);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::NoReply);
    QVERIFY(rig.outcomes.front().echoOnly);
    QCOMPARE(rig.port.written.size(), std::size_t(1));  // not sent again
    for (int i = 0; i < 2; ++i) {
        QVERIFY(rig.submit(kPoll, Asked::Read));
        rig.wait(12ms);
        rig.hear(pollReply());
        rig.wait(5ms);
        QCOMPARE(rig.outcomes.back().kind, Outcome::Answered);
        QCOMPARE(rig.line.echoes(), i == 0);
    }
    QCOMPARE(rig.recorder.events.filter(QStringLiteral("echo ")), QStringList{"echo off"});

    // Found: a read's bytes begin with the request. Said at once, and once; the read is settled
    // as the echo when no more of its reply can come.
    const std::size_t settled = rig.outcomes.size();
    QVERIFY(rig.submit(kPoll, Asked::Read));
    rig.wait(1ms);
    rig.hear(kPoll + pollReply());
    QVERIFY(rig.line.echoes());
    QCOMPARE(rig.recorder.events.filter(QStringLiteral("echo ")),
             (QStringList{"echo off", "echo on"}));
    rig.wait(kPollDue);
    QCOMPARE(rig.outcomes.size(), settled + 1);
    QCOMPARE(rig.outcomes.back().verdict.reason, Reason::Echo);
}

// With askAgainOnEcho the read that finds the echo goes out again, not counted, once no reply to
// its first sending can still come: the reply after the echo may pause on its way, for longer
// than the frame gap and the guard, and its rest must not meet the request sent again.
void TestMaster::echoFoundAsksAgainWhenAsked()
{
    Rig rig(modbus::Strictness::WholeFrame);
    QVERIFY(rig.submit(kPoll, Asked::Read, 0, false, true));
    rig.wait(1ms);
    const QByteArray reply = pollReply();
    rig.hear(kPoll + reply.left(40));
    rig.wait(20ms);
    QCOMPARE(rig.port.written.size(), std::size_t(1));
    rig.hear(reply.mid(40));
    rig.wait(kPollDue - 1ms - 20ms - (8 + kPollReplyBytes) * 1042us);  // to the first sending's time
    QCOMPARE(rig.port.written.size(), std::size_t(1));
    rig.wait(6ms);  // and the guard
    QCOMPARE(rig.port.written.size(), std::size_t(2));
    QCOMPARE(rig.recorder.events.filter(QStringLiteral("received reply")),
             QStringList{"received reply " + hexText(kPoll + reply) + " echo"});
    rig.wait(1ms);
    rig.hear(kPoll + reply);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::Answered);
    QCOMPARE(rig.outcomes.front().attempts, 2);
}

void TestMaster::pollsReplaceWaitingPolls()
{
    Rig rig;
    QVERIFY(rig.submit(kWrite, Asked::SettingWrite));
    QVERIFY(rig.submit(kPoll, Asked::Read, 0, true));
    QVERIFY(rig.submit(kPoll, Asked::Read, 0, true));
    QCOMPARE(rig.line.waitingCount(), 1);
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(rig.outcomes.front().kind, Outcome::GivenUp);
    QCOMPARE(rig.outcomes.front().why, master::GiveUp::Replaced);
    QVERIFY(!rig.outcomes.front().sent);
}

void TestMaster::fullRefusedAndGivenUp()
{
    FakePort port;
    Master line(port, modbus::Strictness::BoardForm, 2);
    const master::Time now{std::chrono::hours(1)};
    std::vector<Outcome> outcomes;
    const auto done = [&outcomes](const Outcome &o) { outcomes.push_back(o); };
    master::Request request{frameOf(kPoll), Asked::Read};
    QVERIFY(line.submit(request, done, now));
    QVERIFY(line.submit(request, done, now));
    QVERIFY(line.submit(request, done, now));
    QVERIFY(!line.submit(request, done, now));
    line.dropWaiting(master::GiveUp::Stopped);
    QCOMPARE(outcomes.size(), std::size_t(2));
    QVERIFY(line.awaiting());
    line.abandon(master::GiveUp::PortClosed);
    QCOMPARE(outcomes.size(), std::size_t(3));
    QCOMPARE(outcomes.back().why, master::GiveUp::PortClosed);
    QVERIFY(outcomes.back().sent);
    QVERIFY(!outcomes.front().sent);

    port.refuse = true;
    QVERIFY(line.submit(request, done, now));
    QCOMPARE(outcomes.back().kind, Outcome::WriteFailed);
}

// The port is asked to hold back what cannot be judged yet: the shortest whole reply, then what
// is still missing, then, once the reply is taken or past its time, every byte.
void TestMaster::thresholdAskedOfThePort()
{
    Rig rig;
    QVERIFY(rig.submit(kPoll, Asked::Read));
    QCOMPARE(rig.port.expected, std::vector<std::size_t>{5});
    rig.wait(12ms);
    rig.hearAtOnce(pollReply().left(10));
    QCOMPARE(rig.port.expected.back(), std::size_t(kPollReplyBytes - 10));
    rig.hearAtOnce(pollReply().mid(10));
    QCOMPARE(rig.port.expected.back(), std::size_t(1));

    QVERIFY(rig.submit(kPoll, Asked::Read));
    rig.wait(12ms);
    rig.hearAtOnce(pollReply().left(10));
    QCOMPARE(rig.port.expected.back(), std::size_t(kPollReplyBytes - 10));
    rig.wait(200ms);
    QCOMPARE(rig.port.expected.back(), std::size_t(1));
    const std::size_t rest = kPollReplyBytes - 10;
    QCOMPARE(rig.port.expected, (std::vector<std::size_t>{5, rest, 1, 5, rest, 1}));
}

QTEST_GUILESS_MAIN(TestMaster)
#include "tst_master.moc"
