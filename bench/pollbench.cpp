/*
 * Measures a polling program from inside its own process and writes the figures under one prefix.
 * The driver at the end opens the simulator's log, makes and starts the subject, lets it settle
 * and runs the one measurement asked for. Replies are announced through the subject's replyShown
 * callback, a single slot that waitForReply and load fill and clear in turn, so the two can't
 * overlap. Times from the log are subtracted from times taken here, which needs both on the same
 * clock.
 */
#include "bench/pollbench.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/options.h"
#include "bench/pollsubject.h"
#include "bench/procstat.h"
#include "bench/results.h"
#include "tests/support/simlog.h"
#include "bench/stats.h"

namespace {

constexpr int kRequestBytes = 8;
constexpr int kReplyBytes = 53;        // a reply of 24 registers
constexpr int kReplyTimeoutMs = 3000;  // far beyond any line time here
constexpr int kQuietMs = 20;           // between single polls, and before the log is read

double ms(std::int64_t ns)
{
    return double(ns) / 1e6;
}

// One reading of the process during cyclic polling. CPU time, faults, switches and polls are
// running totals, of use as differences between two readings; the memory figures are levels and
// are reported as they stand. xServerNs stays empty when no X server was named or its time could
// not be read.
struct Snapshot {
    std::int64_t cpuNs = 0;
    std::optional<std::int64_t> xServerNs;
    long rssKiB = 0;
    long anonKiB = 0;
    std::int64_t heapBytes = 0;
    long faults = 0;
    long switches = 0;
    int polls = 0;
};

} // namespace

PollBench::PollBench(PollSubject &subject, SimLog &log, const Results &results, QString prefix)
    : m_subject(subject), m_log(log), m_results(results), m_prefix(std::move(prefix))
{
}

// With prefix qt, the key load.polls is written as qt.load.polls. Callers chain these calls with
// &&, so the first failed write skips the rest, while entries already written stay.
bool PollBench::add(const QString &key, double value) const
{
    return m_results.add(m_prefix + u'.' + key, value);
}

// Waits in an event loop rather than sleeping, because the subject's timers and serial events run
// on this thread and would stand still otherwise. The precise timer matters for long waits: Qt's
// default coarse timer may be off by 5 percent, about 500 ms in a wait of 10 s.
void PollBench::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns the moment the subject announced a reply, or nothing on a timeout. The time is taken
// inside the callback, before the loop unwinds, so the cost of leaving the loop is not counted.
std::optional<std::int64_t> PollBench::waitForReply(int timeoutMs)
{
    QEventLoop loop;
    std::optional<std::int64_t> shown;
    m_subject.replyShown = [&] {
        shown = procstat::monoNs();
        loop.quit();
    };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    if (!shown)
        loop.exec();
    // The callback refers to this function's local variables, so it must be gone before they are;
    // a late reply after a timeout then finds an empty slot.
    m_subject.replyShown = nullptr;
    return shown;
}

bool PollBench::measure(const Options &options)
{
    const QString what = options.text(QStringLiteral("measure"));
    const int interval = int(options.number(QStringLiteral("interval"), 50));
    if (what == QLatin1String("overhead"))
        return overhead(int(options.number(QStringLiteral("warmups"), 10)),
                        int(options.number(QStringLiteral("polls"), 200)));
    if (what == QLatin1String("intervals"))
        return intervals(interval, int(options.number(QStringLiteral("ticks"), 200)));
    if (what == QLatin1String("load")) {
        const std::optional<double> xServer = options.number(QStringLiteral("xserver"));
        // The start-up memory is recorded first, before cyclic polling can raise it; if that
        // fails, the load is not run.
        return startUpMemory() && load(interval, int(options.number(QStringLiteral("first"), 100)),
                    int(options.number(QStringLiteral("last"), 1000)),
                    xServer ? std::optional<pid_t>(pid_t(*xServer)) : std::nullopt);
    }
    std::fprintf(stderr, "--measure overhead, intervals or load, not \"%s\"\n", qPrintable(what));
    return false;
}

bool PollBench::startUpMemory()
{
    const std::optional<long> rss = procstat::selfRssKiB();
    return rss && add(QStringLiteral("rss_startup_kib"), double(*rss));
}

// Times single polls one after another and splits each into its parts with the help of the
// simulator's log. Warm-up polls are made and logged like the others but left out of the figures.
bool PollBench::overhead(int warmups, int polls)
{
    if (!m_log.update())
        return false;
    // The log may hold requests from before this measurement; this count marks where the new ones
    // start.
    const std::size_t firstRequest = m_log.requestTimes().size();
    std::vector<std::int64_t> started;
    std::vector<std::int64_t> shown;
    for (int k = 0; k < warmups + polls; ++k) {
        const std::int64_t t0 = procstat::monoNs();
        m_subject.singlePoll();
        const std::optional<std::int64_t> t1 = waitForReply(kReplyTimeoutMs);
        if (!t1) {
            std::fprintf(stderr, "%s: single poll %d shows no reply\n", qPrintable(m_prefix), k);
            return false;
        }
        started.push_back(t0);
        shown.push_back(*t1);
        pause(kQuietMs);
    }
    if (!m_log.update())
        return false;
    const auto &requests = m_log.requestTimes();
    // Polls and requests are paired by position alone, so one extra or lost request would shift
    // the pairs after it. Equal counts are therefore required before anything is computed.
    if (requests.size() - firstRequest != started.size()) {
        std::fprintf(stderr, "%s: %zu polls but %zu requests on the line\n", qPrintable(m_prefix),
                     started.size(), requests.size() - firstRequest);
        return false;
    }

    // The line's own time for one poll: the request and the reply, 10 bit times a byte, plus the
    // board's turnaround between them.
    const std::int64_t charNs = m_log.charNs();
    // That makes 61 bytes: at 9600 baud a byte takes about 1.04 ms, so the limit is about 63.5 ms
    // plus the turnaround.
    const std::int64_t limitNs = (kRequestBytes + kReplyBytes) * charNs + m_log.turnaroundNs();
    std::vector<double> measured, excess, ratio, toLine, simLate, receive;
    // With 10 warm-ups and 200 polls, k runs from 10 to 209 and serves as index into started,
    // shown and, shifted by firstRequest, the log's requests.
    for (int k = warmups; k < warmups + polls; ++k) {
        const SimLog::RequestTime &request = requests[firstRequest + std::size_t(k)];
        const SimLog::ReplyTime *reply = nullptr;
        // Replies are matched by the request's sequence number, not by position; if several carry
        // the same number, the last one counts.
        for (const SimLog::ReplyTime &r : m_log.replyTimes()) {
            if (r.request == request.seq)
                reply = &r;
        }
        if (!reply) {
            std::fprintf(stderr, "%s: request %ld has no reply\n", qPrintable(m_prefix),
                         request.seq);
            return false;
        }
        // The excess of a poll is the sum of toLine, simLate and receive. If a request arrives 0.2
        // ms after the start, the limit is 65 ms, the reply ends at 65.5 ms and is shown at 66 ms,
        // the excess of 1.0 ms is 0.2 + 0.3 + 0.5. This holds poll by poll, not for the
        // percentiles reported below.
        const std::int64_t t = shown[std::size_t(k)] - started[std::size_t(k)];
        measured.push_back(ms(t));
        excess.push_back(ms(t - limitNs));
        ratio.push_back(double(t) / double(limitNs));
        toLine.push_back(ms(request.arrived - started[std::size_t(k)]));
        const std::int64_t due = request.arrived + limitNs;  // when the last reply byte is due
        simLate.push_back(ms(reply->end - due));
        receive.push_back(ms(shown[std::size_t(k)] - reply->end));
    }
    const QString o = QStringLiteral("overhead.");
    return add(o + QStringLiteral("polls"), polls) && add(o + QStringLiteral("warmups"), warmups)
        && add(o + QStringLiteral("limit_ms"), ms(limitNs))
        && add(o + QStringLiteral("measured_p50_ms"), stats::percentile(measured, 50))
        && add(o + QStringLiteral("measured_p99_ms"), stats::percentile(measured, 99))
        && add(o + QStringLiteral("excess_p50_ms"), stats::percentile(excess, 50))
        && add(o + QStringLiteral("excess_p99_ms"), stats::percentile(excess, 99))
        && add(o + QStringLiteral("ratio_p50"), stats::percentile(ratio, 50))
        && add(o + QStringLiteral("ratio_p99"), stats::percentile(ratio, 99))
        && add(o + QStringLiteral("to_line_p50_ms"), stats::percentile(toLine, 50))
        && add(o + QStringLiteral("to_line_p99_ms"), stats::percentile(toLine, 99))
        && add(o + QStringLiteral("sim_late_p50_ms"), stats::percentile(simLate, 50))
        && add(o + QStringLiteral("sim_late_p99_ms"), stats::percentile(simLate, 99))
        && add(o + QStringLiteral("receive_p50_ms"), stats::percentile(receive, 50))
        && add(o + QStringLiteral("receive_p99_ms"), stats::percentile(receive, 99));
}

// Judges the cyclic timer by the arrival times in the simulator's log, so the subject's own idea
// of its interval plays no part.
bool PollBench::intervals(int intervalMs, int ticks)
{
    if (!m_log.update())
        return false;
    const std::size_t firstRequest = m_log.requestTimes().size();
    m_subject.startCyclic(intervalMs);
    // The first tick comes one interval after the start; ticks + 1 requests give `ticks` spacings.
    pause(intervalMs * (ticks + 1) + intervalMs / 2);
    m_subject.stopCyclic();
    pause(kQuietMs);
    if (!m_log.update())
        return false;
    const auto &requests = m_log.requestTimes();
    // Surplus requests are accepted and ignored, since the loop below stops after the wanted
    // number of spacings; too few fail the run.
    if (requests.size() < firstRequest + std::size_t(ticks) + 1) {
        std::fprintf(stderr, "%s: %zu requests in %d ticks\n", qPrintable(m_prefix),
                     requests.size() - firstRequest, ticks + 1);
        return false;
    }
    std::vector<double> error, spacing;
    for (std::size_t i = firstRequest + 1; i <= firstRequest + std::size_t(ticks); ++i) {
        const double s = ms(requests[i].arrived - requests[i - 1].arrived);
        spacing.push_back(s);
        // The error has no sign, so early and late ticks don't cancel: spacings of 48 and 52 ms
        // have a mean of 50 ms but errors of 2 ms each.
        error.push_back(std::abs(s - intervalMs));
    }
    const QString o = QStringLiteral("interval%1.").arg(intervalMs);
    return add(o + QStringLiteral("ticks"), ticks)
        && add(o + QStringLiteral("spacing_mean_ms"), stats::mean(spacing))
        && add(o + QStringLiteral("error_p50_ms"), stats::percentile(error, 50))
        && add(o + QStringLiteral("error_p99_ms"), stats::percentile(error, 99))
        && add(o + QStringLiteral("error_max_ms"), stats::maximum(error));
}

// Polls cyclically and compares the process at two replies, so that start-up costs before the
// first one stay out of the per-poll figures. It expects first to be at least 1 and below last,
// because the differences are divided by the polls between the two readings.
bool PollBench::load(int intervalMs, int first, int last, std::optional<pid_t> xServer)
{
    QEventLoop loop;
    int replies = 0;
    bool readable = true;
    Snapshot at[2];
    const auto take = [&](Snapshot &s) {
        // The CPU time is read before the other values, so the work of reading those does not
        // count in the closing snapshot.
        s.cpuNs = procstat::selfCpuNs();
        s.faults = procstat::selfMinorFaults();
        s.switches = procstat::selfSwitches();
        s.xServerNs = xServer ? procstat::cpuNs(*xServer) : std::nullopt;
        const std::optional<long> rss = procstat::selfRssKiB();
        // One failed reading of the resident memory, in either snapshot, fails the whole run; an
        // unreadable anonymous share is merely stored as 0.
        readable = readable && rss;
        s.rssKiB = rss.value_or(0);
        s.anonKiB = procstat::selfRssKiB("RssAnon").value_or(0);
        s.heapBytes = procstat::selfHeapInUse();
        s.polls = m_subject.pollCount();
    };
    m_subject.replyShown = [&] {
        ++replies;
        if (replies == first)
            take(at[0]);
        // Testing for equality takes the snapshot once, even if another reply is announced after
        // the stop.
        if (replies == last) {
            take(at[1]);
            m_subject.stopCyclic();
            loop.quit();
        }
    };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Twice the nominal duration plus one reply timeout: 50 ms and 1000 replies allow 103 s before
    // the run is given up.
    timeout.start(intervalMs * last * 2 + kReplyTimeoutMs);
    m_subject.startCyclic(intervalMs);
    loop.exec();
    m_subject.replyShown = nullptr;
    if (replies < last || !readable) {
        // After a timeout the subject is still polling and has to be stopped here. When a snapshot
        // was unreadable, the callback has already stopped it, so this is a second call.
        m_subject.stopCyclic();
        std::fprintf(stderr, "%s: %d of %d replies shown\n", qPrintable(m_prefix), replies, last);
        return false;
    }
    // The divisor comes from the subject's own poll counter rather than from the replies, so polls
    // whose reply was not announced are included.
    const int polls = at[1].polls - at[0].polls;
    const QString o = QStringLiteral("load.");
    bool ok = add(o + QStringLiteral("interval_ms"), intervalMs)
        && add(o + QStringLiteral("polls"), polls)
        && add(o + QStringLiteral("cpu_per_poll_ms"), ms(at[1].cpuNs - at[0].cpuNs) / polls)
        && add(o + QStringLiteral("faults_per_poll"), double(at[1].faults - at[0].faults) / polls)
        && add(o + QStringLiteral("switches_per_poll"),
               double(at[1].switches - at[0].switches) / polls)
        && add(o + QStringLiteral("rss_first_kib"), double(at[0].rssKiB))
        && add(o + QStringLiteral("rss_last_kib"), double(at[1].rssKiB))
        && add(o + QStringLiteral("rss_anon_first_kib"), double(at[0].anonKiB))
        && add(o + QStringLiteral("rss_anon_last_kib"), double(at[1].anonKiB))
        && add(o + QStringLiteral("heap_first_kib"), double(at[0].heapBytes) / 1024)
        && add(o + QStringLiteral("heap_last_kib"), double(at[1].heapBytes) / 1024)
        && add(o + QStringLiteral("first"), first) && add(o + QStringLiteral("last"), last);
    // Without both X server times the key is left out and the run still succeeds.
    if (ok && at[0].xServerNs && at[1].xServerNs)
        ok = add(o + QStringLiteral("xserver_cpu_per_poll_ms"),
                 ms(*at[1].xServerNs - *at[0].xServerNs) / polls);
    return ok;
}

// Needs an application object, whose arguments it reads. Returns 2 for bad options, 1 when the
// set-up or the measurement fails, and 0 once the figures are written.
int runPollDriver(const char *name, const std::function<std::unique_ptr<PollSubject>()> &makeSubject,
                  int settleMs)
{
    Options options;
    if (!options.parse(QCoreApplication::arguments().mid(1))
        || !options.require({"link", "log", "out", "prefix", "measure"}))
        return 2;
    // Set before the subject is made, so that COM1 already leads to the simulator when the subject
    // starts.
    qputenv("VR2750K_COM1", options.text(QStringLiteral("link")).toLocal8Bit());

    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "%s: the simulator's log has no start line\n", name);
        return 1;
    }
    const std::unique_ptr<PollSubject> subject = makeSubject();
    if (!subject->start()) {
        std::fprintf(stderr, "%s: start-up did not open COM1\n", name);
        return 1;
    }
    // An event loop, so that the start-up's remaining events are handled now and don't fall into
    // the first measurement.
    QEventLoop settle;
    QTimer::singleShot(settleMs, &settle, &QEventLoop::quit);
    settle.exec();

    const Results results(options.text(QStringLiteral("out")));
    PollBench bench(*subject, log, results, options.text(QStringLiteral("prefix")));
    return bench.measure(options) ? 0 : 1;
}
