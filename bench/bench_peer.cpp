// The independent master beside the tool: mbpoll reads the same 24 registers from the same
// simulator at the same request spacing, while its CPU and resident memory are read from /proc
// as the simulator's log counts its polls.
//   bench_peer --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --interval MS
//              [--first 100] [--last 1000] [--ticks 200]
// mbpoll's -l is the pause after each reply, not a period, so it is given the interval less the
// line time of one poll; the spacing it keeps is reported with the rest.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/options.h"
#include "bench/procstat.h"
#include "bench/results.h"
#include "tests/support/simlog.h"
#include "bench/stats.h"

namespace {

// Request: 8 bytes. Reply: address, function and byte count (3), 24 registers of 2 bytes (48) and
// the CRC (2), which makes 53. The register count passed to mbpoll with -c must stay in step with
// this, or the pause below is worked out from the wrong line time.
constexpr int kPollBytes = 8 + 53;  // request and reply of a 24-register read
constexpr int kMinPauseMs = 11;     // mbpoll takes no shorter pause
// Also the grain of the snapshots: the counters are read at the first look after a reply is
// logged, not at the reply itself.
constexpr int kWatchMs = 2;         // how often the log is looked at
// How long mbpoll may take to end after SIGINT before it is killed.
constexpr int kStopMs = 5000;

// CPU, faults and switches are running totals of the process, so only the difference of two
// snapshots means anything; rssKiB is the value at that moment, and requests counts from just
// before mbpoll's start.
struct Snapshot {
    std::int64_t cpuNs = 0;
    long faults = 0;
    long switches = 0;
    long rssKiB = 0;
    std::size_t requests = 0;
};

double ms(std::int64_t ns)
{
    return double(ns) / 1e6;
}

} // namespace

// Returns 2 for bad options and 1 when the measurement or the writing of its results fails.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!options.parse(app.arguments().mid(1))
        || !options.require({"link", "log", "out", "prefix", "interval"}))
        return 2;
    const int interval = int(options.number(QStringLiteral("interval"), 50));
    const std::size_t first = std::size_t(options.number(QStringLiteral("first"), 100));
    const std::size_t last = std::size_t(options.number(QStringLiteral("last"), 1000));
    const std::size_t ticks = std::size_t(options.number(QStringLiteral("ticks"), 200));
    const Results results(options.text(QStringLiteral("out")));
    const QString prefix = options.text(QStringLiteral("prefix")) + u'.';

    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    // The first update must come before anything else: the baud and the character time read here
    // set both the pause and mbpoll's -b.
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "bench_peer: the simulator's log has no start line\n");
        return 1;
    }
    // At 38400 baud a character of 10 bits takes about 0.26 ms, so 61 take 15.9 ms; with no
    // turnaround, an interval of 50 leaves a pause of 34 ms. At 9600 the line alone needs 63.5 ms,
    // the difference is negative and the 11 ms minimum applies, so the spacing then exceeds the
    // interval.
    const double lineMs = ms(kPollBytes * log.charNs() + log.turnaroundNs());
    const int pauseMs = std::max(kMinPauseMs, int(std::lround(interval - lineMs)));

    QProcess mbpoll;
    mbpoll.setProgram(QStringLiteral("mbpoll"));
    // Type 4 is holding registers, and mbpoll numbers references from 1, so -r 1 is register
    // address 0.
    mbpoll.setArguments({QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"),
                         QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("1"),
                         QStringLiteral("-c"), QStringLiteral("24"), QStringLiteral("-t"),
                         QStringLiteral("4"), QStringLiteral("-b"), QString::number(log.baud()),
                         QStringLiteral("-d"), QStringLiteral("8"), QStringLiteral("-s"),
                         QStringLiteral("1"), QStringLiteral("-P"), QStringLiteral("none"),
                         QStringLiteral("-l"), QString::number(pauseMs), QStringLiteral("-o"),
                         QStringLiteral("1"), options.text(QStringLiteral("link"))});
    mbpoll.setStandardOutputFile(QProcess::nullDevice());
    mbpoll.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The log may already hold earlier traffic; these counts keep it out of the figures.
    const std::size_t before = log.requestTimes().size();
    const std::size_t repliesBefore = log.replyTimes().size();
    mbpoll.start();
    if (!mbpoll.waitForStarted()) {
        std::fprintf(stderr, "bench_peer: mbpoll does not start\n");
        return 1;
    }
    const pid_t pid = pid_t(mbpoll.processId());

    Snapshot at[2];
    std::optional<long> rssStartUp;
    bool readable = true;
    // A value that cannot be read is stored as 0, but `readable` then stays false, so such a
    // snapshot never reaches the results.
    const auto take = [&](Snapshot &s) {
        const std::optional<std::int64_t> cpu = procstat::cpuNs(pid);
        const std::optional<long> rss = procstat::rssKiB(pid);
        const std::optional<long> faults = procstat::minorFaults(pid);
        const std::optional<long> switches = procstat::switches(pid);
        readable = readable && cpu && rss && faults && switches;
        s.cpuNs = cpu.value_or(0);
        s.faults = faults.value_or(0);
        s.switches = switches.value_or(0);
        s.rssKiB = rss.value_or(0);
        s.requests = log.requestTimes().size() - before;
    };
    QEventLoop loop;
    QTimer watch;
    int taken = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!log.update() || mbpoll.state() != QProcess::Running) {
            loop.quit();
            return;
        }
        const std::size_t replies = log.replyTimes().size() - repliesBefore;
        // Start-up memory is taken once mbpoll has completed a read; a failed reading is tried
        // again at the next look.
        if (replies >= 1 && !rssStartUp)
            rssStartUp = procstat::rssKiB(pid);
        // Compared with >= because several replies may be logged between two looks: the count can
        // go from 99 to 101. `taken` keeps each snapshot to one taking.
        if (replies >= first && taken == 0)
            take(at[taken++]);
        if (replies >= last && taken == 1) {
            take(at[taken++]);
            loop.quit();
        }
    });
    watch.start(kWatchMs);
    loop.exec();
    watch.stop();
    ::kill(pid, SIGINT);
    if (!mbpoll.waitForFinished(kStopMs))
        mbpoll.kill();
    // Checked before the first result is added, so an incomplete run writes no figures.
    if (taken < 2 || !readable || !rssStartUp) {
        std::fprintf(stderr, "bench_peer: mbpoll stopped before %zu replies\n", last);
        return 1;
    }

    // Its request spacing over the same number of ticks as the tool's.
    std::vector<double> spacing, error;
    const auto &requests = log.requestTimes();
    // Entry `before` is mbpoll's first request and has no predecessor to measure from. With before
    // = 5 and ticks = 200, i runs from 6 to 205: 200 spacings from 201 requests. A shorter log
    // gives fewer, and spacing.ticks reports how many.
    for (std::size_t i = before + 1; i <= before + ticks && i < requests.size(); ++i) {
        const double s = ms(requests[i].arrived - requests[i - 1].arrived);
        spacing.push_back(s);
        error.push_back(std::abs(s - interval));
    }
    // Error is measured from the interval asked for, jitter from the median actually kept, so a
    // constant offset shows only in the error. Spacings of 52, 52 and 53 ms at interval 50 give
    // errors 2, 2, 3 and jitter 0, 0, 1.
    const double median = stats::median(spacing);
    std::vector<double> jitter;
    for (double s : spacing)
        jitter.push_back(std::abs(s - median));

    // Divides by the requests logged between the snapshots, not by last - first, since either
    // snapshot may come a little after its threshold.
    const double polls = double(at[1].requests - at[0].requests);
    // The chain stops at the first result that cannot be added; those before it have already been
    // added.
    const bool ok = results.add(prefix + QStringLiteral("pause_ms"), pauseMs)
        && results.add(prefix + QStringLiteral("load.polls"), polls)
        && results.add(prefix + QStringLiteral("load.cpu_per_poll_ms"),
                       ms(at[1].cpuNs - at[0].cpuNs) / polls)
        && results.add(prefix + QStringLiteral("load.faults_per_poll"),
                       double(at[1].faults - at[0].faults) / polls)
        && results.add(prefix + QStringLiteral("load.switches_per_poll"),
                       double(at[1].switches - at[0].switches) / polls)
        && results.add(prefix + QStringLiteral("rss_startup_kib"), double(*rssStartUp))
        && results.add(prefix + QStringLiteral("load.rss_first_kib"), double(at[0].rssKiB))
        && results.add(prefix + QStringLiteral("load.rss_last_kib"), double(at[1].rssKiB))
        && results.add(prefix + QStringLiteral("spacing.ticks"), double(spacing.size()))
        && results.add(prefix + QStringLiteral("spacing.median_ms"), median)
        && results.add(prefix + QStringLiteral("spacing.error_p50_ms"),
                       stats::percentile(error, 50))
        && results.add(prefix + QStringLiteral("spacing.error_p99_ms"),
                       stats::percentile(error, 99))
        && results.add(prefix + QStringLiteral("spacing.jitter_p99_ms"),
                       stats::percentile(jitter, 99));
    return ok ? 0 : 1;
}
