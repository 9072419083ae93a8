// Thirty seconds of random bytes at the full line rate of 38400 baud while cyclic polling runs
// every 50 ms: the window keeps answering, no message appears, memory stays put, and once the
// line is clean again a poll decodes as usual. The real window and serial control over a
// pseudo-terminal to the board simulator.
#include <QtTest>

#include <QElapsedTimer>

#include "tests/support/simprocess.h"
#include "tests/reliability/boardregisters.h"
#include "tests/reliability/latencyprobe.h"
#include "tests/reliability/residentmemory.h"
#include "tests/support/simlog.h"
#include "tests/support/toolrig.h"
#include "tests/reliability/waitfor.h"

namespace {

constexpr int kFloodSeconds = 30;
constexpr int kWarmUpMs = 5000;
constexpr qint64 kWorstLatencyMs = 1000;
constexpr long kMemoryToleranceKib = 1024;

// Keeps the event loop running for the given time.
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    (void)waitFor([&] { return clock.hasExpired(ms); }, ms + 1000);
}

} // namespace

class TestFlood : public QObject
{
    Q_OBJECT

private slots:
    void floodWhilePolling();
};

void TestFlood::floodWhilePolling()
{
    const BoardRegisterFile registers;
    QVERIFY(registers.isWritten());
    SimProcess sim;
    QVERIFY(sim.start({"--fixed", "--registers", registers.path(), "--baud", "38400", "--flood",
                       QString::number(kFloodSeconds)}));
    SimLog log(sim.logPath());
    ToolRig rig(sim.link());
    QVERIFY(rig.chooseBaud(QStringLiteral("38400")));
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("50")));
    LatencyProbe probe;
    probe.start();
    QVERIFY(rig.click("cmdOneM"));

    // The flood starts with the first request.
    QVERIFY(waitFor([&] {
        log.update();
        return log.count(QStringLiteral("flood")) == 1;
    }));
    runFor(kWarmUpMs);
    const long warm = residentmemory::kib();
    QVERIFY(waitFor([&] {
        log.update();
        return log.count(QStringLiteral("flood-end")) == 1;
    }, (kFloodSeconds + 30) * 1000));
    const long end = residentmemory::kib();
    probe.stop();
    QVERIFY(rig.click("cmdStopOnce"));

    const QJsonObject flood = log.events(QStringLiteral("flood-end")).first();
    const int drowned = int(log.events(QStringLiteral("request")).size());
    const QString polls = rig.window().text(transactions::Control::lblCounter);
    const int events = rig.jobs().transaction.receiveCount();
    qInfo("flood of %lld bytes (%lld dropped by a full terminal); %d polls reached the line, "
          "%s counted, %d receive events",
          qlonglong(flood.value(QLatin1String("bytes")).toDouble()),
          qlonglong(flood.value(QLatin1String("dropped")).toDouble()), drowned,
          qPrintable(polls), events);
    qInfo("event loop, worst latency during the flood: %.1f ms", probe.worstMsExact());
    qInfo("resident memory: %ld KiB after %d s of flood, %ld KiB at its end", warm,
          kWarmUpMs / 1000, end);
    // Noise raises a receive event for every reply's worth of bytes, so the receive counter
    // runs ahead of the poll counter, and the rule that holds a poll back while its reply is
    // due keeps holding cyclic polls back until the poll counter has caught up.
    if (events > polls.toInt()) {
        qInfo("the receive counter is %d ahead of the poll counter: cyclic polling left running "
              "would stay held back for about %d s more",
              events - polls.toInt(), (events - polls.toInt()) * 50 / 1000);
    }

    QVERIFY(sim.running());
    QCOMPARE(rig.messages(), QStringList());
    QVERIFY(probe.worstMs() < kWorstLatencyMs);
    QVERIFY(warm > 0 && end > 0);
    if (residentmemory::kTellsUse)
        QVERIFY2(end - warm <= kMemoryToleranceKib, "resident memory grew by more than 1 MiB");
    else
        qInfo("memory not compared: AddressSanitizer holds on to freed memory");

    // The line is clean again: a new cyclic start polls, and the reply is decoded.
    rig.markValues(QStringLiteral("-"));
    QVERIFY(rig.click("cmdOneM"));
    QVERIFY(waitFor([&] { return rig.values() == BoardRegisters::texts(); }));
    QVERIFY(rig.click("cmdStopOnce"));
    QVERIFY(rig.lampSeen("imgConnected"));
    QCOMPARE(rig.messages(), QStringList());
}

QTEST_MAIN(TestFlood)
#include "tst_flood.moc"
