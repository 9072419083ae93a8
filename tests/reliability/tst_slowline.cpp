// A line whose far end stops reading for a while is slow, not gone: the board simulator is stopped
// (SIGSTOP) for a few seconds while "单次" is pressed again and again, far more often than the
// terminal holds requests, then continued. The port stays open throughout, no message comes, the
// lamp never turns red, and the next poll is answered. The real window and serial control.
#include <QtTest>

#include <QElapsedTimer>

#include <csignal>
#include <sys/types.h>

#include "serial/serialcontrol.h"
#include "tests/reliability/boardregisters.h"
#include "tests/support/toolrig.h"
#include "tests/reliability/waitfor.h"
#include "tests/support/diagnostics.h"
#include "tests/support/simprocess.h"

namespace {

constexpr int kStoppedMs = 3000;
// Single polls pressed while the simulator is stopped: 8 bytes each, several times what a
// terminal holds and what the control keeps waiting.
constexpr int kPresses = 12000;
constexpr int kQuietMs = 300;

// Continues a stopped process whatever happens to the test.
class Continuing
{
public:
    explicit Continuing(qint64 pid) : m_pid(pid) {}
    ~Continuing() { resume(); }
    Continuing(const Continuing &) = delete;
    Continuing &operator=(const Continuing &) = delete;
    void resume()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGCONT);
        m_pid = 0;
    }

private:
    qint64 m_pid;
};

} // namespace

class TestSlowLine : public QObject
{
    Q_OBJECT

private slots:
    void stoppedPeerKeepsThePort();
};

void TestSlowLine::stoppedPeerKeepsThePort()
{
    const BoardRegisterFile registers;
    QVERIFY(registers.isWritten());
    const QStringList board = BoardRegisters::texts();

    const DiagnosticsCapture diagnostics;
    SimProcess sim;
    QVERIFY(sim.start({"--fixed", "--registers", registers.path()}));
    ToolRig rig(sim.link());
    QVERIFY(rig.tool().comm().isOpen());
    int lost = 0;
    connect(&rig.tool().comm(), &serial::CommControl::portLost, this, [&] { ++lost; });

    rig.markValues(QStringLiteral("-"));
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(waitFor([&] { return rig.values() == board; }));

    const qsizetype heardBefore = sim.events(QStringLiteral("request")).size();
    // Stopped: nothing reads the terminal any more.
    QVERIFY(::kill(pid_t(sim.pid()), SIGSTOP) == 0);
    Continuing continuing(sim.pid());
    QElapsedTimer stopped;
    stopped.start();
    bool everRed = false;
    for (int i = 0; i < kPresses; ++i) {
        QVERIFY(rig.click("comDoOnce"));
        QCoreApplication::processEvents();
        everRed = everRed || rig.lampSeen("imgNotConnected");
        if (!rig.tool().comm().isOpen())
            QFAIL(qPrintable(QStringLiteral("port closed after %1 presses: %2")
                                 .arg(i + 1)
                                 .arg(rig.tool().comm().errorString())));
    }
    QVERIFY(waitFor([&] { return stopped.elapsed() >= kStoppedMs; }, kStoppedMs + 1000));
    QVERIFY(rig.tool().comm().isOpen());
    QCOMPARE(lost, 0);
    QVERIFY(!everRed);
    QCOMPARE(rig.messages(), QStringList());

    // Continued: it works through what waited, then the next poll is answered.
    continuing.resume();
    const int heard = int(sim.events(QStringLiteral("request")).size());
    QVERIFY(waitFor([&] { return sim.events(QStringLiteral("request")).size() > heard; }));
    // Quiet again: nothing new in its log for a while.
    qsizetype seen = -1;
    QElapsedTimer quiet;
    QVERIFY(waitFor(
        [&] {
            const qsizetype now = sim.events().size();
            if (now != seen) {
                seen = now;
                quiet.start();
            }
            return quiet.elapsed() >= kQuietMs;
        },
        20000));
    QVERIFY(rig.tool().comm().isOpen());
    const qsizetype waited = sim.events(QStringLiteral("request")).size() - heardBefore;
    qInfo("%d presses while stopped; %lld requests reached the simulator after it continued",
          kPresses, qlonglong(waited));
    // Some were refused for want of room (the session log says "write failed" for them).
    QVERIFY(waited > 0 && waited < kPresses);
    rig.markValues(QStringLiteral("-"));
    // The skip rule may hold back a press after the replies to what waited: pressed again then.
    bool answered = false;
    for (int press = 0; press < 3 && !answered; ++press) {
        QVERIFY(rig.click("comDoOnce"));
        answered = waitFor([&] { return rig.values() == board; }, 1000);
    }
    QVERIFY(answered);
    QVERIFY(rig.tool().comm().isOpen());
    QCOMPARE(lost, 0);
    QCOMPARE(rig.messages(), QStringList());
    QCOMPARE(diagnostics.lines(), QStringList());
}

QTEST_MAIN(TestSlowLine)
#include "tst_slowline.moc"
