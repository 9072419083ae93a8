// A noisy line: every way a reply can go wrong, one at a time and all in turn while cyclic
// polling runs. The program keeps running, the window keeps answering, a reply that cannot be
// believed changes no box, and the next good reply is decoded as usual. The real window and serial
// control over a pseudo-terminal to the board simulator, which lays the faults on its replies.
#include <QtTest>

#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include "tests/support/simprocess.h"
#include "tests/reliability/boardregisters.h"
#include "tests/reliability/latencyprobe.h"
#include "tests/reliability/residentmemory.h"
#include "tests/support/frames.h"
#include "tests/support/simlog.h"
#include "tests/support/toolrig.h"
#include "tests/reliability/waitfor.h"

namespace {

const QString kMark = QStringLiteral("-");
constexpr qint64 kWorstLatencyMs = 1000;  // the window must never be frozen for longer
constexpr long kMemoryToleranceKib = 1024;

QString field(const QJsonObject &line, const char *name)
{
    return line.value(QLatin1String(name)).toString();
}

// The simulator's record of one request: what it was, and the fault laid on its reply.
struct Exchange {
    QString request;
    QString fault;
    int replyBytes = -1;  // -1 while no reply has gone out (or none will)
};

std::optional<Exchange> exchange(const SimLog &log, int n)
{
    const QList<QJsonObject> requests = log.events(QStringLiteral("request"));
    if (n >= requests.size())
        return std::nullopt;
    const QJsonObject &request = requests.at(n);
    Exchange e{field(request, "hex"), field(request, "fault")};
    const double seq = request.value(QLatin1String("seq")).toDouble();
    for (const QJsonObject &reply : log.events(QStringLiteral("reply"))) {
        if (reply.value(QLatin1String("re")).toDouble() == seq)
            e.replyBytes = int(field(reply, "hex").size() + 1) / 3;
    }
    return e;
}

// Whether every request has had its reply sent to the end, or will have none.
bool lineQuiet(const SimLog &log)
{
    const int n = log.count(QStringLiteral("request"));
    for (int i = 0; i < n; ++i) {
        const std::optional<Exchange> e = exchange(log, i);
        if (!e->fault.isEmpty() && e->fault != QLatin1String("no-reply") && e->replyBytes < 0)
            return false;
    }
    return true;
}

int recvCount(ToolRig &rig)
{
    return rig.jobs().transaction.receiveCount();
}

} // namespace

class TestBadLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void oneBadReply_data();
    void oneBadReply();
    void everyFaultWhilePolling();

private:
    QTemporaryDir m_dir;
    QString m_registers;
};

void TestBadLines::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_registers = m_dir.filePath(QStringLiteral("registers"));
    QVERIFY(BoardRegisters::write(m_registers));
}

void TestBadLines::oneBadReply_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("decoded");  // the faulted reply fills the value boxes
    QTest::addColumn<int>("events");    // receive events it raises

    QTest::newRow("no reply") << "no-reply" << false << 0;
    QTest::newRow("wrong CRC") << "bad-crc" << false << 1;
    // Cut short: judged once its time is up and the line quiet.
    QTest::newRow("truncated") << "truncate" << false << 1;
    QTest::newRow("garbage before") << "garbage-before" << false << 1;
    // The bytes after a whole reply are not looked at.
    QTest::newRow("garbage after") << "garbage-after" << true << 1;
    QTest::newRow("another address") << "other-address" << false << 1;
    // The reply is taken once all of it is there.
    QTest::newRow("split with a pause") << "split" << true << 1;
    // Five bytes, whole as an exception reply is.
    QTest::newRow("exception") << "exception" << false << 1;
}

// A good reply, the faulted one, and a good one again, each from a single poll.
void TestBadLines::oneBadReply()
{
    QFETCH(QString, fault);
    QFETCH(bool, decoded);
    QFETCH(int, events);

    SimProcess sim;
    QVERIFY(sim.start({"--fixed", "--registers", m_registers, "--fault", fault, "--every", "2"}));
    SimLog log(sim.logPath());
    ToolRig rig(sim.link());
    LatencyProbe probe;
    probe.start();
    const QStringList board = BoardRegisters::texts();

    rig.markValues(kMark);
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(waitFor([&] { return rig.values() == board; }));

    rig.markValues(kMark);
    const int before = recvCount(rig);
    QVERIFY(rig.click("comDoOnce"));
    std::optional<Exchange> bad;
    QVERIFY(waitFor([&] {
        log.update();
        bad = exchange(log, 1);
        return bad && (fault == QLatin1String("no-reply") || bad->replyBytes >= 0);
    }));
    QCOMPARE(bad->request, kPollText);
    QCOMPARE(bad->fault, fault);
    // Until the window has taken in what came, or given the reply up.
    QVERIFY(waitFor([&] {
        return events > 0 ? recvCount(rig) == before + events
                          : rig.control("imgConnected")->toolTip().contains(u"最近一次轮询失败");
    }));
    QCOMPARE(recvCount(rig), before + events);
    QCOMPARE(rig.values(), decoded ? board : QStringList(board.size(), kMark));
    QVERIFY(rig.lampSeen(events > 0 ? "imgConnected" : "ImgYellow"));

    // The next good reply is decoded as usual.
    rig.markValues(kMark);
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(waitFor([&] { return rig.values() == board; }));
    log.update();
    QCOMPARE(exchange(log, 2)->fault, QStringLiteral("none"));
    QCOMPARE(log.requests(), QStringList(3, kPollText));
    QVERIFY(rig.lampSeen("imgConnected"));
    QCOMPARE(rig.messages(), QStringList());

    probe.stop();
    qInfo("event loop, worst latency: %.1f ms", probe.worstMsExact());
    QVERIFY(probe.worstMs() < kWorstLatencyMs);
    QVERIFY(sim.running());
}

// Cyclic polling at 50 ms at 38400 baud, every second reply faulted, the kinds in turn.
void TestBadLines::everyFaultWhilePolling()
{
    SimProcess sim;
    QVERIFY(sim.start({"--fixed", "--registers", m_registers, "--baud", "38400", "--fault", "all",
                       "--every", "2"}));
    SimLog log(sim.logPath());
    ToolRig rig(sim.link());
    QVERIFY(rig.chooseBaud(QStringLiteral("38400")));
    QCOMPARE(rig.jobs().port.baud(), 38400);
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("50")));
    LatencyProbe probe;
    probe.start();
    QVERIFY(rig.click("cmdOneM"));

    const auto polls = [&log] {
        log.update();
        return log.count(QStringLiteral("request"));
    };
    // Warm-up, then 100 polls: each fault kind about six times.
    QVERIFY(waitFor([&] { return polls() >= 20; }, 10000));
    const long warm = residentmemory::kib();
    QVERIFY(waitFor([&] { return polls() >= 120; }, 30000));
    const long end = residentmemory::kib();
    QVERIFY(rig.click("cmdStopOnce"));
    probe.stop();

    QStringList faults;
    double last = -1;
    double longestGap = 0;
    for (const QJsonObject &request : log.events(QStringLiteral("request"))) {
        QCOMPARE(field(request, "hex"), kPollText);
        faults.append(field(request, "fault"));
        const double at = request.value(QLatin1String("mono")).toDouble();
        if (last >= 0)
            longestGap = std::max(longestGap, at - last);
        last = at;
    }
    for (const char *kind : {"no-reply", "bad-crc", "truncate", "garbage-before",
                             "garbage-after", "other-address", "split", "exception"}) {
        QVERIFY2(faults.contains(QLatin1String(kind)), kind);
    }
    qInfo("%lld polls, longest gap between two %.0f ms, worst event-loop latency %.1f ms, "
          "resident memory %ld KiB after warm-up, %ld KiB at the end",
          qlonglong(faults.size()), longestGap * 1000, probe.worstMsExact(), warm, end);
    QCOMPARE(rig.messages(), QStringList());
    QVERIFY(probe.worstMs() < kWorstLatencyMs);
    QVERIFY2(longestGap < 1.0, "polling paused for a second or more");
    QVERIFY(warm > 0 && end > 0);
    if (residentmemory::kTellsUse)
        QVERIFY2(end - warm <= kMemoryToleranceKib, "resident memory grew by more than 1 MiB");
    else
        qInfo("memory not compared: AddressSanitizer holds on to freed memory");

    // A normal poll afterwards decodes: the next reply without a fault, at most two polls away.
    // It is sent once the last reply is off the line: one sent over a reply still coming would
    // take in that reply's tail, as any request sent too early does.
    QVERIFY(waitFor([&] {
        log.update();
        return lineQuiet(log);
    }));
    const QStringList board = BoardRegisters::texts();
    bool seen = false;
    for (int attempt = 0; attempt < 2 && !seen; ++attempt) {
        const int n = polls();
        rig.markValues(kMark);
        QVERIFY(rig.click("comDoOnce"));
        std::optional<Exchange> e;
        QVERIFY(waitFor([&] {
            log.update();
            e = exchange(log, n);
            return e && (e->fault == QLatin1String("no-reply") || e->replyBytes >= 0);
        }));
        if (e->fault != QLatin1String("none"))
            continue;
        QVERIFY(waitFor([&] { return rig.values() == board; }));
        seen = true;
    }
    QVERIFY(seen);
    QVERIFY(sim.running());
}

QTEST_MAIN(TestBadLines)
#include "tst_badlines.moc"
