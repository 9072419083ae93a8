// BENCHMARKS.md from the figures of one bench/run: the drivers' results (JSON lines of key and
// value) and Google Benchmark's JSON output of the micro-benchmarks. It writes figures and
// verdicts only. Everything in the file below the marker line is written by hand (why a target is
// missed) and kept as it is; the generated part ends with the compared figures of the run, which
// the next run sets beside its own.
//   bench_report --results FILE --micro FILE[,FILE...] --out BENCHMARKS.md
//                [--mbpoll VERSION] [--xvfb VERSION] [--minutes M] [--quick 0|1]
//                [--reference NAME]   (the earlier build of the tool that the run set beside it)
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "bench/support.h"

namespace {

constexpr int kBauds[] = {9600, 38400};
constexpr double kOverheadTargetMs = 1.0;
constexpr double kIntervalTargetMs = 0.5;
constexpr double kWindowCpuTarget = 2.5;   // x the path's
constexpr double kPathCpuTarget = 1.0;     // x mbpoll
constexpr double kWindowPeerCpuTarget = 12.0;  // x mbpoll
constexpr double kRssTargetMiB = 40.0;
constexpr double kStartUpTargetMs = 100.0;
constexpr int kTargetBaud = 38400;         // where the overhead and CPU targets apply
constexpr double kOneShotMarginMs = 5.0;   // the command line's read: at most mbpoll's + this
constexpr double kCliCpuTarget = 1.0;      // x mbpoll
constexpr double kCliRssTargetMiB = 12.0;
constexpr double kScanMarginMs = 3000;     // one board: at most this; several: a sweep + this
constexpr int kScanBauds[] = {2400, 4800, 9600, 19200, 38400};  // `scan --baud all`
constexpr double kReferenceStartUpMarginMs = 3.0;  // start-up: at most the reference's + this
constexpr double kReferenceCpuTarget = 1.05;       // the real tool's CPU per poll: x reference
constexpr int kPollBytes = 8 + 53;

const QString kHandMarker = QStringLiteral(
    "<!-- Written by hand below this line; bench/run keeps it when it rewrites what is above. -->");
const QString kFiguresStart = QStringLiteral("<!-- compared figures: ");
const QString kFiguresEnd = QStringLiteral(" -->");

// The figures set beside the run before's: all of them get worse as they grow. The allowance is
// the run-to-run spread measured on this machine (BENCHMARKS.md names the runs), rounded up: a
// share of the figure before, and at least an absolute amount in the figure's unit.
struct Compared {
    const char *key;
    const char *what;
    double share;
    double floor;
};
const Compared kCompared[] = {
    {"path.9600.overhead.excess_p99_ms", "Overhead p99, path, 9600 baud (ms)", 0, 0.15},
    {"path.38400.overhead.excess_p99_ms", "Overhead p99, path, 38400 baud (ms)", 0, 0.15},
    {"window.9600.overhead.excess_p99_ms", "Overhead p99, window, 9600 baud (ms)", 0, 0.3},
    {"window.38400.overhead.excess_p99_ms", "Overhead p99, window, 38400 baud (ms)", 0, 0.3},
    {"path.9600.interval50.error_p99_ms", "Interval error p99 at 50 ms, path, 9600 baud (ms)", 0,
     0.3},
    {"path.38400.interval50.error_p99_ms", "Interval error p99 at 50 ms, path, 38400 baud (ms)", 0,
     0.3},
    {"path.9600.interval1000.error_p99_ms",
     "Interval error p99 at 1000 ms, path, 9600 baud (ms)", 0, 2.5},
    {"path.38400.interval1000.error_p99_ms",
     "Interval error p99 at 1000 ms, path, 38400 baud (ms)", 0, 2.5},
    {"path.9600.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, path, 9600 baud", 0.15, 0},
    {"path.38400.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, path, 38400 baud", 0.15, 0},
    {"window.9600.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, window, 9600 baud", 0.15, 0},
    {"window.38400.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, window, 38400 baud", 0.15, 0},
    {"path.9600.load.rss_last_kib", "Resident after the last poll, path, 9600 baud (KiB)", 0, 256},
    {"path.38400.load.rss_last_kib", "Resident after the last poll, path, 38400 baud (KiB)", 0,
     256},
    {"window.9600.load.rss_last_kib", "Resident after the last poll, window, 9600 baud (KiB)", 0,
     256},
    {"window.38400.load.rss_last_kib", "Resident after the last poll, window, 38400 baud (KiB)",
     0, 256},
    {"window.startup.median_ms", "Start-up to the window mapped, median (ms)", 0.25, 0},
    {"micro.Crc16OverSixBytes_ns", "`crc16` over 6 bytes (ns)", 0.15, 0},
    {"micro.RequestAndText_ns", "Building a poll request and its text (ns)", 0.15, 0},
    {"micro.DecodePollReply_ns", "Checking a poll reply and making its texts (ns)", 0.15, 0},
    {"micro.EchoTextOfPollReply_ns", "Echo text of a 53-byte reply (ns)", 0.15, 0},
    {"micro.DispatchPollReplyInWindow_ns", "The dispatcher's update of the window (ns)", 0.15, 0},
    {"micro.DispatchPollReplyAndRepaint_ns", "The same, with the repaint (ns)", 0.15, 0},
    {"cli.oneshot.median_ms", "One-shot read, command line, median (ms)", 0.1, 0},
    {"cli.38400.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, command line, 38400 baud", 0.15, 0},
    {"cli.38400.load.rss_last_kib", "Resident after the last poll, command line (KiB)", 0, 256},
    {"cli.scan.one.wall_ms", "Scan of every speed, one board (ms)", 0.1, 0},
    {"cli.scan.three.wall_ms", "Scan of every speed, three boards at one (ms)", 0.02, 0},
};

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

// A figure as it is printed where its unit is not known: as many decimals as it needs.
QString plain(double value)
{
    const double magnitude = std::fabs(value);
    return number(value, magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3);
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
    // The compared figures that the file written before holds; false when it holds none.
    bool readBefore(const QString &generated);
    QString write(const Options &options) const;

private:
    struct Target {
        QString what;
        QString figure;
        bool met;
    };

    double get(const QString &key) const;
    bool has(const QString &key) const { return m_figures.count(key) > 0; }
    QString machine(const Options &options) const;
    std::vector<Target> targets() const;
    void overheadRows(QTextStream &out) const;
    void intervalRows(QTextStream &out) const;
    void loadRows(QTextStream &out) const;
    void startUpRows(QTextStream &out) const;
    void microRows(QTextStream &out) const;
    void commandLineRows(QTextStream &out) const;
    void commandLineTargets(std::vector<Target> &all) const;
    // A scan's limit, and what it took when it swept every speed, from its figures under `c`.
    double scanLimitMs(const QString &c) const;
    double everySpeedSweepsMs(const QString &c) const;
    // This build beside an earlier one, named `reference`; nothing when the run had none.
    void referenceRows(QTextStream &out, const QString &reference) const;
    void referenceTargets(std::vector<Target> &all, const QString &reference) const;
    // The compared figures beside the run before's; the ones worse by more than the allowance.
    QStringList comparisonRows(QTextStream &out) const;
    QString comparedFigures() const;

    std::map<QString, double> m_figures;
    std::map<QString, double> m_before;
    QString m_beforeWhen;
    // When this run was written, as the next one names it.
    QString m_when =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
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
    // CPU a poll beside mbpoll's of the same run, which weighs the machine's load out.
    for (const char *mode : {"path", "window", "cli"}) {
        for (int baud : kBauds) {
            const QString cpu = key(mode, baud, "load.cpu_per_poll_ms");
            const QString peer = key("mbpoll", baud, "load.cpu_per_poll_ms");
            if (has(cpu) && has(peer))
                m_figures[key(mode, baud, "load.cpu_vs_mbpoll")] =
                    m_figures[cpu] / m_figures[peer];
        }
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
        const QString name = o.value(QStringLiteral("name")).toString();
        const double ns = o.value(QStringLiteral("cpu_time")).toDouble() * scale;
        m_micro.push_back({name, ns});
        m_figures[QStringLiteral("micro.") + name + QStringLiteral("_ns")] = ns;
    }
    return !runs.isEmpty();
}

bool Report::readBefore(const QString &generated)
{
    const qsizetype start = generated.indexOf(kFiguresStart);
    if (start < 0)
        return false;
    const qsizetype from = start + kFiguresStart.size();
    const qsizetype end = generated.indexOf(kFiguresEnd, from);
    if (end < 0)
        return false;
    const QJsonObject o =
        QJsonDocument::fromJson(generated.mid(from, end - from).toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("when"))
            m_beforeWhen = it.value().toString();
        else
            m_before[it.key()] = it.value().toDouble();
    }
    return !m_before.empty();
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
    parts.append(m_when);
    return parts.join(QStringLiteral(", "));
}

QString Report::write(const Options &options) const
{
    QString text;
    QTextStream out(&text);
    QString body;
    QTextStream rows(&body);
    overheadRows(rows);
    intervalRows(rows);
    loadRows(rows);
    startUpRows(rows);
    microRows(rows);
    commandLineRows(rows);
    const QStringList slower = comparisonRows(rows);
    const QString reference =
        options.text(QStringLiteral("reference"), QStringLiteral("the reference"));
    referenceRows(rows, reference);
    std::vector<Target> all = targets();
    commandLineTargets(all);
    referenceTargets(all, reference);
    if (!m_before.empty()) {
        all.push_back({QStringLiteral("Nothing slower than in the run before (%1) by more than the "
                                      "run-to-run spread (section 7)")
                           .arg(m_beforeWhen),
                       slower.isEmpty()
                           ? QStringLiteral("none slower")
                           : QStringLiteral("slower: ") + slower.join(QStringLiteral("; ")),
                       slower.isEmpty()});
    }

    out << "# Benchmarks\n\n"
        << "Written by `bench/run`, which reproduces every figure here on a fresh clone: it "
           "installs what is missing from Debian's packages (`scripts/setup`), builds in release "
           "mode into `build-release/`, runs the measurements below and rewrites this file down "
           "to the line below which the reasons for a missed target are written by hand.";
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
           "replies at the line rate (10 bit times a byte) after a turnaround of 3 ms and answers "
           "only at its own speed, chosen in the tool's baud list after start-up. Two subjects, "
           "from one source (`bench/bench_poll.cpp`):\n\n"
        << "- **path**: the transaction path alone, without a window: the jobs (`app/jobs.h`) "
           "and the real serial control on QSerialPort, with the fake panel of the tests, which "
           "only keeps texts (`bench_path`).\n"
        << "- **window**: the whole tool, its window shown on Xvfb (X11, not the offscreen "
           "platform), driven through its buttons (`bench_window`).\n\n"
        << "The peer is Debian's `mbpoll`, reading the same 24 registers from its own simulator "
           "at the same request spacing (`bench/bench_process.cpp`).\n\n";

    out << "## Targets\n\n| Target | Figure | Verdict |\n|---|---|---|\n";
    for (const Target &t : all)
        out << "| " << t.what << " | " << t.figure << " | " << verdict(t.met) << " |\n";
    out << "\nWhy a target is missed is written by hand at the end of this file.\n\n";
    out << body;
    if (!m_missing.isEmpty())
        out << "\n**Figures missing from this run:** " << m_missing.join(QStringLiteral(", "))
            << ".\n";
    out << "\n" << kFiguresStart << comparedFigures() << kFiguresEnd << "\n";
    out.flush();
    return text;
}

std::vector<Report::Target> Report::targets() const
{
    std::vector<Target> all;
    for (const char *mode : {"path", "window"}) {
        const double excess = get(key(mode, kTargetBaud, "overhead.excess_p99_ms"));
        all.push_back({QStringLiteral("Overhead above the line-time limit, p99 at %1 baud, %2: at "
                                      "most %3 ms")
                           .arg(kTargetBaud)
                           .arg(QLatin1String(mode), number(kOverheadTargetMs, 0)),
                       QStringLiteral("+%1 ms").arg(number(excess, 2)),
                       excess <= kOverheadTargetMs});
    }
    for (int interval : {50, 1000}) {
        double worst = 0;
        int worstBaud = 0;
        for (int baud : kBauds) {
            const double p99 = get(QStringLiteral("window.%1.interval%2.error_p99_ms")
                                       .arg(baud)
                                       .arg(interval));
            if (!(p99 <= worst)) {
                worst = p99;
                worstBaud = baud;
            }
        }
        all.push_back({QStringLiteral("Interval error p99 at %1 ms, window: at most %2 ms")
                           .arg(interval)
                           .arg(number(kIntervalTargetMs, 1)),
                       QStringLiteral("%1 ms (worst of both rates, %2 baud)")
                           .arg(number(worst, 3))
                           .arg(worstBaud),
                       worst <= kIntervalTargetMs});
    }
    {
        const double window = get(key("window", kTargetBaud, "load.cpu_per_poll_ms"));
        const double path = get(key("path", kTargetBaud, "load.cpu_per_poll_ms"));
        const double ratio = window / path;
        all.push_back({QStringLiteral("CPU per poll at %1 baud / %2 ms, window: at most %3 the "
                                      "path's")
                           .arg(kTargetBaud)
                           .arg(int(get(key("window", kTargetBaud, "load.interval_ms"))))
                           .arg(times(kWindowCpuTarget)),
                       QStringLiteral("%1 (%2 ms against %3 ms)")
                           .arg(times(ratio), number(window, 3), number(path, 3)),
                       ratio <= kWindowCpuTarget});
    }
    const struct {
        const char *mode;
        double limit;
    } cpuTargets[] = {{"path", kPathCpuTarget}, {"window", kWindowPeerCpuTarget}};
    for (const auto &c : cpuTargets) {
        double worst = 0;
        QString figures;
        for (int baud : kBauds) {
            const double ratio = get(key(c.mode, baud, "load.cpu_vs_mbpoll"));
            worst = std::isnan(ratio) ? ratio : std::max(worst, ratio);
            figures += (figures.isEmpty() ? QString() : QStringLiteral(", "))
                       + times(ratio) + QStringLiteral(" at ") + QString::number(baud);
        }
        all.push_back({QStringLiteral("CPU per poll, %1: at most %2 mbpoll's")
                           .arg(QLatin1String(c.mode), times(c.limit)),
                       figures, worst <= c.limit});
    }
    const int firstPoll = int(get(key("window", kTargetBaud, "load.first")));
    const int lastPoll = int(get(key("window", kTargetBaud, "load.last")));
    for (const char *mode : {"window", "path"}) {
        double worst = 0;
        double worstGrowth = -1e9;
        double worstAnon = -1e9;
        double worstHeap = -1e9;
        for (int baud : kBauds) {
            worstHeap = std::max(worstHeap, get(key(mode, baud, "load.heap_last_kib"))
                                                - get(key(mode, baud, "load.heap_first_kib")));
            const double last = get(key(mode, baud, "load.rss_last_kib"));
            if (!(last <= worst))
                worst = last;
            worstGrowth = std::max(worstGrowth, last - get(key(mode, baud, "load.rss_first_kib")));
            worstAnon = std::max(worstAnon, get(key(mode, baud, "load.rss_anon_last_kib"))
                                                - get(key(mode, baud, "load.rss_anon_first_kib")));
        }
        all.push_back({QStringLiteral("Resident memory after %1 polls, %2: at most %3 MiB")
                           .arg(lastPoll)
                           .arg(QLatin1String(mode))
                           .arg(kRssTargetMiB),
                       mib(worst) + QStringLiteral(" (larger of both rates)"),
                       worst / 1024.0 <= kRssTargetMiB});
        all.push_back({QStringLiteral("No growth of resident memory from poll %1 to poll %2, %3")
                           .arg(firstPoll)
                           .arg(lastPoll)
                           .arg(QLatin1String(mode)),
                       QStringLiteral("%1, anonymous %2, heap in use %3 (larger of both rates)")
                           .arg(signedKiB(worstGrowth), signedKiB(worstAnon),
                                signedKiB(worstHeap)),
                       worstGrowth <= 0});
    }
    const QString k = QStringLiteral("window.startup.");
    const double median = get(k + QStringLiteral("median_ms"));
    const bool open = get(k + QStringLiteral("com1_open_runs")) == get(k + QStringLiteral("runs"));
    all.push_back({QStringLiteral("Start-up to the window mapped with COM1 open: at most %1 ms")
                       .arg(kStartUpTargetMs),
                   number(median, 1) + QStringLiteral(" ms")
                       + (open ? QString() : QStringLiteral(", COM1 not open in every run")),
                   median <= kStartUpTargetMs && open});
    return all;
}

void Report::overheadRows(QTextStream &out) const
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
}

void Report::intervalRows(QTextStream &out) const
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
                    << number(get(k + QStringLiteral("spacing_mean_ms")), 3) << " ms) | "
                    << number(kIntervalTargetMs, 1) << " ms";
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
}

void Report::loadRows(QTextStream &out) const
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
           "mbpoll (`bench/bench_process.cpp`) runs as "
           "`mbpoll -m rtu -a 1 -r 1 -c 24 -t 4 -b N -P none -l PAUSE` with PAUSE "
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
}

void Report::startUpRows(QTextStream &out) const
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
}

void Report::microRows(QTextStream &out) const
{
    const double lineNs = kPollBytes * 10.0 / kTargetBaud * 1e9;
    out << "## 5. Micro-benchmarks\n\n"
        << "Google Benchmark, CPU time per operation (`bench/bench_micro.cpp`; the window on the "
           "offscreen platform). The limit is the "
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
        {QStringLiteral("DispatchLiveReplyAndRepaint"),
         QStringLiteral("The same for a reply whose 6 measurements change and 18 settings repeat, "
                        "with the repaint")},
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

void Report::commandLineRows(QTextStream &out) const
{
    if (!has(QStringLiteral("cli.oneshot.median_ms")) && !has(QStringLiteral("cli.scan.one.wall_ms"))
        && !has(key("cli", kTargetBaud, "load.cpu_per_poll_ms")))
        return;
    out << "## 6. The command line beside mbpoll\n\n"
        << "`vr2750k` on a simulator of its own, in the same run as mbpoll "
           "(`bench/bench_process.cpp`). The one-shot read is `vr2750k read --port LINK --baud N` "
           "against `mbpoll ... -1`, run in turn, from the process's start to its exit. "
           "`vr2750k monitor --interval 50` runs beside the path, the window and mbpoll of "
           "section 3, measured as mbpoll is. The scans are `vr2750k scan --baud all` with the "
           "default timeout and no retries, against one board at address 1 and against boards at "
           "3, 17 and 200, all at the simulator's speed; a sweep is 247 × (timeout + a request's "
           "line time), and the scan before the address read swept every speed.\n\n"
        << "| Figure | Command line | Limit or peer | Ratio |\n|---|---|---|---|\n";
    if (has(QStringLiteral("cli.oneshot.median_ms"))) {
        const double tool = get(QStringLiteral("cli.oneshot.median_ms"));
        const double peer = get(QStringLiteral("mbpoll.oneshot.median_ms"));
        out << "| One-shot read of 24 registers, " << int(get(QStringLiteral("cli.oneshot.baud")))
            << " baud, median of " << int(get(QStringLiteral("cli.oneshot.runs"))) << " | "
            << number(tool, 1) << " ms (min "
            << number(get(QStringLiteral("cli.oneshot.min_ms")), 1)
            << ", max " << number(get(QStringLiteral("cli.oneshot.max_ms")), 1) << ") | mbpoll "
            << number(peer, 1) << " ms (min "
            << number(get(QStringLiteral("mbpoll.oneshot.min_ms")), 1) << ", max "
            << number(get(QStringLiteral("mbpoll.oneshot.max_ms")), 1) << ") | "
            << times(tool / peer) << " |\n";
    }
    const QString k = key("cli", kTargetBaud, "load.");
    if (has(k + QStringLiteral("cpu_per_poll_ms"))) {
        const QString peer = key("mbpoll", kTargetBaud, "");
        const double cpu = get(k + QStringLiteral("cpu_per_poll_ms"));
        const double peerCpu = get(peer + QStringLiteral("load.cpu_per_poll_ms"));
        out << "| CPU per poll, `monitor`, " << kTargetBaud << " baud, "
            << int(get(k + QStringLiteral("interval_ms"))) << " ms | " << number(cpu, 3) << " ms; "
            << number(get(k + QStringLiteral("switches_per_poll")), 0) << " wake-ups, "
            << number(get(k + QStringLiteral("faults_per_poll")), 0) << " faults ("
            << int(get(k + QStringLiteral("polls"))) << " polls) | mbpoll " << number(peerCpu, 3)
            << " ms | " << times(cpu / peerCpu) << " |\n"
            << "| Request spacing of `monitor`, median / p99 of the error | "
            << number(get(key("cli", kTargetBaud, "spacing.median_ms")), 2) << " ms / "
            << number(get(key("cli", kTargetBaud, "spacing.error_p99_ms")), 3)
            << " ms | mbpoll " << number(get(peer + QStringLiteral("spacing.median_ms")), 2)
            << " ms | |\n"
            << "| Resident, `monitor`, after start-up / after "
            << int(get(key("window", kTargetBaud, "load.last"))) << " polls | "
            << mib(get(key("cli", kTargetBaud, "rss_startup_kib"))) << " / "
            << mib(get(k + QStringLiteral("rss_last_kib"))) << " | "
            << number(kCliRssTargetMiB, 0) << " MiB; mbpoll "
            << mib(get(peer + QStringLiteral("load.rss_last_kib"))) << " | "
            << number(get(k + QStringLiteral("rss_last_kib")) / 1024.0 / kCliRssTargetMiB, 2)
            << " of the limit |\n";
    }
    for (const char *boards : {"one", "three"}) {
        const QString c = QStringLiteral("cli.scan.%1.").arg(QLatin1String(boards));
        if (!has(c + QStringLiteral("wall_ms")))
            continue;
        const double wall = get(c + QStringLiteral("wall_ms"));
        const double limit = scanLimitMs(c);
        out << "| Scan of every speed, " << int(get(c + QStringLiteral("boards")))
            << (get(c + QStringLiteral("boards")) == 1 ? " board" : " boards") << " at "
            << int(get(c + QStringLiteral("baud"))) << " baud | " << number(wall / 1000, 2)
            << " s | " << number(limit / 1000, 2) << " s; a sweep at every speed "
            << number(everySpeedSweepsMs(c) / 1000, 1) << " s | "
            << number(wall / limit, 3) << " of the limit |\n";
    }
    out << "\n";
}

double Report::everySpeedSweepsMs(const QString &c) const
{
    double ms = 0;
    for (const int baud : kScanBauds) {
        ms += get(c + QStringLiteral("addresses"))
            * (get(c + QStringLiteral("timeout_ms")) + 8 * 10 * 1000.0 / baud);
    }
    return ms;
}

double Report::scanLimitMs(const QString &c) const
{
    if (get(c + QStringLiteral("boards")) == 1)
        return kScanMarginMs;
    return get(c + QStringLiteral("addresses"))
        * (get(c + QStringLiteral("timeout_ms")) + get(c + QStringLiteral("request_ms")))
        + kScanMarginMs;
}

void Report::commandLineTargets(std::vector<Target> &all) const
{
    if (has(QStringLiteral("cli.oneshot.median_ms"))) {
        const double tool = get(QStringLiteral("cli.oneshot.median_ms"));
        const double peer = get(QStringLiteral("mbpoll.oneshot.median_ms"));
        all.push_back({QStringLiteral("One-shot read of 24 registers at %1 baud, start to exit, "
                                      "command line: at most mbpoll's + %2 ms")
                           .arg(int(get(QStringLiteral("cli.oneshot.baud"))))
                           .arg(kOneShotMarginMs),
                       QStringLiteral("%1 ms against mbpoll's %2 ms (medians)")
                           .arg(number(tool, 1), number(peer, 1)),
                       tool <= peer + kOneShotMarginMs});
    }
    const QString k = key("cli", kTargetBaud, "load.");
    if (has(k + QStringLiteral("cpu_per_poll_ms"))) {
        const double ratio = get(k + QStringLiteral("cpu_vs_mbpoll"));
        all.push_back({QStringLiteral("CPU per poll, command line `monitor --interval %1` at %2 "
                                      "baud: at most %3 mbpoll's")
                           .arg(int(get(k + QStringLiteral("interval_ms"))))
                           .arg(kTargetBaud)
                           .arg(times(kCliCpuTarget)),
                       times(ratio), ratio <= kCliCpuTarget});
        const double rss = get(k + QStringLiteral("rss_last_kib"));
        all.push_back({QStringLiteral("Resident memory of `monitor` after %1 polls: at most %2 MiB")
                           .arg(int(get(key("window", kTargetBaud, "load.last"))))
                           .arg(kCliRssTargetMiB),
                       mib(rss), rss / 1024.0 <= kCliRssTargetMiB});
    }
    for (const char *boards : {"one", "three"}) {
        const QString c = QStringLiteral("cli.scan.%1.").arg(QLatin1String(boards));
        if (!has(c + QStringLiteral("wall_ms")))
            continue;
        const double wall = get(c + QStringLiteral("wall_ms"));
        const bool one = get(c + QStringLiteral("boards")) == 1;
        all.push_back({one ? QStringLiteral("`scan --baud all`, one board: at most %1 s")
                                 .arg(kScanMarginMs / 1000)
                           : QStringLiteral("`scan --baud all`, %1 boards at %2 baud: at most one "
                                            "sweep of %3 addresses at that speed + %4 s")
                                 .arg(int(get(c + QStringLiteral("boards"))))
                                 .arg(int(get(c + QStringLiteral("baud"))))
                                 .arg(int(get(c + QStringLiteral("addresses"))))
                                 .arg(kScanMarginMs / 1000),
                       QStringLiteral("%1 s against %2 s (a sweep at every speed: %3 s)")
                           .arg(number(wall / 1000, 2), number(scanLimitMs(c) / 1000, 2),
                                number(everySpeedSweepsMs(c) / 1000, 1)),
                       wall <= scanLimitMs(c)});
    }
}

void Report::referenceRows(QTextStream &out, const QString &reference) const
{
    const QString start = QStringLiteral("reference.startup.");
    if (!has(start + QStringLiteral("median_ms")))
        return;
    const QString tool = QStringLiteral("window.startup.");
    out << "## 8. Beside an earlier build: " << reference << "\n\n"
        << "The tool as built here beside " << reference
        << ", an earlier commit's `vr2750k-tool` built in release mode in a folder of its own "
           "and named to `bench/run` by `VR_BENCH_REFERENCE`. Start-up: the two started in turn, "
        << int(get(start + QStringLiteral("runs")))
        << " times each, on the same X server and simulator, measured as in section 4. CPU per "
           "poll: both real programs polling cyclically side by side with the runs of section 3, "
           "each on a simulator of its own and both on the second X server, measured as mbpoll "
           "is there; `bench/bench_drive.cpp`, preloaded into each, chooses the simulator's baud, "
           "types the interval and presses \"循环\" once the window has settled, and does nothing "
           "more.\n\n"
        << "| Figure | Tool | " << reference << " | Difference |\n|---|---|---|---|\n";
    const double median = get(tool + QStringLiteral("median_ms"));
    const double before = get(start + QStringLiteral("median_ms"));
    out << "| Start-up to the window mapped, median of " << int(get(start + QStringLiteral("runs")))
        << " | " << number(median, 1) << " ms (min "
        << number(get(tool + QStringLiteral("min_ms")), 1) << ", max "
        << number(get(tool + QStringLiteral("max_ms")), 1) << ") | " << number(before, 1)
        << " ms (min " << number(get(start + QStringLiteral("min_ms")), 1) << ", max "
        << number(get(start + QStringLiteral("max_ms")), 1) << "); COM1 open in "
        << int(get(start + QStringLiteral("com1_open_runs"))) << " of "
        << int(get(start + QStringLiteral("runs"))) << " | "
        << (median >= before ? "+" : "") << number(median - before, 1) << " ms |\n";
    for (int baud : kBauds) {
        const QString k = key("tool", baud, "load.");
        const QString r = key("reference", baud, "load.");
        if (!has(k + QStringLiteral("cpu_per_poll_ms"))
            || !has(r + QStringLiteral("cpu_per_poll_ms")))
            continue;
        const double cpu = get(k + QStringLiteral("cpu_per_poll_ms"));
        const double earlier = get(r + QStringLiteral("cpu_per_poll_ms"));
        out << "| CPU per poll, the real tool, " << baud << " baud, "
            << int(get(k + QStringLiteral("interval_ms"))) << " ms | " << number(cpu, 3) << " ms; "
            << number(get(k + QStringLiteral("switches_per_poll")), 0) << " wake-ups ("
            << int(get(k + QStringLiteral("polls"))) << " polls) | " << number(earlier, 3)
            << " ms; " << number(get(r + QStringLiteral("switches_per_poll")), 0) << " wake-ups ("
            << int(get(r + QStringLiteral("polls"))) << " polls) | " << times(cpu / earlier)
            << " |\n";
    }
    out << "\n";
}

void Report::referenceTargets(std::vector<Target> &all, const QString &reference) const
{
    const QString start = QStringLiteral("reference.startup.");
    if (!has(start + QStringLiteral("median_ms")))
        return;
    const double median = get(QStringLiteral("window.startup.median_ms"));
    const double before = get(start + QStringLiteral("median_ms"));
    all.push_back({QStringLiteral("Start-up to the window mapped, median of %1: at most %2's + %3 "
                                  "ms (section 8)")
                       .arg(int(get(start + QStringLiteral("runs"))))
                       .arg(reference)
                       .arg(kReferenceStartUpMarginMs),
                   QStringLiteral("%1 ms against %2 ms").arg(number(median, 1), number(before, 1)),
                   median <= before + kReferenceStartUpMarginMs});
    double worst = 0;
    QString figures;
    for (int baud : kBauds) {
        const double ratio = get(key("tool", baud, "load.cpu_per_poll_ms"))
                             / get(key("reference", baud, "load.cpu_per_poll_ms"));
        worst = std::isnan(ratio) || std::isnan(worst) ? std::nan("") : std::max(worst, ratio);
        figures += (figures.isEmpty() ? QString() : QStringLiteral(", ")) + times(ratio)
                   + QStringLiteral(" at ") + QString::number(baud);
    }
    all.push_back({QStringLiteral("CPU per poll, window (the real tool): at most %1 %2's "
                                  "(section 8)")
                       .arg(times(kReferenceCpuTarget), reference),
                   figures, worst <= kReferenceCpuTarget});
}

QStringList Report::comparisonRows(QTextStream &out) const
{
    QStringList slower;
    if (m_before.empty())
        return slower;
    out << "## 7. Beside the run before\n\n"
        << "The figures above that most tell a change, set beside those of the run before ("
        << m_beforeWhen
        << "), which the file written then holds. The allowance is the run-to-run spread "
           "measured on this machine, rounded up (the runs are named below the marker line): a "
           "figure beyond it is slower.\n\n"
        << "| Figure | Before | Now | Change | Allowance | Verdict |\n|---|---|---|---|---|---|\n";
    for (const Compared &c : kCompared) {
        const QString k = QLatin1String(c.key);
        const auto before = m_before.find(k);
        if (before == m_before.end() || !has(k))
            continue;
        const double now = get(k);
        const double allowance = std::max(c.floor, c.share * before->second);
        const bool worse = now > before->second + allowance;
        const QString change = before->second != 0
            ? QStringLiteral("%1%2 %").arg(now >= before->second ? QStringLiteral("+") : QString())
                  .arg(number((now / before->second - 1) * 100, 0))
            : QString();
        out << "| " << c.what << " | " << plain(before->second) << " | " << plain(now) << " | "
            << change << " | " << plain(allowance) << " | "
            << (worse ? QStringLiteral("**slower**") : QStringLiteral("within")) << " |\n";
        if (worse)
            slower.append(QString::fromUtf8(c.what));
    }
    out << "\n";
    return slower;
}

QString Report::comparedFigures() const
{
    QJsonObject o;
    o.insert(QStringLiteral("when"), m_when);
    for (const Compared &c : kCompared) {
        const auto it = m_figures.find(QLatin1String(c.key));
        if (it != m_figures.end() && !std::isnan(it->second))
            o.insert(QLatin1String(c.key), it->second);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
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
    // What was written before: the generated part, whose compared figures are the run before's,
    // and the part written by hand, kept as it is.
    QString hand = kHandMarker + QStringLiteral("\n\n## Why a target is missed\n\n");
    if (out.open(QIODevice::ReadOnly)) {
        const QString before = QString::fromUtf8(out.readAll());
        out.close();
        const qsizetype marker = before.indexOf(kHandMarker);
        report.readBefore(marker < 0 ? before : before.left(marker));
        if (marker >= 0)
            hand = before.mid(marker);
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bench_report: %s cannot be written\n", qPrintable(out.fileName()));
        return 1;
    }
    out.write((report.write(options) + u'\n' + hand).toUtf8());
    return 0;
}
