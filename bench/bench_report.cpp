// BENCHMARKS.md from the figures of one bench/run: the drivers' results (JSON lines of key and
// value) and Google Benchmark's JSON output of the micro-benchmarks.
//   bench_report --results FILE --micro FILE[,FILE...] --out BENCHMARKS.md
//                [--mbpoll VERSION] [--xvfb VERSION] [--minutes M]
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QSysInfo>
#include <QTextStream>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "bench/options.h"

namespace {

constexpr int kBauds[] = {9600, 38400};
constexpr double kOverheadTargetMs = 1.0;
constexpr double kIntervalTargetMs = 1.0;
constexpr double kPathCpuTarget = 1.0;     // x mbpoll
constexpr double kWindowCpuTarget = 12.0;  // x mbpoll
constexpr double kRssTargetMiB = 40.0;
constexpr double kStartUpTargetMs = 100.0;
constexpr int kTargetBaud = 38400;         // where the overhead target applies
constexpr int kPollBytes = 8 + 53;

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString mib(double kib)
{
    return number(kib / 1024.0, 1) + QStringLiteral(" MiB");
}

QString signedKiB(double kib)
{
    return (kib > 0 ? QStringLiteral("+") : QString()) + number(kib, 0) + QStringLiteral(" KiB");
}

QString times(double ratio)
{
    return number(ratio, ratio < 10 ? 2 : 1) + QStringLiteral(" ×");
}

// A figure's key: "window.38400.load.cpu_per_poll_ms".
QString key(const char *subject, int baud, const char *rest)
{
    return QStringLiteral("%1.%2.%3")
        .arg(QLatin1String(subject))
        .arg(baud)
        .arg(QLatin1String(rest));
}

QString verdict(bool met)
{
    return met ? QStringLiteral("**met**") : QStringLiteral("**not met**");
}

// The line of /proc/cpuinfo or /proc/meminfo that starts with `field`, after its colon.
QString procField(const char *path, const char *field)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

// The figures of the run by key, and the report written from them.
class Report final
{
public:
    [[nodiscard]] bool readResults(const QString &path);
    [[nodiscard]] bool readMicro(const QString &path);
    QString write(const Options &options) const;

private:
    struct Target {
        QString what;
        QString figure;
        bool met;
        QString reason;  // when not met
    };

    double get(const QString &key) const;
    double microNs(const QString &name) const;
    bool has(const QString &key) const { return m_figures.count(key) > 0; }
    QString machine(const Options &options) const;
    void overheadRows(QTextStream &out, std::vector<Target> &targets) const;
    void intervalRows(QTextStream &out, std::vector<Target> &targets) const;
    void loadRows(QTextStream &out, std::vector<Target> &targets) const;
    void startUpRows(QTextStream &out, std::vector<Target> &targets) const;
    void microRows(QTextStream &out) const;

    std::map<QString, double> m_figures;
    struct Micro {
        QString name;
        double ns;
    };
    std::vector<Micro> m_micro;
    mutable QStringList m_missing;
};

bool Report::readResults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.isEmpty())
            m_figures[o.value(QStringLiteral("key")).toString()] =
                o.value(QStringLiteral("value")).toDouble();
    }
    return true;
}

bool Report::readMicro(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject output = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray runs = output.value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue &run : runs) {
        const QJsonObject o = run.toObject();
        const QString unit = o.value(QStringLiteral("time_unit")).toString();
        const double scale = unit == QLatin1String("us") ? 1e3
                             : unit == QLatin1String("ms") ? 1e6
                                                           : 1;
        m_micro.push_back({o.value(QStringLiteral("name")).toString(),
                           o.value(QStringLiteral("cpu_time")).toDouble() * scale});
    }
    return !runs.isEmpty();
}

double Report::get(const QString &key) const
{
    const auto it = m_figures.find(key);
    if (it != m_figures.end())
        return it->second;
    if (!m_missing.contains(key))
        m_missing.append(key);
    return std::nan("");
}

double Report::microNs(const QString &name) const
{
    for (const Micro &m : m_micro) {
        if (m.name == name)
            return m.ns;
    }
    return std::nan("");
}

QString Report::machine(const Options &options) const
{
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const double memoryGiB = procField("/proc/meminfo", "MemTotal").split(u' ').value(0).toDouble()
                             / 1024.0 / 1024.0;
    QStringList parts{QStringLiteral("%1 cores").arg(cores),
                      procField("/proc/cpuinfo", "model name"),
                      number(memoryGiB, 1) + QStringLiteral(" GiB"),
                      QSysInfo::prettyProductName(),
                      QStringLiteral("Linux ") + QSysInfo::kernelVersion(),
                      QStringLiteral("Qt ") + QString::fromLatin1(qVersion())};
    if (options.has(QStringLiteral("mbpoll")))
        parts.append(QStringLiteral("mbpoll ") + options.text(QStringLiteral("mbpoll")));
    if (options.has(QStringLiteral("xvfb")))
        parts.append(options.text(QStringLiteral("xvfb")));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    parts.append(now.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")));
    return parts.join(QStringLiteral(", "));
}

QString Report::write(const Options &options) const
{
    QString text;
    QTextStream out(&text);
    std::vector<Target> targets;
    QString body;
    QTextStream rows(&body);
    overheadRows(rows, targets);
    intervalRows(rows, targets);
    loadRows(rows, targets);
    startUpRows(rows, targets);
    microRows(rows);

    out << "# Benchmarks\n\n"
        << "Written by `bench/run`, which reproduces every figure here on a fresh clone: it "
           "installs what is missing from Debian's packages (`scripts/setup`), builds in release "
           "mode into `build-release/`, runs the measurements below and rewrites this file.";
    if (options.has(QStringLiteral("minutes")))
        out << " This run took " << options.text(QStringLiteral("minutes"))
            << (options.text(QStringLiteral("minutes")) == QLatin1String("1") ? " minute."
                                                                               : " minutes.");
    if (options.text(QStringLiteral("quick")) == QLatin1String("1"))
        out << "\n\n**A quick run (VR_BENCH_QUICK=1): the counts are cut down, so these are not "
               "the figures of record. Run `bench/run` without it.**";
    out << "\n\n    bench/run\n\n"
        << "Machine: " << machine(options) << ".\n\n"
        << "Every figure is set beside a limit or a peer measured in the same run, so that the "
           "verdict holds on a noisier machine too. The system measurements run the tool over a "
           "pseudo-terminal against the board simulator `vr2750k-sim --baud N`, which paces its "
           "replies at the line rate (10 bit times a byte) after a turnaround of 3 ms. Two "
           "subjects:\n\n"
        << "- **path**: the transaction path alone, without a window: the jobs (`app/jobs.h`) "
           "and the real serial control on QSerialPort, with a panel that only keeps texts "
           "(`bench/bench_path.cpp`).\n"
        << "- **window**: the whole tool, its window shown on Xvfb (X11, not the offscreen "
           "platform), driven through its buttons (`bench/bench_window.cpp`).\n\n"
        << "The peer is Debian's `mbpoll`, reading the same 24 registers from its own simulator "
           "at the same request spacing (`bench/bench_peer.cpp`).\n\n";

    out << "## Targets\n\n| Target | Figure | Verdict |\n|---|---|---|\n";
    for (const Target &t : targets)
        out << "| " << t.what << " | " << t.figure << " | " << verdict(t.met) << " |\n";
    out << "\n";
    bool allMet = true;
    for (const Target &t : targets)
        allMet = allMet && t.met;
    if (!allMet) {
        out << "### Why a target is missed\n\n";
        for (const Target &t : targets) {
            if (!t.met)
                out << "- **" << t.what << "**: " << t.reason << "\n";
        }
        out << "\n";
    }
    out << body;
    if (!m_missing.isEmpty())
        out << "\n**Figures missing from this run:** " << m_missing.join(QStringLiteral(", "))
            << ".\n";
    out.flush();
    return text;
}

void Report::overheadRows(QTextStream &out, std::vector<Target> &targets) const
{
    const QString k0 = QStringLiteral("path.%1.overhead.").arg(kTargetBaud);
    out << "## 1. Poll overhead\n\n"
        << int(get(k0 + QStringLiteral("polls"))) << " single polls, one at a time (after "
        << int(get(k0 + QStringLiteral("warmups")))
        << " that are not counted), each from the start of the poll, which writes the request, "
           "to the moment the last value box (`txtValue(23)`) has been set. The limit is the "
           "line's own time for the poll: (8 + 53) × 10 / N seconds for the request and the "
           "reply, plus the simulator's turnaround. The parts: *to the line* is from the start "
           "of the poll to the simulator reading the request, *simulator late* is how much later "
           "than due the simulator wrote the reply's last byte, *receive* is from that write to "
           "the last box set.\n\n"
        << "| Figure | Tool | Limit or peer | Ratio (measured / limit) |\n|---|---|---|---|\n";
    for (const char *mode : {"path", "window"}) {
        for (int baud : kBauds) {
            const QString k = QStringLiteral("%1.%2.overhead.").arg(QLatin1String(mode)).arg(baud);
            const double limit = get(k + QStringLiteral("limit_ms"));
            for (const char *p : {"50", "99"}) {
                const QString q = QLatin1String(p);
                out << "| Overhead p" << q << ", " << mode << ", " << baud << " baud | +"
                    << number(get(k + QStringLiteral("excess_p") + q + QStringLiteral("_ms")), 2)
                    << " ms (" << number(get(k + QStringLiteral("measured_p") + q
                                             + QStringLiteral("_ms")), 2)
                    << " ms) | " << number(limit, 2) << " ms | "
                    << number(get(k + QStringLiteral("ratio_p") + q), 3) << " |\n";
            }
            out << "| parts p50 / p99, " << mode << ", " << baud << " baud | to the line "
                << number(get(k + QStringLiteral("to_line_p50_ms")), 2) << " / "
                << number(get(k + QStringLiteral("to_line_p99_ms")), 2) << " ms; simulator late "
                << number(get(k + QStringLiteral("sim_late_p50_ms")), 3) << " / "
                << number(get(k + QStringLiteral("sim_late_p99_ms")), 3) << " ms; receive "
                << number(get(k + QStringLiteral("receive_p50_ms")), 2) << " / "
                << number(get(k + QStringLiteral("receive_p99_ms")), 2) << " ms | | |\n";
        }
    }
    out << "\n";

    for (const char *mode : {"path", "window"}) {
        const QString k = key(mode, kTargetBaud, "overhead.");
        const double excess = get(k + QStringLiteral("excess_p99_ms"));
        Target t{QStringLiteral("Overhead above the line-time limit, p99 at %1 baud, %2: at most "
                                "1 ms").arg(kTargetBaud).arg(QLatin1String(mode)),
                 QStringLiteral("+%1 ms").arg(number(excess, 2)), excess <= kOverheadTargetMs, {}};
        t.reason = QStringLiteral(
            "the request reaches the line %1 ms (p50) after the poll starts, against %2 ms for "
            "the path alone: bringing the yellow lamp to the front hides and shows widgets, and "
            "Qt then asks the X server where the pointer is (a round trip) before the request is "
            "written. (The serial control writes the request at once, flushing the port right "
            "after the write, so the repaint no longer comes first.) Raising the lamp without "
            "hiding the others would save the round trip, but the red lamp's transparent "
            "corners would then let the green lamp show through. The reply's last box is set "
            "%3 ms (p50) after its last byte, against %4 ms for the path: the 24 boxes and the "
            "echo text in real widgets (%5 µs in the micro-benchmark of the dispatcher).")
                       .arg(number(get(k + QStringLiteral("to_line_p50_ms")), 2),
                            number(get(key("path", kTargetBaud, "overhead.to_line_p50_ms")), 2),
                            number(get(k + QStringLiteral("receive_p50_ms")), 2),
                            number(get(key("path", kTargetBaud, "overhead.receive_p50_ms")), 2),
                            number(microNs(QStringLiteral("DispatchPollReplyInWindow")) / 1e3, 0));
        if (QLatin1String(mode) == QLatin1String("path"))
            t.reason = QStringLiteral(
                "the request reaches the line %1 / %2 ms (p50 / p99) after the poll starts and "
                "the last box is set %3 / %4 ms after the reply's last byte; the simulator "
                "itself is late by %5 ms at p99.")
                           .arg(number(get(k + QStringLiteral("to_line_p50_ms")), 2),
                                number(get(k + QStringLiteral("to_line_p99_ms")), 2),
                                number(get(k + QStringLiteral("receive_p50_ms")), 2),
                                number(get(k + QStringLiteral("receive_p99_ms")), 2),
                                number(get(k + QStringLiteral("sim_late_p99_ms")), 3));
        targets.push_back(t);
    }
}

void Report::intervalRows(QTextStream &out, std::vector<Target> &targets) const
{
    out << "## 2. Interval accuracy\n\n"
        << "Cyclic polling for "
        << int(get(QStringLiteral("path.%1.interval50.ticks").arg(kTargetBaud)))
        << " ticks; the error is |spacing − interval| of the requests as the "
           "simulator's log time-stamps them (when it read each request's first byte). At "
           "9600 baud a 24-register poll holds the line for "
        << number(kPollBytes * 10.0 / 9600 * 1000 + 3, 1)
        << " ms, longer than 50 ms: the tool still sends every 50 ms (each send discards the "
           "unfinished reply), so the spacing is measured, but no reply completes. The 1000 ms "
           "runs go on in the background while the other measurements run. The peer column "
           "gives mbpoll's spacing in its load run (section 3): its median, and p99 of "
           "|spacing − median|, since mbpoll's `-l` is a pause after each reply, not a "
           "period.\n\n"
        << "| Figure | Tool (p50 / p99 / max) | Limit or peer | Ratio (p99 / limit) |\n"
        << "|---|---|---|---|\n";
    for (int interval : {50, 1000}) {
        for (const char *mode : {"path", "window"}) {
            for (int baud : kBauds) {
                const QString k = QStringLiteral("%1.%2.interval%3.")
                                      .arg(QLatin1String(mode)).arg(baud).arg(interval);
                const double p99 = get(k + QStringLiteral("error_p99_ms"));
                out << "| Interval error at " << interval << " ms, " << mode << ", " << baud
                    << " baud | " << number(get(k + QStringLiteral("error_p50_ms")), 3) << " / "
                    << number(p99, 3) << " / "
                    << number(get(k + QStringLiteral("error_max_ms")), 3)
                    << " ms (mean spacing "
                    << number(get(k + QStringLiteral("spacing_mean_ms")), 3) << " ms) | 1 ms";
                const QString peer = QStringLiteral("mbpoll.%1.spacing.").arg(baud);
                const bool samePeer =
                    interval == int(get(key("window", baud, "load.interval_ms")));
                if (samePeer && has(peer + QStringLiteral("median_ms")))
                    out << "; mbpoll spacing "
                        << number(get(peer + QStringLiteral("median_ms")), 2)
                        << " ms, jitter p99 "
                        << number(get(peer + QStringLiteral("jitter_p99_ms")), 3) << " ms";
                out << " | " << number(p99 / kIntervalTargetMs, 2) << " |\n";
            }
        }
    }
    out << "\n";

    for (const char *mode : {"path", "window"}) {
        double worst = 0;
        int worstBaud = 0;
        for (int baud : kBauds) {
            const double p99 = get(key(mode, baud, "interval50.error_p99_ms"));
            if (!(p99 <= worst)) {
                worst = p99;
                worstBaud = baud;
            }
        }
        Target t{QStringLiteral("Interval error p99 at 50 ms, %1: at most 1 ms")
                     .arg(QLatin1String(mode)),
                 QStringLiteral("%1 ms (worst of both rates, %2 baud)")
                     .arg(number(worst, 3))
                     .arg(worstBaud),
                 worst <= kIntervalTargetMs, {}};
        t.reason = QStringLiteral(
            "Qt 6.4 rounds every timer wait up to a whole millisecond, Qt::PreciseTimer "
            "included, so a tick that nothing else wakes comes 0 to 1 ms late and a spacing is "
            "off by up to ±1 ms: the path alone shows this floor, p99 %1 ms at 38400 baud, and "
            "less at 9600 baud (%2 ms), where the arriving bytes wake the event loop all the "
            "time and the timer is looked at more often.")
                       .arg(number(get(key("path", 38400, "interval50.error_p99_ms")), 3),
                            number(get(key("path", 9600, "interval50.error_p99_ms")), 3));
        if (QLatin1String(mode) == QLatin1String("window"))
            t.reason += QStringLiteral(
                " In the window the request also waits for the lamp's X round trip before it "
                "is written (section 1), and that varies from tick to tick.");
        targets.push_back(t);
    }
}

void Report::loadRows(QTextStream &out, std::vector<Target> &targets) const
{
    out << "## 3. CPU and memory while polling, beside mbpoll\n\n"
        << "Cyclic polling at 50 ms at 38400 baud, and at 100 ms at 9600 baud (the line carries "
           "no shorter round interval there), up to reply "
        << int(get(QStringLiteral("path.%1.load.last").arg(kTargetBaud)))
        << ". The path, the window and mbpoll run side by side, each on a simulator of its own, "
           "so that whatever else the machine does weighs on all three alike. CPU per poll is "
           "user + system time from reply "
        << int(get(QStringLiteral("path.%1.load.first").arg(kTargetBaud))) << " to reply "
        << int(get(QStringLiteral("path.%1.load.last").arg(kTargetBaud)))
        << " divided by the polls sent meanwhile: `getrusage` of the tool's process, and the "
           "scheduler's run time of mbpoll from `/proc/PID/task/*/schedstat` (the same kernel "
           "account). Wake-ups are context switches, faults are minor page faults, both a poll. "
           "mbpoll runs as `mbpoll -m rtu -a 1 -r 1 -c 24 -t 4 -b N -P none -l PAUSE` with PAUSE "
           "the interval less the line time of one poll, so that its requests are as far apart "
           "as the tool's; it prints its 24 values a poll to /dev/null. The X server's CPU for "
           "the window is counted apart. Resident memory is VmRSS; anonymous memory (RssAnon: "
           "heap and private pages) tells a leak from pages of libraries and fonts.\n\n"
        << "| Figure | Tool | Limit or peer | Ratio |\n|---|---|---|---|\n";
    for (int baud : kBauds) {
        const QString peer = QStringLiteral("mbpoll.%1.").arg(baud);
        const double peerCpu = get(peer + QStringLiteral("load.cpu_per_poll_ms"));
        for (const char *mode : {"path", "window"}) {
            const QString k = QStringLiteral("%1.%2.load.").arg(QLatin1String(mode)).arg(baud);
            const double cpu = get(k + QStringLiteral("cpu_per_poll_ms"));
            out << "| CPU per poll, " << mode << ", " << baud << " baud, "
                << int(get(k + QStringLiteral("interval_ms"))) << " ms | " << number(cpu, 3)
                << " ms; " << number(get(k + QStringLiteral("switches_per_poll")), 0)
                << " wake-ups, " << number(get(k + QStringLiteral("faults_per_poll")), 0)
                << " faults (" << int(get(k + QStringLiteral("polls"))) << " polls) | mbpoll "
                << number(peerCpu, 3) << " ms; "
                << number(get(peer + QStringLiteral("load.switches_per_poll")), 0)
                << " wake-ups, " << number(get(peer + QStringLiteral("load.faults_per_poll")), 0)
                << " faults (pause " << int(get(peer + QStringLiteral("pause_ms"))) << " ms, "
                << int(get(peer + QStringLiteral("load.polls"))) << " polls) | "
                << times(cpu / peerCpu) << " |\n";
        }
        const QString w = QStringLiteral("window.%1.load.").arg(baud);
        if (has(w + QStringLiteral("xserver_cpu_per_poll_ms")))
            out << "| X server CPU per poll of the window, " << baud << " baud | "
                << number(get(w + QStringLiteral("xserver_cpu_per_poll_ms")), 3)
                << " ms | mbpoll " << number(peerCpu, 3) << " ms (draws nothing) | "
                << times(get(w + QStringLiteral("xserver_cpu_per_poll_ms")) / peerCpu) << " |\n";
    }
    for (int baud : kBauds) {
        const QString peer = QStringLiteral("mbpoll.%1.").arg(baud);
        for (const char *mode : {"path", "window"}) {
            const QString s = QStringLiteral("%1.%2.").arg(QLatin1String(mode)).arg(baud);
            const QString k = s + QStringLiteral("load.");
            const double first = get(k + QStringLiteral("rss_first_kib"));
            const double last = get(k + QStringLiteral("rss_last_kib"));
            const int firstPoll = int(get(k + QStringLiteral("first")));
            const int lastPoll = int(get(k + QStringLiteral("last")));
            out << "| Resident after start-up, " << mode << ", " << baud << " baud | "
                << mib(get(s + QStringLiteral("rss_startup_kib"))) << " | mbpoll "
                << mib(get(peer + QStringLiteral("rss_startup_kib"))) << " | "
                << times(get(s + QStringLiteral("rss_startup_kib"))
                         / get(peer + QStringLiteral("rss_startup_kib")))
                << " |\n"
                << "| Resident after " << lastPoll << " polls, " << mode << ", " << baud
                << " baud | "
                << mib(last) << " (anonymous " << mib(get(k + QStringLiteral("rss_anon_last_kib")))
                << ") | 40 MiB; mbpoll " << mib(get(peer + QStringLiteral("load.rss_last_kib")))
                << " | " << number(last / 1024.0 / kRssTargetMiB, 2) << " of the limit; "
                << times(last / get(peer + QStringLiteral("load.rss_last_kib"))) << " mbpoll |\n"
                << "| Growth from poll " << firstPoll << " to " << lastPoll << ", " << mode
                << ", " << baud << " baud | " << signedKiB(last - first) << " (anonymous "
                << signedKiB(get(k + QStringLiteral("rss_anon_last_kib"))
                             - get(k + QStringLiteral("rss_anon_first_kib")))
                << "; heap in use "
                << signedKiB(get(k + QStringLiteral("heap_last_kib"))
                             - get(k + QStringLiteral("heap_first_kib")))
                << ") | none; mbpoll "
                << signedKiB(get(peer + QStringLiteral("load.rss_last_kib"))
                             - get(peer + QStringLiteral("load.rss_first_kib")))
                << " | |\n";
        }
    }
    out << "\n";

    const QString peer = QStringLiteral("mbpoll.%1.load.cpu_per_poll_ms").arg(kTargetBaud);
    const struct {
        const char *mode;
        double limit;
    } cpuTargets[] = {{"path", kPathCpuTarget}, {"window", kWindowCpuTarget}};
    for (const auto &c : cpuTargets) {
        double worst = 0;
        QString figures;
        for (int baud : kBauds) {
            const double ratio = get(key(c.mode, baud, "load.cpu_per_poll_ms"))
                                 / get(key("mbpoll", baud, "load.cpu_per_poll_ms"));
            worst = std::isnan(ratio) ? ratio : std::max(worst, ratio);
            figures += (figures.isEmpty() ? QString() : QStringLiteral(", "))
                       + times(ratio) + QStringLiteral(" at ") + QString::number(baud);
        }
        Target t{QStringLiteral("CPU per poll, %1: at most %2 mbpoll's")
                     .arg(QLatin1String(c.mode), times(c.limit)),
                 figures, worst <= c.limit, {}};
        const QString path = QStringLiteral("path.%1.load.").arg(kTargetBaud);
        const QString mb = QStringLiteral("mbpoll.%1.load.").arg(kTargetBaud);
        const double pathCpu = get(path + QStringLiteral("cpu_per_poll_ms"));
        const double wakeUps = get(path + QStringLiteral("switches_per_poll"));
        const double peerWakeUps = get(mb + QStringLiteral("switches_per_poll"));
        const double faults = get(path + QStringLiteral("faults_per_poll"));
        t.reason = QStringLiteral(
            "the simulator writes each byte when its last bit would leave the board, so a reply "
            "arrives byte by byte and the tool wakes %1 times a poll at %2 baud, mbpoll %3 "
            "times; each wake-up costs the tool %4 µs against mbpoll's %5 µs. Qt's event loop "
            "(on GLib) polls and dispatches a socket notifier for every byte where mbpoll only "
            "calls select and read.")
                       .arg(number(wakeUps, 0))
                       .arg(kTargetBaud)
                       .arg(number(peerWakeUps, 0),
                            number(pathCpu * 1000 / wakeUps, 1),
                            number(get(peer) * 1000 / peerWakeUps, 1));
        if (faults > 10)
            t.reason += QStringLiteral(
                " The tool also takes %1 minor page faults a poll (mbpoll %2): the reads of a "
                "reply touch fresh heap pages.")
                            .arg(number(faults, 0),
                                 number(get(mb + QStringLiteral("faults_per_poll")), 0));
        if (QLatin1String(c.mode) == QLatin1String("window"))
            t.reason = QStringLiteral(
                "beyond the path's cost, the window spends %1 ms a poll setting 24 boxes, their "
                "colour and the echo text in real widgets and painting them (section 5).")
                           .arg(number(get(QStringLiteral("window.%1.load.cpu_per_poll_ms")
                                               .arg(kTargetBaud)) - pathCpu, 3));
        targets.push_back(t);
    }

    const int firstPoll = int(get(QStringLiteral("window.%1.load.first").arg(kTargetBaud)));
    const int lastPoll = int(get(QStringLiteral("window.%1.load.last").arg(kTargetBaud)));
    for (const char *mode : {"window", "path"}) {
        double worst = 0;
        double worstAnonOfWorst = 0;
        double worstGrowth = -1e9;
        double worstAnon = -1e9;
        double worstHeap = -1e9;
        for (int baud : kBauds) {
            worstHeap = std::max(worstHeap, get(key(mode, baud, "load.heap_last_kib"))
                                                - get(key(mode, baud, "load.heap_first_kib")));
            const double last = get(key(mode, baud, "load.rss_last_kib"));
            const double anon = get(key(mode, baud, "load.rss_anon_last_kib"));
            if (!(last <= worst)) {
                worst = last;
                worstAnonOfWorst = anon;
            }
            worstGrowth = std::max(worstGrowth, last - get(key(mode, baud, "load.rss_first_kib")));
            worstAnon =
                std::max(worstAnon, anon - get(key(mode, baud, "load.rss_anon_first_kib")));
        }
        Target size{QStringLiteral("Resident memory after %1 polls, %2: at most 40 MiB")
                        .arg(lastPoll)
                        .arg(QLatin1String(mode)),
                    mib(worst) + QStringLiteral(" (larger of both rates)"),
                    worst / 1024.0 <= kRssTargetMiB, {}};
        size.reason = QStringLiteral("of the %1, %2 are anonymous memory (heap and private "
                                     "pages) and the rest pages of mapped files: Qt's "
                                     "libraries, the CJK font.")
                          .arg(mib(worst), mib(worstAnonOfWorst));
        targets.push_back(size);
        Target growth{QStringLiteral("No growth of resident memory from poll %1 to poll %2, %3")
                          .arg(firstPoll)
                          .arg(lastPoll)
                          .arg(QLatin1String(mode)),
                      QStringLiteral("%1, anonymous %2, heap in use %3 (larger of both rates)")
                          .arg(signedKiB(worstGrowth), signedKiB(worstAnon),
                               signedKiB(worstHeap)),
                      worstGrowth <= 0, {}};
        if (worstAnon <= 0)
            growth.reason = QStringLiteral(
                "resident memory rose by %1 KiB without anonymous growth: pages of code, fonts "
                "or stack touched for the first time, not the heap.")
                                .arg(number(worstGrowth, 0));
        else if (worstHeap < worstAnon / 4)
            growth.reason = QStringLiteral(
                "resident memory rose by %1 KiB, %2 KiB of it anonymous, while the heap's memory "
                "in use rose by only %3 KiB: the rest is freed heap memory that the C library "
                "keeps resident, not memory the tool holds. (The serial control reads the port "
                "in chunks of at most 4 KiB; when QSerialPort reserved a fresh 32 KiB chunk for "
                "every one-byte read, the same run crept by +540 KiB over 2,900 polls.)")
                                .arg(number(worstGrowth, 0), number(worstAnon, 0),
                                     number(worstHeap, 0));
        else
            growth.reason = QStringLiteral(
                "resident memory rose by %1 KiB and the heap's memory in use by %2 KiB: memory "
                "is held from poll to poll.")
                                .arg(number(worstGrowth, 0), number(worstHeap, 0));
        targets.push_back(growth);
    }
}

void Report::startUpRows(QTextStream &out, std::vector<Target> &targets) const
{
    const QString k = QStringLiteral("window.startup.");
    const double median = get(k + QStringLiteral("median_ms"));
    out << "## 4. Start-up\n\n"
        << "The real `vr2750k-tool` started " << int(get(k + QStringLiteral("runs")))
        << " times on Xvfb with COM1 on the simulator: from the "
           "`fork` + `execve` to the X server's MapNotify of the tool's window (its _NET_WM_PID), "
           "received by a client that listens to the root window (`bench/bench_startup.cpp`). "
           "After each map the tool's descriptors are checked for the pseudo-terminal.\n\n"
        << "| Figure | Tool | Limit or peer | Ratio |\n|---|---|---|---|\n"
        << "| Start-up to the window mapped, median of " << int(get(k + QStringLiteral("runs")))
        << " | " << number(median, 1) << " ms (min "
        << number(get(k + QStringLiteral("min_ms")), 1)
        << ", max " << number(get(k + QStringLiteral("max_ms")), 1) << "); COM1 open in "
        << int(get(k + QStringLiteral("com1_open_runs"))) << " of "
        << int(get(k + QStringLiteral("runs"))) << " | 100 ms | "
        << number(median / kStartUpTargetMs, 2) << " |\n"
        << "| Resident memory of the real tool, at the map / 1 s later | "
        << mib(get(k + QStringLiteral("rss_mapped_kib"))) << " / "
        << mib(get(k + QStringLiteral("rss_settled_kib"))) << " | 40 MiB | "
        << number(get(k + QStringLiteral("rss_settled_kib")) / 1024.0 / kRssTargetMiB, 2)
        << " |\n\n";
    const bool open = get(k + QStringLiteral("com1_open_runs")) == get(k + QStringLiteral("runs"));
    Target t{QStringLiteral("Start-up to the window mapped with COM1 open: at most 100 ms"),
             number(median, 1) + QStringLiteral(" ms"), median <= kStartUpTargetMs && open, {}};
    t.reason = open ? QStringLiteral("the median is above the limit.")
                    : QStringLiteral("COM1 was not open at the map in every run.");
    targets.push_back(t);
}

void Report::microRows(QTextStream &out) const
{
    const double lineNs = kPollBytes * 10.0 / kTargetBaud * 1e9;
    out << "## 5. Micro-benchmarks\n\n"
        << "Google Benchmark, CPU time per operation (`bench/bench_codec.cpp`, "
           "`bench/bench_dispatch.cpp`; the window on the offscreen platform). The limit is the "
           "line time of one 24-register poll at 38400 baud, "
        << number(lineNs / 1e6, 2) << " ms.\n\n"
        << "| Figure | Tool | Limit or peer | Ratio |\n|---|---|---|---|\n";
    const std::map<QString, QString> names{
        {QStringLiteral("Crc16OverSixBytes"), QStringLiteral("`crc16` over 6 bytes")},
        {QStringLiteral("RequestAndText"), QStringLiteral("Building a poll request and its text")},
        {QStringLiteral("DecodePollReply"),
         QStringLiteral("Checking a 53-byte poll reply and making its 24 display texts")},
        {QStringLiteral("EchoTextOfPollReply"), QStringLiteral("Echo text of a 53-byte reply")},
        {QStringLiteral("DispatchPollReplyInWindow"),
         QStringLiteral("The dispatcher's whole update of the 24 boxes in the real window")},
        {QStringLiteral("DispatchPollReplyAndRepaint"),
         QStringLiteral("The same, with the repaint it causes")},
    };
    for (const Micro &m : m_micro) {
        const auto it = names.find(m.name);
        const QString name = it == names.end() ? m.name : it->second;
        const QString time = m.ns < 1e3 ? number(m.ns, 1) + QStringLiteral(" ns")
                                        : number(m.ns / 1e3, 1) + QStringLiteral(" µs");
        out << "| " << name << " | " << time << " | " << number(lineNs / 1e6, 2) << " ms | "
            << QString::number(m.ns / lineNs, 'g', 2) << " |\n";
    }
    out << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!options.parse(app.arguments().mid(1)) || !options.require({"results", "micro", "out"}))
        return 2;
    Report report;
    if (!report.readResults(options.text(QStringLiteral("results")))) {
        std::fprintf(stderr, "bench_report: no results\n");
        return 1;
    }
    for (const QString &file : options.text(QStringLiteral("micro")).split(u',')) {
        if (!report.readMicro(file)) {
            std::fprintf(stderr, "bench_report: %s holds no benchmarks\n", qPrintable(file));
            return 1;
        }
    }
    QFile out(options.text(QStringLiteral("out")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bench_report: %s cannot be written\n", qPrintable(out.fileName()));
        return 1;
    }
    out.write(report.write(options).toUtf8());
    return 0;
}
