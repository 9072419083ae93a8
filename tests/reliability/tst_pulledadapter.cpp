// The adapter is pulled out while cyclic polling runs, and plugged in again: the red lamp at once,
// why on standard error and in the lamp's tooltip, one message at the next tick (why below it) and
// no more, nothing sent meanwhile; "打开串口" and "循环" bring polling back. The real window and serial control; the adapter is the board simulator's
// pseudo-terminal, which goes away with the simulator and comes back with a new one at the same
// link.
#include <QtTest>


#include "tests/support/simprocess.h"
#include "tests/reliability/boardregisters.h"
#include "tests/reliability/latencyprobe.h"
#include "tests/support/simlog.h"
#include "tests/support/toolrig.h"
#include "tests/reliability/waitfor.h"
#include "tests/support/diagnostics.h"
#include "tests/support/frames.h"
#include "tests/support/messages.h"

using namespace messages;

namespace {

constexpr int kIntervalMs = 100;
// The technician reads the message for a while; ticks keep coming meanwhile.
constexpr int kReadingMs = 4 * kIntervalMs;
constexpr qint64 kWorstLatencyMs = 1000;

} // namespace

class TestPulledAdapter : public QObject
{
    Q_OBJECT

private slots:
    void pulledAndPluggedIn();
};

void TestPulledAdapter::pulledAndPluggedIn()
{
    const BoardRegisterFile registers;
    QVERIFY(registers.isWritten());
    const QStringList board = BoardRegisters::texts();

    const DiagnosticsCapture diagnostics;
    SimProcess first;
    QVERIFY(first.start({"--fixed", "--registers", registers.path()}));
    const QString link = first.link();
    ToolRig rig(link);
    rig.setReadingTime(kReadingMs);
    LatencyProbe probe;
    probe.start();
    int ticks = 0;
    connect(&rig.jobs().polling.pollTimer(), &transactions::PollTimer::timeout, this, [&] { ++ticks; });

    QVERIFY(rig.type("txtTimerSet", QString::number(kIntervalMs)));
    rig.markValues(QStringLiteral("-"));
    QVERIFY(rig.click("cmdOneM"));
    QVERIFY(waitFor([&] { return rig.values() == board && ticks >= 3; }));

    // Pulled out. What the window shows the moment the control notices, before any tick.
    bool noticed = false;
    bool redAtOnce = false;
    int messagesAtOnce = -1;
    connect(&rig.tool().comm(), &serial::CommControl::portLost, this, [&] {
        noticed = true;
        redAtOnce = rig.lampSeen("imgNotConnected");
        messagesAtOnce = int(rig.messages().size());
    });
    QVERIFY(first.stop());
    QVERIFY(waitFor([&] { return noticed; }));
    QVERIFY(redAtOnce);
    QCOMPARE(messagesAtOnce, 0);
    QVERIFY(!rig.tool().comm().isOpen());
    // Why: the port, its device and that it is gone, on standard error and in the tooltip.
    const QString reason = rig.tool().comm().errorString();
    QVERIFY2(reason.contains(QStringLiteral("COM1")) && reason.contains(link)
                 && reason.contains(QStringLiteral("断开")),
             qPrintable(reason));
    QCOMPARE(diagnostics.lines(), QStringList{QStringLiteral("vr2750k-tool: ") + reason});
    const QStringList tip = rig.control("imgNotConnected")->toolTip().split(u'\n');
    QVERIFY2(tip.size() == 3 || tip.size() == 4, qPrintable(tip.join(u'|')));
    QCOMPARE(tip.at(0), QStringLiteral("数据采集通讯状态指示"));
    QCOMPARE(tip.at(1), QStringLiteral("串口 COM1：设备 %1").arg(link));
    QCOMPARE(tip.at(2), reason);
    if (tip.size() == 4)  // a poll was awaiting its reply when the device went
        QCOMPARE(tip.at(3), QStringLiteral("最近一次轮询失败（等待回复时串口设备断开了）。"));

    // The next tick shows the closed port once; the ticks while the box is open, and those after
    // it, neither show another nor count a poll.
    QVERIFY(waitFor([&] { return !rig.messages().isEmpty(); }));
    const int ticksAtMessage = ticks;
    const QString polls = rig.window().text(transactions::Control::lblCounter);
    QVERIFY(waitFor([&] { return ticks >= ticksAtMessage + 8; }));
    QCOMPARE(rig.messages(), QStringList{kPortClosed});
    QCOMPARE(rig.informativeTexts(), QStringList{reason});
    QCOMPARE(rig.mostOpenMessages(), 1);
    QCOMPARE(rig.window().text(transactions::Control::lblCounter), polls);
    QVERIFY(rig.jobs().polling.pollTimer().isActive());
    QVERIFY(!rig.jobs().polling.isEnabled());
    QVERIFY(rig.lampSeen("imgNotConnected"));

    // Plugged in again: a new board at the same link. Until "打开串口" the port stays closed;
    // after it, the ticks still send nothing until "循环".
    SimProcess second;
    QVERIFY(second.start({"--fixed", "--registers", registers.path()}, link));
    SimLog log(second.logPath());
    const int ticksBack = ticks;
    QVERIFY(waitFor([&] { return ticks >= ticksBack + 3; }));
    QVERIFY(!rig.tool().comm().isOpen());

    QVERIFY(rig.click("cmdCom"));
    QVERIFY(rig.tool().comm().isOpen());
    QVERIFY(rig.lampSeen("imgConnected"));
    // The port's state without a reason; the last poll's failure stays until a poll is answered.
    const QStringList opened = rig.control("imgConnected")->toolTip().split(u'\n');
    QCOMPARE(opened.mid(0, 2), tip.mid(0, 2));
    QVERIFY(!opened.contains(reason));
    const int ticksOpen = ticks;
    QVERIFY(waitFor([&] { return ticks >= ticksOpen + 3; }));
    log.update();
    QCOMPARE(log.requests(), QStringList());
    QCOMPARE(rig.messages(), QStringList{kPortClosed});

    rig.markValues(QStringLiteral("-"));
    QVERIFY(rig.click("cmdOneM"));
    QVERIFY(waitFor([&] {
        log.update();
        return log.requests().size() >= 3 && rig.values() == board;
    }));
    QVERIFY(rig.click("cmdStopOnce"));
    QCOMPARE(log.requests().first(), kPollText);
    QCOMPARE(rig.messages(), QStringList{kPortClosed});

    probe.stop();
    qInfo("event loop, worst latency: %.1f ms", probe.worstMsExact());
    QVERIFY(probe.worstMs() < kWorstLatencyMs);
}

QTEST_MAIN(TestPulledAdapter)
#include "tst_pulledadapter.moc"
