// BENCHMARKS.md from the figures of one bench/run: the drivers' results (JSON lines of key and
// value) and Google Benchmark's JSON output of the micro-benchmarks. It writes figures and
// verdicts only. Everything in the file below the marker line is written by hand (why a target is
// missed) and kept as it is; the generated part ends with the compared figures of the run, which
// the next run sets beside its own.
//   bench_report --results FILE --micro FILE[,FILE...] --out BENCHMARKS.md
//                [--mbpoll VERSION] [--xvfb VERSION] [--minutes M] [--quick 0|1]
//                [--reference NAME]   (the earlier build of the tool that the run set beside it)
//
// The prose of the generated part is the template bench/report.md.in, built into the program:
// this file works out the figures, the rows of the tables and the targets (one table, kTargets,
// each judged once), and fills the template's {{name}} fields and {{#name}} ... {{/name}} blocks.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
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

// The two line speeds at which the drivers' figures are judged and tabled. The rates are part of
// the figures' keys, so a rate added here needs results under its own keys, and some texts and
// table keys further down name 9600 and 38400 literally.
constexpr int kBauds[] = {9600, 38400};
// The shortest round interval whose polls the line carries at `baud`: a poll of the 24 registers
// and its reply take 66 ms at 9600 baud, and a request waits for the line to fall silent.
constexpr int shortInterval(int baud)
{
    // The returned number becomes part of a key, such as "interval100" at 9600 baud and
    // "interval50" at 38400, so it has to equal the interval the drivers polled at. Changing it
    // alone would make the lookup fail.
    return baud >= 38400 ? 50 : 100;
}
// Printed without decimals in the target's text, so a fractional limit such as 1.5 would be judged
// exactly but shown rounded.
constexpr double kOverheadTargetMs = 1.0;
constexpr double kIntervalTargetMs = 0.5;
// The three CPU ratios below are judged at each rate of kBauds and the worse rate decides, so one
// slow rate is enough to miss the target.
constexpr double kWindowCpuTarget = 2.5;   // x the path's
constexpr double kPathCpuTarget = 1.2;     // x mbpoll
constexpr double kWindowPeerCpuTarget = 12.0;  // x mbpoll
// In MiB, while the figures come in KiB: they are divided by 1024 before they are compared. It is
// also the first term of the limit for the trend window.
constexpr double kRssTargetMiB = 40.0;
constexpr double kStartUpTargetMs = 100.0;
// Used to build keys through key(). The entries of kTargets and kLoggedInterval spell out 38400
// themselves, so they have to be changed together with this.
constexpr int kTargetBaud = 38400;         // where the overhead and CPU targets apply
constexpr double kOneShotMarginMs = 5.0;   // the command line's read: at most mbpoll's + this
constexpr double kCliCpuTarget = 1.0;      // x mbpoll
constexpr double kCliRssTargetMiB = 12.0;
// It plays two parts in scanLimitMs: the whole limit for one board, and the amount added to one
// sweep for several boards.
constexpr double kScanMarginMs = 3000;     // one board: at most this; several: a sweep + this
// everySpeedSweepsMs looks up a reply time and a guard for each of these speeds, so the results
// need due_ms and guard_ms figures for all five.
constexpr int kScanBauds[] = {2400, 4800, 9600, 19200, 38400};  // `scan --baud all`
constexpr double kSweepTarget = 1.1;       // a sweep: x its addresses x the master's reply time
// The reference limits come into play when the run measured an earlier build; without its figures,
// the targets that use them are left out of the table.
constexpr double kReferenceOneShotMarginMs = 2.0;  // the command line's read: reference's + this
constexpr double kReferenceStartUpMarginMs = 3.0;  // start-up: at most the reference's + this
constexpr double kReferenceCpuTarget = 1.05;       // the real tool's CPU per poll: x reference
constexpr double kReferenceTrendCpuTarget = 1.5;   // the same with the trend window open
constexpr double kTrendRepaintTargetMs = 5.0;      // six strips of 10^6 polls at 1600 x 600
constexpr double kTrendWindowMiB = 8.0;  // the trend window open: 40 MiB + its history + this
constexpr double kSimTurnaroundMs = 3;     // the simulator's, when it paces its replies
// The bytes that cross the line in one poll, both directions together. At ten bits a byte they
// give the line time that intervalRows and microRows work from.
constexpr int kPollBytes = kRequestBytes + kPollReplyBytes;

const QString kTemplate = QStringLiteral(":/report.md.in");
// main() searches the old file for exactly this text to find where the handwritten part starts. If
// the wording changes, the marker in an existing file is no longer found and the handwritten part
// is replaced by the empty heading.
const QString kHandMarker = QStringLiteral(
    "<!-- Written by hand below this line; bench/run keeps it when it rewrites what is above. -->");
// readBefore() takes what stands between these two texts as JSON. The template has to put the
// compared figures between the same two texts, or the next run finds nothing to compare with.
const QString kFiguresStart = QStringLiteral("<!-- compared figures: ");
const QString kFiguresEnd = QStringLiteral(" -->");

// The figures set beside the run before's: all of them get worse as they grow. The allowance is
// the run-to-run spread measured on this machine (BENCHMARKS.md names the runs), rounded up: a
// share of the figure before, and at least an absolute amount in the figure's unit. `what` may
// hold the template's fields.
struct Compared {
    // The key in m_figures and also the name under which the figure is stored in the written file.
    // Renaming it cuts the link to the run before, and the row is left out until two runs have
    // used the new name.
    const char *key;
    const char *what;
    // A share of the earlier value: 0.15 lets an earlier 0.40 grow by 0.06.
    double share;
    // In the figure's own unit. The larger of this and the share counts, so a 0 here leaves the
    // decision to the share, and a 0 share leaves it to this.
    double floor;
};
// The rows of the comparison appear in this order. An entry needs no condition of its own: it is
// skipped when either run lacks the figure. Since growth counts as worse, a figure that improves
// by growing does not belong here.
const Compared kCompared[] = {
    {"path.9600.overhead.excess_p99_ms", "Overhead p99, path, 9600 baud (ms)", 0, 0.15},
    {"path.38400.overhead.excess_p99_ms", "Overhead p99, path, 38400 baud (ms)", 0, 0.15},
    {"window.9600.overhead.excess_p99_ms", "Overhead p99, window, 9600 baud (ms)", 0, 0.3},
    {"window.38400.overhead.excess_p99_ms", "Overhead p99, window, 38400 baud (ms)", 0, 0.3},
    {"path.9600.interval100.error_p99_ms", "Interval error p99 at 100 ms, path, 9600 baud (ms)",
     0, 0.3},
    {"path.38400.interval50.error_p99_ms", "Interval error p99 at 50 ms, path, 38400 baud (ms)", 0,
     0.3},
    {"window.38400.log.interval50.error_p99_ms",
     "Interval error p99 at 50 ms, window with the session log on, 38400 baud (ms)", 0, 0.3},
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
    {"micro.EchoTextOfPollReply_ns", "Echo text of a {{reply_bytes}}-byte reply (ns)", 0.15, 0},
    {"micro.DispatchPollReplyInWindow_ns", "The dispatcher's update of the window (ns)", 0.15, 0},
    {"micro.DispatchPollReplyAndRepaint_ns", "The same, with the repaint (ns)", 0.15, 0},
    {"micro.TrendRepaintsSixStripsOfAMillionPolls_ns",
     "The trend's full repaint, six strips of a million polls (ns)", 0.15, 0},
    {"trend.memory.rss_kib", "Resident with the trend window open after a day of history (KiB)",
     0, 512},
    {"cli.oneshot.median_ms", "One-shot read, command line, median (ms)", 0.1, 0},
    {"cli.38400.load.cpu_vs_mbpoll", "CPU per poll ÷ mbpoll's, command line, 38400 baud", 0.15, 0},
    {"cli.38400.load.rss_last_kib", "Resident after the last poll, command line (KiB)", 0, 256},
    {"cli.scan.one.wall_ms", "Scan of every speed, one board (ms)", 0.1, 0},
    {"cli.scan.three.wall_ms", "Scan of every speed, three boards at one (ms)", 0.02, 0},
};

// The micro-benchmarks by name, as section 5 names them; `what` may hold the template's fields.
// One that is not here is named as Google Benchmark names it.
const std::map<QString, const char *> kMicroNames{
    {QStringLiteral("Crc16OverSixBytes"), "`crc16` over 6 bytes"},
    {QStringLiteral("RequestAndText"), "Building a poll request and its text"},
    {QStringLiteral("DecodePollReply"),
     "Checking a {{reply_bytes}}-byte poll reply and making its {{registers}} display texts"},
    {QStringLiteral("EchoTextOfPollReply"), "Echo text of a {{reply_bytes}}-byte reply"},
    {QStringLiteral("DispatchPollReplyInWindow"),
     "The dispatcher's whole update of the {{registers}} boxes in the real window"},
    {QStringLiteral("DispatchPollReplyAndRepaint"), "The same, with the repaint it causes"},
    {QStringLiteral("DispatchLiveReplyAndRepaint"),
     "The same for a reply whose 6 measurements change and 18 settings repeat, with the repaint"},
    {QStringLiteral("TrendHistoryAddsAPoll"), "The trend's history: one poll added"},
    {QStringLiteral("TrendDecimatesAMillionPolls"),
     "The trend's six series of a million polls decimated to 1600 pixel columns"},
    {QStringLiteral("TrendRepaintsSixStripsOfAMillionPolls"),
     "The trend's full repaint: six strips of a million polls at 1600 × 600, offscreen"},
};

// Fixed notation, so small values do not turn into exponents inside the tables. A NaN comes out as
// the text "nan", which is how a figure that the run lacks shows up in a cell.
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Takes KiB, the unit of the resident memory figures: 10240 gives "10.0 MiB". A count of bytes has
// to be divided by 1024 first, as trendRows does.
QString mib(double kib)
{
    return number(kib / 1024.0, 1) + QStringLiteral(" MiB");
}

// Adds the plus sign that number() leaves out; a minus comes from number() itself, and zero gets
// no sign. 12 gives "+12 KiB" and -12 gives "-12 KiB".
QString signedKiB(double kib)
{
    return (kib > 0 ? QStringLiteral("+") : QString()) + number(kib, 0) + QStringLiteral(" KiB");
}

// Two decimals below 10 and one from there on: 2.5 gives "2.50 ×" and 12 gives "12.0 ×".
QString times(double ratio)
{
    return number(ratio, ratio < 10 ? 2 : 1) + QStringLiteral(" ×");
}

// A figure's key: "window.38400.load.cpu_per_poll_ms".
QString key(const char *subject, int baud, const char *rest)
{
    // Chained arg() calls fill the lowest marker that is left, so the order here has to follow the
    // markers. An empty `rest` gives a prefix that ends in a dot, such as "mbpoll.38400.", which
    // callers extend.
    return QStringLiteral("%1.%2.%3")
        .arg(QLatin1String(subject))
        .arg(baud)
        .arg(QLatin1String(rest));
}

// The asterisks are Markdown, so that the verdict stands out in bold in the table.
QString verdict(bool met)
{
    return met ? QStringLiteral("**met**") : QStringLiteral("**not met**");
}

// A figure as it is printed where its unit is not known: as many decimals as it needs.
QString plain(double value)
{
    // The size without its sign picks the decimals, which keeps about three significant digits:
    // 152.4 gives "152", 15.24 gives "15.2", 1.524 gives "1.52" and 0.1524 gives "0.152".
    const double magnitude = std::fabs(value);
    return number(value, magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3);
}

// The line of /proc/cpuinfo or /proc/meminfo that starts with `field`, after its colon.
QString procField(const char *path, const char *field)
{
    // An unreadable file and a field that is not found both give an empty text, so the report is
    // still written, with that part of the machine line left empty.
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first matching line wins. That suits /proc/cpuinfo, which repeats its block for each
    // processor, so one "model name" stands for the machine.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

// What fills the template: the text of each {{name}} field, and whether each {{#name}} ...
// {{/name}} block is kept.
struct Fill {
    // The same name may stand in both maps with different meanings: "minutes", "missing" and
    // "reference" are each a field with a text and a block with a condition.
    std::map<QString, QString> fields;
    // false drops the block with everything in it, so fields inside a dropped block are not looked
    // up.
    std::map<QString, bool> blocks;
};

// `text` without its notes ({{! ...}}), with its blocks kept or dropped and its fields filled, in
// one pass, so that a field's text is never read as the template's. A marker alone on its line
// goes with the line's end. A field or block that `fill` does not name is an error, said on stderr.
std::optional<QString> filled(QString text, const Fill &fill)
{
    // A note ends at its first closing brace, so its text cannot hold one. The line end after it
    // goes too, so a note on a line of its own leaves no empty line, which would split a Markdown
    // table.
    static const QRegularExpression note(QStringLiteral("\\{\\{![^}]*\\}\\}\\n?"));
    // MultilineOption lets ^ match at the start of each line. Only the line end is dropped and the
    // marker itself is kept through \1, because the block loop still needs it.
    static const QRegularExpression lineMarker(QStringLiteral("^(\\{\\{[#/]\\w+\\}\\})\\n"),
                                               QRegularExpression::MultilineOption);
    // The closing marker has to carry the opening one's name (\1), and the lazy match stops at the
    // nearest such marker. A block may hold blocks of other names, but not one of its own name.
    static const QRegularExpression block(
        QStringLiteral("\\{\\{#(\\w+)\\}\\}(.*?)\\{\\{/\\1\\}\\}"),
        QRegularExpression::DotMatchesEverythingOption);
    // Word characters only between the braces, so the block markers with # and / do not match as
    // fields.
    static const QRegularExpression field(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    // Notes go before the line markers are looked for: a marker that follows a note's line then
    // stands at the start of its line and is recognised.
    text.remove(note);
    text.replace(lineMarker, QStringLiteral("\\1"));
    // The search starts over after each replacement, because the positions have moved and a kept
    // block may have uncovered blocks inside it. Each round takes out at least one pair of
    // markers, so the loop ends. It runs before the fields are filled, so a value cannot bring in
    // a block.
    for (QRegularExpressionMatch m = block.match(text); m.hasMatch(); m = block.match(text)) {
        const auto kept = fill.blocks.find(m.captured(1));
        // Stopping here makes a misspelt block name visible. Dropping or keeping the block
        // silently would leave a report that looks complete.
        if (kept == fill.blocks.end()) {
            std::fprintf(stderr, "bench_report: the template's block %s has no condition\n",
                         qPrintable(m.captured(1)));
            return std::nullopt;
        }
        text.replace(m.capturedStart(), m.capturedLength(),
                     kept->second ? m.captured(2) : QString());
    }
    QString out;
    qsizetype from = 0;
    // The matches run over `text`, which stays unchanged, while the result grows in `out`. With "a
    // {{x}} b" and x = 1, the first round appends "a " and "1" and moves `from` behind the braces;
    // the return adds " b".
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto value = fill.fields.find(m.captured(1));
        if (value == fill.fields.end()) {
            std::fprintf(stderr, "bench_report: the template's field %s has no text\n",
                         qPrintable(m.captured(1)));
            return std::nullopt;
        }
        out += text.mid(from, m.capturedStart() - from) + value->second;
        from = m.capturedEnd();
    }
    // What follows the last field, or the whole text when it has no field at all.
    return out + text.mid(from);
}

// A target as the table of targets shows it: what it asks, the figure, and its limit; it is met
// when the value is within the limit (a missing figure never is) and what else it asks holds.
struct Judged {
    // The target's wording, with its limits filled in from the constants, so the text follows a
    // changed limit.
    QString what;
    // The measured figure as shown, often with more than is judged, such as both rates while the
    // worse one alone decides.
    QString figure;
    // In the same unit as `limit`. The judging functions convert first, for example from KiB to
    // MiB.
    double value;
    // May itself be measured, such as mbpoll's time plus a margin. If that measurement is NaN, so
    // is the limit, and the target is not met.
    double limit;
    // A second condition beside the limit. Initialisers that leave it out get true, and
    // startUpTarget sets it.
    bool holds = true;

    // The limit itself still counts as met: a growth of 0 against a limit of 0 passes. Comparisons
    // with NaN are false, so the order value <= limit matters; written as !(value > limit), a
    // figure the run lacks would pass.
    bool met() const { return value <= limit && holds; }
};

class Report;

// One target: what it needs to apply, and how it is judged from the run's figures. It needs a
// figure of the run by its key, or kRunBefore, or nothing (nullptr): then it always applies.
struct Target {
    // Decides whether the row appears at all, not whether it is met. A target with nullptr is
    // shown even when its figures are absent and then reads as not met, whereas one with a key is
    // left out when the run has no such figure.
    const char *needs;
    // A plain function pointer, so a lambda in kTargets can be used as long as it captures
    // nothing.
    Judged (*judge)(const Report &);
};
// Recognised by its address and not by its text, so an entry of kTargets has to name this very
// array; an equal string literal would be looked up as a figure's key.
const char kRunBefore[] = "the figures of the run before";

// The figures of the run by key, and the report written from them.
class Report final
{
public:
    [[nodiscard]] bool readResults(const QString &path);
    // May be called once for each file: the benchmarks add up in m_micro and m_figures.
    [[nodiscard]] bool readMicro(const QString &path);
    // The compared figures that the file written before holds; false when it holds none.
    bool readBefore(const QString &generated);
    // The generated part, from `prose`, the template; nothing when the template does not fit.
    std::optional<QString> write(const QString &prose, const Options &options) const;

    // A figure of the run; NaN, and named among the missing, when the run has none.
    double get(const QString &key) const;
    // Asks without noting anything, unlike get(). Use it for optional measurements, so that a run
    // that skipped them does not list them among the missing figures.
    bool has(const QString &key) const { return m_figures.count(key) > 0; }

    // A scan's limit, and what it took when it swept every speed, from its figures under `c`.
    double scanLimitMs(const QString &c) const;
    double everySpeedSweepsMs(const QString &c) const;
    // What a scan waits at one silent address at `baud`: the master's reply time, then the guard.
    double silentAddressMs(const QString &c, int baud) const;
    // A sweep's limit: its addresses, each the master's reply time, with room.
    double sweepLimitMs(const QString &c) const;

    // The earlier build of the tool that the run set beside this one, by name.
    void setReference(const QString &name) { m_reference = name; }
    const QString &reference() const { return m_reference; }

    // Stays false when no earlier file was found or it held no figures; the comparison and its
    // target are then left out.
    bool hasBefore() const { return !m_before.empty(); }
    const QString &beforeWhen() const { return m_beforeWhen; }
    // What the comparison with the run before found slower, once section 7 is written.
    const QStringList &slower() const { return m_slower; }

private:
    QString machine(const Options &options) const;
    // The rows of each section's table; what its prose needs goes into `fill`.
    QString overheadRows(Fill &fill) const;
    // These functions read their figures through get(), so even the ones that take no Fill add to
    // m_missing as a side effect.
    QString intervalRows(Fill &fill) const;
    QString loadRows(Fill &fill) const;
    QString startUpRows(Fill &fill) const;
    QString microRows(Fill &fill) const;
    QString commandLineRows() const;
    // The compared figures beside the run before's; the ones worse by more than the allowance go
    // to slower().
    QString comparisonRows(const Fill &fill) const;
    // This build beside the earlier one; nothing when the run had none.
    QString referenceRows(Fill &fill) const;
    // The trend window: its repaint, and its resident memory after a day of history.
    QString trendRows() const;
    QString targetRows() const;
    QString comparedFigures() const;

    // Holds the drivers' figures under their own keys, the ratios to mbpoll worked out in
    // readResults, and the micro-benchmarks as "micro.<name>_ns". It is filled before write(),
    // which does not change it.
    std::map<QString, double> m_figures;
    // The figures read back from the file that this run is about to replace, under the keys of
    // kCompared as that run knew them.
    std::map<QString, double> m_before;
    QString m_beforeWhen;
    // Stands in the texts when the command line gives no name for the earlier build.
    QString m_reference = QStringLiteral("the reference");
    // When this run was written, as the next one names it.
    QString m_when =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
    struct Micro {
        QString name;
        double ns;
    };
    // Keeps the order of the benchmark files for the table. A name that occurs twice gives two
    // rows here, while m_figures keeps the later value.
    std::vector<Micro> m_micro;
    // mutable because get() is const and still has to note what it did not find. It is complete
    // once all rows and targets have been made.
    mutable QStringList m_missing;
    // Filled by comparisonRows() and read by nothingSlowerTarget(), so the comparison has to be
    // made before the targets are judged.
    mutable QStringList m_slower;
};

// The targets of BENCHMARKS.md, in the order of its table of targets.
Judged overheadTarget(const Report &r, const char *mode)
{
    // The excess is what the drivers measured above the limit set by the line time; nothing is
    // subtracted here. An excess p99 of 0.62 ms is shown as "+0.62 ms" and meets the limit of 1
    // ms.
    const double excess = r.get(key(mode, kTargetBaud, "overhead.excess_p99_ms"));
    return {QStringLiteral("Overhead above the line-time limit, p99 at %1 baud, %2: at most %3 ms")
                .arg(kTargetBaud)
                .arg(QLatin1String(mode), number(kOverheadTargetMs, 0)),
            QStringLiteral("+%1 ms").arg(number(excess, 2)), excess, kOverheadTargetMs};
}

// `interval` 0: each rate's shortest round interval.
Judged intervalTarget(const Report &r, int interval)
{
    double worst = 0;
    int worstBaud = 0;
    for (int baud : kBauds) {
        // With `interval` 0 the keys are window.9600.interval100 and window.38400.interval50; with
        // 1000 both rates use interval1000. The figures of the two rates are then judged as one
        // target by the larger: 0.210 and 0.340 ms give 0.340 ms at 38400 baud.
        const double p99 = r.get(QStringLiteral("window.%1.interval%2.error_p99_ms")
                                     .arg(baud)
                                     .arg(interval > 0 ? interval : shortInterval(baud)));
        if (!(p99 <= worst)) {
            worst = p99;
            worstBaud = baud;
        }
    }
    const QString at = interval > 0 ? QStringLiteral("%1 ms").arg(interval)
                                    : QStringLiteral("%1 ms at 9600 baud, %2 ms at 38400")
                                          .arg(shortInterval(9600))
                                          .arg(shortInterval(38400));
    return {QStringLiteral("Interval error p99 at %1, window: at most %2 ms")
                .arg(at, number(kIntervalTargetMs, 1)),
            QStringLiteral("%1 ms (worst of both rates, %2 baud)")
                .arg(number(worst, 3))
                .arg(worstBaud),
            worst, kIntervalTargetMs};
}

// The window's interval with its session log on, where the line is busiest: the log's own
// thread writes, syncs and compresses, and polling does not wait for it.
constexpr char kLoggedInterval[] = "window.38400.log.interval50.error_p99_ms";

Judged loggedIntervalTarget(const Report &r)
{
    // The same constant is the condition in kTargets, so a run that did not measure with the log
    // on has no such row instead of a missed target.
    const double p99 = r.get(QString::fromLatin1(kLoggedInterval));
    return {QStringLiteral("Interval error p99 at 50 ms, window with the session log on, 38400 "
                           "baud: at most %1 ms")
                .arg(number(kIntervalTargetMs, 1)),
            QStringLiteral("%1 ms").arg(number(p99, 3)), p99, kIntervalTargetMs};
}

Judged windowCpuTarget(const Report &r)
{
    double worst = 0;
    QString figures;
    for (int baud : kBauds) {
        // Both figures come from the same run at the same rate, so what remains is the cost of the
        // window over the bare path: 0.500 ms against 0.250 ms gives "2.00 ×".
        const double window = r.get(key("window", baud, "load.cpu_per_poll_ms"));
        const double path = r.get(key("path", baud, "load.cpu_per_poll_ms"));
        const double ratio = window / path;
        // std::max would return `worst` when the ratio is NaN, and a rate without figures would
        // then pass unnoticed. The test keeps NaN once it has appeared, so the target reads as not
        // met.
        worst = std::isnan(ratio) || std::isnan(worst) ? std::nan("") : std::max(worst, ratio);
        figures += (figures.isEmpty() ? QString() : QStringLiteral(", "))
            + QStringLiteral("%1 at %2 (%3 ms against %4 ms)")
                  .arg(times(ratio))
                  .arg(baud)
                  .arg(number(window, 3), number(path, 3));
    }
    return {QStringLiteral("CPU per poll, window: at most %1 the path's, at both speeds")
                .arg(times(kWindowCpuTarget)),
            figures, worst, kWindowCpuTarget};
}

Judged peerCpuTarget(const Report &r, const char *mode, double limit)
{
    double worst = 0;
    QString figures;
    for (int baud : kBauds) {
        // This ratio is no figure of the drivers: readResults works it out when both CPU figures
        // are there. Without them the key is absent and get() gives NaN.
        const double ratio = r.get(key(mode, baud, "load.cpu_vs_mbpoll"));
        // The order of the arguments matters: std::max returns its first one when the comparison
        // is false, so a NaN from an earlier rate stays. Swapped, the next rate's ratio would
        // replace it.
        worst = std::isnan(ratio) ? ratio : std::max(worst, ratio);
        figures += (figures.isEmpty() ? QString() : QStringLiteral(", ")) + times(ratio)
                   + QStringLiteral(" at ") + QString::number(baud);
    }
    return {QStringLiteral("CPU per poll, %1: at most %2 mbpoll's")
                .arg(QLatin1String(mode), times(limit)),
            figures, worst, limit};
}

Judged rssTarget(const Report &r, const char *mode)
{
    // The larger rate stands for both. The figures are in KiB and are converted at the end: 35840
    // KiB is shown as "35.0 MiB" and judged as 35.0 against 40.
    double worst = 0;
    for (int baud : kBauds) {
        const double last = r.get(key(mode, baud, "load.rss_last_kib"));
        if (!(last <= worst))
            worst = last;
    }
    return {QStringLiteral("Resident memory after %1 polls, %2: at most %3 MiB")
                .arg(int(r.get(key("window", kTargetBaud, "load.last"))))
                .arg(QLatin1String(mode))
                .arg(kRssTargetMiB),
            mib(worst) + QStringLiteral(" (larger of both rates)"), worst / 1024.0,
            kRssTargetMiB};
}

Judged growthTarget(const Report &r, const char *mode)
{
    // The start lies far below any real change, so that memory given back can be the result:
    // changes of -12 and -4 KiB give -4. Starting from 0 would show 0 instead.
    double worstGrowth = -1e9;
    double worstAnon = -1e9;
    double worstHeap = -1e9;
    for (int baud : kBauds) {
        worstGrowth = std::max(worstGrowth, r.get(key(mode, baud, "load.rss_last_kib"))
                                                - r.get(key(mode, baud, "load.rss_first_kib")));
        worstAnon = std::max(worstAnon, r.get(key(mode, baud, "load.rss_anon_last_kib"))
                                            - r.get(key(mode, baud, "load.rss_anon_first_kib")));
        worstHeap = std::max(worstHeap, r.get(key(mode, baud, "load.heap_last_kib"))
                                            - r.get(key(mode, baud, "load.heap_first_kib")));
    }
    // Only the resident growth is judged, and the limit of 0 lets a single KiB miss the target.
    // The anonymous and heap figures help to see where growth comes from. Each of the three is its
    // own maximum, so they may come from different rates.
    return {QStringLiteral("No growth of resident memory from poll %1 to poll %2, %3")
                .arg(int(r.get(key("window", kTargetBaud, "load.first"))))
                .arg(int(r.get(key("window", kTargetBaud, "load.last"))))
                .arg(QLatin1String(mode)),
            QStringLiteral("%1, anonymous %2, heap in use %3 (larger of both rates)")
                .arg(signedKiB(worstGrowth), signedKiB(worstAnon), signedKiB(worstHeap)),
            worstGrowth, 0};
}

Judged startUpTarget(const Report &r)
{
    const QString k = QStringLiteral("window.startup.");
    const double median = r.get(k + QStringLiteral("median_ms"));
    // Two counts of runs: the port has to have been open in all of them. If either figure is
    // absent, the comparison with NaN is false and the target is not met, even with a fast median.
    const bool open =
        r.get(k + QStringLiteral("com1_open_runs")) == r.get(k + QStringLiteral("runs"));
    return {QStringLiteral("Start-up to the window mapped with COM1 open: at most %1 ms")
                .arg(kStartUpTargetMs),
            number(median, 1) + QStringLiteral(" ms")
                + (open ? QString() : QStringLiteral(", COM1 not open in every run")),
            median, kStartUpTargetMs, open};
}

Judged oneShotTarget(const Report &r)
{
    const double tool = r.get(QStringLiteral("cli.oneshot.median_ms"));
    // The limit moves with mbpoll's median from the same run: at 10.0 ms for mbpoll the tool may
    // take 15.0 ms, so 14.2 ms is met. Without mbpoll's figure the limit is NaN and the target is
    // missed.
    const double peer = r.get(QStringLiteral("mbpoll.oneshot.median_ms"));
    return {QStringLiteral("One-shot read of %1 registers at %2 baud, start to exit, command "
                           "line: at most mbpoll's + %3 ms")
                .arg(kPollRegisters)
                .arg(int(r.get(QStringLiteral("cli.oneshot.baud"))))
                .arg(kOneShotMarginMs),
            QStringLiteral("%1 ms against mbpoll's %2 ms (medians)")
                .arg(number(tool, 1), number(peer, 1)),
            tool, peer + kOneShotMarginMs};
}

Judged cliCpuTarget(const Report &r)
{
    // Gives the prefix "cli.38400.load.", to which the names of the single figures are added.
    const QString k = key("cli", kTargetBaud, "load.");
    const double ratio = r.get(k + QStringLiteral("cpu_vs_mbpoll"));
    return {QStringLiteral("CPU per poll, command line `monitor --interval %1` at %2 baud: at "
                           "most %3 mbpoll's")
                .arg(int(r.get(k + QStringLiteral("interval_ms"))))
                .arg(kTargetBaud)
                .arg(times(kCliCpuTarget)),
            times(ratio), ratio, kCliCpuTarget};
}

Judged cliRssTarget(const Report &r)
{
    const double rss = r.get(key("cli", kTargetBaud, "load.rss_last_kib"));
    // The number of polls in the text is taken from the window's load run, not from a figure of
    // the command line's own, so the drivers have to use the same count for both.
    return {QStringLiteral("Resident memory of `monitor` after %1 polls: at most %2 MiB")
                .arg(int(r.get(key("window", kTargetBaud, "load.last"))))
                .arg(kCliRssTargetMiB),
            mib(rss), rss / 1024.0, kCliRssTargetMiB};
}

Judged scanTarget(const Report &r, const char *boards)
{
    const QString c = QStringLiteral("cli.scan.%1.").arg(QLatin1String(boards));
    const double wall = r.get(c + QStringLiteral("wall_ms"));
    // `boards` the parameter picks the group of keys, whereas the measured count decides the
    // wording; scanLimitMs uses the same count, so text and limit agree.
    const bool one = r.get(c + QStringLiteral("boards")) == 1;
    return {one ? QStringLiteral("`scan --baud all`, one board: at most %1 s")
                      .arg(kScanMarginMs / 1000)
                : QStringLiteral("`scan --baud all`, %1 boards at %2 baud: at most one sweep of "
                                 "%3 addresses at that speed + %4 s")
                      .arg(int(r.get(c + QStringLiteral("boards"))))
                      .arg(int(r.get(c + QStringLiteral("baud"))))
                      .arg(int(r.get(c + QStringLiteral("addresses"))))
                      .arg(kScanMarginMs / 1000),
            QStringLiteral("%1 s against %2 s (a sweep at every speed: %3 s)")
                .arg(number(wall / 1000, 2), number(r.scanLimitMs(c) / 1000, 2),
                     number(r.everySpeedSweepsMs(c) / 1000, 1)),
            wall, r.scanLimitMs(c)};
}

Judged sweepTarget(const Report &r)
{
    const QString c = QStringLiteral("cli.sweep.");
    // The speed becomes part of the next key, as in "due_ms.9600", so it is turned into a whole
    // number first; the text of a double could differ from the drivers' key.
    const int baud = int(r.get(c + QStringLiteral("baud")));
    const double wall = r.get(c + QStringLiteral("wall_ms"));
    const double due = r.get(c + QStringLiteral("due_ms.%1").arg(baud));
    // %2 stands in the text twice and one arg() fills both, so it reads "at most 1.10 × 100 × the
    // master's reply time" for 100 addresses.
    return {QStringLiteral("`scan --baud %1`, a sweep of %2 addresses without `--timeout`: at most "
                           "%3 %2 × the master's reply time (%4 ms)")
                .arg(baud)
                .arg(int(r.get(c + QStringLiteral("addresses"))))
                .arg(times(kSweepTarget), number(due, 1)),
            QStringLiteral("%1 s against %2 s (%3 ms an address)")
                .arg(number(wall / 1000, 2), number(r.sweepLimitMs(c) / 1000, 2),
                     number(wall / r.get(c + QStringLiteral("addresses")), 1)),
            wall, r.sweepLimitMs(c)};
}

Judged referenceOneShotTarget(const Report &r)
{
    // Both medians come from the same run: 12.0 ms for the earlier build allows this one 14.0 ms.
    const double now = r.get(QStringLiteral("cli.oneshot.median_ms"));
    const double before = r.get(QStringLiteral("reference.cli.oneshot.median_ms"));
    return {QStringLiteral("One-shot read, command line: at most %1's + %2 ms (medians, in turn)")
                .arg(r.reference())
                .arg(kReferenceOneShotMarginMs),
            QStringLiteral("%1 ms against %2 ms").arg(number(now, 1), number(before, 1)),
            now, before + kReferenceOneShotMarginMs};
}

Judged referenceMonitorTarget(const Report &r)
{
    // The quotient of the two CPU times is judged, not their difference: 0.200 ms against 0.160 ms
    // is 1.25 and misses the limit of 1.05.
    const double now = r.get(key("cli", kTargetBaud, "load.cpu_per_poll_ms"));
    const double before = r.get(key("reference.cli", kTargetBaud, "load.cpu_per_poll_ms"));
    return {QStringLiteral("CPU per poll, `monitor --interval %1` at %2 baud: at most %3 %4's "
                           "(side by side)")
                .arg(int(r.get(key("cli", kTargetBaud, "load.interval_ms"))))
                .arg(kTargetBaud)
                .arg(times(kReferenceCpuTarget), r.reference()),
            QStringLiteral("%1 (%2 ms against %3 ms)")
                .arg(times(now / before), number(now, 3), number(before, 3)),
            now / before, kReferenceCpuTarget};
}

Judged referenceStartUpTarget(const Report &r)
{
    const QString start = QStringLiteral("reference.startup.");
    // The figures of this build lie under "window.startup." and those of the earlier one under
    // "reference.startup."; the number of runs in the text is that of the earlier build.
    const double median = r.get(QStringLiteral("window.startup.median_ms"));
    const double before = r.get(start + QStringLiteral("median_ms"));
    return {QStringLiteral("Start-up to the window mapped, median of %1: at most %2's + %3 ms "
                           "(section 8)")
                .arg(int(r.get(start + QStringLiteral("runs"))))
                .arg(r.reference())
                .arg(kReferenceStartUpMarginMs),
            QStringLiteral("%1 ms against %2 ms").arg(number(median, 1), number(before, 1)),
            median, before + kReferenceStartUpMarginMs};
}

// The CPU per poll of the real tool in `mode` against the reference's, the worse of both rates.
Judged referenceCpuTarget(const Report &r, const char *mode, const QString &what, double limit)
{
    double worst = 0;
    QString figures;
    for (int baud : kBauds) {
        // `mode` changes the numerator only. With the trend window open, the tool is still
        // compared with the earlier build's ordinary load figure, which is why that case has a
        // wider limit.
        const double ratio = r.get(key(mode, baud, "load.cpu_per_poll_ms"))
                             / r.get(key("reference", baud, "load.cpu_per_poll_ms"));
        // As in windowCpuTarget, a NaN at one rate has to survive the maximum, or the other rate
        // alone would decide.
        worst = std::isnan(ratio) || std::isnan(worst) ? std::nan("") : std::max(worst, ratio);
        figures += (figures.isEmpty() ? QString() : QStringLiteral(", ")) + times(ratio)
                   + QStringLiteral(" at ") + QString::number(baud);
    }
    return {QStringLiteral("CPU per poll, %1: at most %2 %3's (section 8)")
                .arg(what, times(limit), r.reference()),
            figures, worst, limit};
}

Judged trendRepaintTarget(const Report &r)
{
    // The figure is stored in nanoseconds and judged in milliseconds: 4.2e6 ns becomes 4.2 ms,
    // within the limit of 5.
    const double ms =
        r.get(QStringLiteral("micro.TrendRepaintsSixStripsOfAMillionPolls_ns")) / 1e6;
    return {QStringLiteral("A full repaint of the trend's six strips of 10^6 polls each at 1600 × "
                           "600, offscreen: at most %1 ms (section 9)")
                .arg(number(kTrendRepaintTargetMs, 0)),
            number(ms, 2) + QStringLiteral(" ms"), ms, kTrendRepaintTargetMs};
}

Judged trendRssTarget(const Report &r)
{
    const QString k = QStringLiteral("trend.memory.");
    // Two units meet here: resident memory comes in KiB and the history in bytes, and both become
    // MiB before they are added or compared.
    const double rss = r.get(k + QStringLiteral("rss_kib")) / 1024.0;
    const double history = r.get(k + QStringLiteral("history_bytes")) / 1048576.0;
    // The history is allowed for at its measured size, so a longer day does not miss the target by
    // itself: a history of 36 MiB gives a limit of 40 + 36 + 8 = 84 MiB. trendRows works out the
    // same sum for its table, and the two have to stay in step.
    return {QStringLiteral("Resident memory with the trend window open after a day of history "
                           "(%1 polls fed through its seam): at most %2 MiB + the history + "
                           "%3 MiB (section 9)")
                .arg(int(r.get(k + QStringLiteral("polls"))))
                .arg(kRssTargetMiB)
                .arg(kTrendWindowMiB),
            QStringLiteral("%1 MiB against %2 MiB (the history %3 MiB)")
                .arg(number(rss, 1), number(kRssTargetMiB + history + kTrendWindowMiB, 1),
                     number(history, 1)),
            rss, kRssTargetMiB + history + kTrendWindowMiB};
}

Judged nothingSlowerTarget(const Report &r)
{
    // The number of slower figures is judged against 0, so a single one misses the target, and its
    // name is shown. The list is empty too when the comparison has not been made yet, so write()
    // has to make it first.
    const QStringList &slower = r.slower();
    return {QStringLiteral("Nothing slower than in the run before (%1) by more than the run-to-run "
                           "spread (section 7)")
                .arg(r.beforeWhen()),
            slower.isEmpty() ? QStringLiteral("none slower")
                             : QStringLiteral("slower: ") + slower.join(QStringLiteral("; ")),
            double(slower.size()), 0};
}

// The order here is the order of the rows. The condition names one figure that stands for a whole
// measurement: cliRssTarget, for example, waits for the CPU figure of the same load run. A new
// optional target needs such a key, or runs without the measurement would show it as not met.
const Target kTargets[] = {
    {nullptr, [](const Report &r) { return overheadTarget(r, "path"); }},
    {nullptr, [](const Report &r) { return overheadTarget(r, "window"); }},
    {nullptr, [](const Report &r) { return intervalTarget(r, 0); }},
    {nullptr, [](const Report &r) { return intervalTarget(r, 1000); }},
    {kLoggedInterval, loggedIntervalTarget},
    {nullptr, windowCpuTarget},
    {nullptr, [](const Report &r) { return peerCpuTarget(r, "path", kPathCpuTarget); }},
    {nullptr, [](const Report &r) { return peerCpuTarget(r, "window", kWindowPeerCpuTarget); }},
    {nullptr, [](const Report &r) { return rssTarget(r, "window"); }},
    {nullptr, [](const Report &r) { return growthTarget(r, "window"); }},
    {nullptr, [](const Report &r) { return rssTarget(r, "path"); }},
    {nullptr, [](const Report &r) { return growthTarget(r, "path"); }},
    {nullptr, startUpTarget},
    {"cli.oneshot.median_ms", oneShotTarget},
    {"cli.38400.load.cpu_per_poll_ms", cliCpuTarget},
    {"cli.38400.load.cpu_per_poll_ms", cliRssTarget},
    {"cli.scan.one.wall_ms", [](const Report &r) { return scanTarget(r, "one"); }},
    {"cli.scan.three.wall_ms", [](const Report &r) { return scanTarget(r, "three"); }},
    {"cli.sweep.wall_ms", sweepTarget},
    {"reference.cli.oneshot.median_ms", referenceOneShotTarget},
    {"reference.cli.38400.load.cpu_per_poll_ms", referenceMonitorTarget},
    {"reference.startup.median_ms", referenceStartUpTarget},
    {"reference.startup.median_ms",
     [](const Report &r) {
         // "tool" and "window" are separate groups of figures: this compares the load of the real
         // tool, not of the window as the other targets know it.
         return referenceCpuTarget(r, "tool", QStringLiteral("window (the real tool)"),
                                   kReferenceCpuTarget);
     }},
    {"tooltrend.38400.load.cpu_per_poll_ms",
     [](const Report &r) {
         return referenceCpuTarget(r, "tooltrend",
                                   QStringLiteral("window with the trend window open"),
                                   kReferenceTrendCpuTarget);
     }},
    {"micro.TrendRepaintsSixStripsOfAMillionPolls_ns", trendRepaintTarget},
    {"trend.memory.rss_kib", trendRssTarget},
    {kRunBefore, nothingSlowerTarget},
};

// Fails when the file cannot be opened. Lines that are not JSON objects are passed over, so an
// empty file counts as read and its absence shows later in the list of missing figures.
bool Report::readResults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One JSON object on each line. The empty piece after the last line end parses to an empty
    // object and is skipped. If a key occurs twice, the later line wins.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.isEmpty())
            m_figures[o.value(QStringLiteral("key")).toString()] =
                o.value(QStringLiteral("value")).toDouble();
    }
    // CPU a poll beside mbpoll's of the same run, which weighs the machine's load out.
    for (const char *mode : {"path", "window", "cli"}) {
        // The ratios are stored like measured figures, so the targets and kCompared can name them
        // by key and they are carried to the next run: 0.300 ms against mbpoll's 0.250 ms is
        // stored as 1.2.
        for (int baud : kBauds) {
            const QString cpu = key(mode, baud, "load.cpu_per_poll_ms");
            const QString peer = key("mbpoll", baud, "load.cpu_per_poll_ms");
            // Both have to be there before the map is indexed: operator[] would otherwise add an
            // entry of 0 for an absent key, and has() would then report a figure that nobody
            // measured.
            if (has(cpu) && has(peer))
                m_figures[key(mode, baud, "load.cpu_vs_mbpoll")] =
                    m_figures[cpu] / m_figures[peer];
        }
    }
    return true;
}

// Adds the benchmarks of one output file. A file that cannot be opened, is not JSON or holds no
// benchmarks gives false, and main() stops on it.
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
        // Brings the time to nanoseconds, since the keys end in "_ns" and the tables and targets
        // count on that: 4.2 in "ms" becomes 4.2e6. The factor 1 is for times that are in
        // nanoseconds already.
        const double scale = unit == QLatin1String("us") ? 1e3
                             : unit == QLatin1String("ms") ? 1e6
                                                           : 1;
        const QString name = o.value(QStringLiteral("name")).toString();
        // The CPU time and not the wall-clock time, so that waiting for other processes on the
        // machine weighs less.
        const double ns = o.value(QStringLiteral("cpu_time")).toDouble() * scale;
        m_micro.push_back({name, ns});
        // Makes the benchmark available by key as well, for trendRepaintTarget and for the
        // comparison between runs.
        m_figures[QStringLiteral("micro.") + name + QStringLiteral("_ns")] = ns;
    }
    return !runs.isEmpty();
}

bool Report::readBefore(const QString &generated)
{
    // Works on the generated part alone; main() cuts the handwritten part off first.
    const qsizetype start = generated.indexOf(kFiguresStart);
    if (start < 0)
        return false;
    const qsizetype from = start + kFiguresStart.size();
    // The search starts behind the opening text, so the end of an earlier HTML comment in the file
    // is not taken for this one's.
    const qsizetype end = generated.indexOf(kFiguresEnd, from);
    if (end < 0)
        return false;
    const QJsonObject o =
        QJsonDocument::fromJson(generated.mid(from, end - from).toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // The one entry that is text. Kept among the figures, it would become a number and count
        // as one.
        if (it.key() == QLatin1String("when"))
            m_beforeWhen = it.value().toString();
        else
            m_before[it.key()] = it.value().toDouble();
    }
    // A date alone does not count as a run to compare with; at least one figure is needed.
    return !m_before.empty();
}

double Report::get(const QString &key) const
{
    const auto it = m_figures.find(key);
    if (it != m_figures.end())
        return it->second;
    // Several rows and targets ask for the same figure, so the key is noted once.
    if (!m_missing.contains(key))
        m_missing.append(key);
    // NaN runs through the arithmetic that follows, so a row shows "nan" and a limit or ratio made
    // from it does not count as met. A 0 here would pass most limits.
    return std::nan("");
}

QString Report::machine(const Options &options) const
{
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // The field reads like "16384000 kB": the first word is the number in KiB, and two divisions
    // by 1024 make it GiB, here 15.6.
    const double memoryGiB = procField("/proc/meminfo", "MemTotal").split(u' ').value(0).toDouble()
                             / 1024.0 / 1024.0;
    QStringList parts{QStringLiteral("%1 cores").arg(cores),
                      procField("/proc/cpuinfo", "model name"),
                      number(memoryGiB, 1) + QStringLiteral(" GiB"),
                      QSysInfo::prettyProductName(),
                      QStringLiteral("Linux ") + QSysInfo::kernelVersion(),
                      QStringLiteral("Qt ") + QString::fromLatin1(qVersion())};
    // The versions come from the command line, as the program does not ask the other tools itself.
    // They are left out when they were not given.
    if (options.has(QStringLiteral("mbpoll")))
        parts.append(QStringLiteral("mbpoll ") + options.text(QStringLiteral("mbpoll")));
    if (options.has(QStringLiteral("xvfb")))
        parts.append(options.text(QStringLiteral("xvfb")));
    // The same text that comparedFigures stores, so the date in this report's machine line is the
    // one the next run quotes.
    parts.append(m_when);
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> Report::write(const QString &prose, const Options &options) const
{
    Fill fill;
    // These fields have to be set before any rows are made: microRows and comparisonRows fill the
    // names of their figures from `fill`, and {{reply_bytes}} and {{registers}} occur in them.
    fill.fields[QStringLiteral("registers")] = QString::number(kPollRegisters);
    fill.fields[QStringLiteral("request_bytes")] = QString::number(kRequestBytes);
    fill.fields[QStringLiteral("reply_bytes")] = QString::number(kPollReplyBytes);
    const QString minutes = options.text(QStringLiteral("minutes"));
    // The block depends on the option being given. The field is set in any case, with an empty
    // text if need be, so a use of it outside the block does not stop the report.
    fill.blocks[QStringLiteral("minutes")] = options.has(QStringLiteral("minutes"));
    fill.fields[QStringLiteral("minutes")] = minutes;
    fill.fields[QStringLiteral("minute_unit")] =
        minutes == QLatin1String("1") ? QStringLiteral("minute") : QStringLiteral("minutes");
    fill.blocks[QStringLiteral("quick")] =
        options.text(QStringLiteral("quick")) == QLatin1String("1");
    fill.fields[QStringLiteral("machine")] = machine(options);

    // The sections in their order, each of its figures read once, then the targets.
    fill.fields[QStringLiteral("overhead_rows")] = overheadRows(fill);
    // The functions for the rows may set further fields in `fill`, such as "interval_ticks", so
    // they all have to run before the template is filled at the end.
    fill.fields[QStringLiteral("interval_rows")] = intervalRows(fill);
    fill.fields[QStringLiteral("load_rows")] = loadRows(fill);
    fill.fields[QStringLiteral("startup_rows")] = startUpRows(fill);
    fill.fields[QStringLiteral("micro_rows")] = microRows(fill);
    // Any one of the three measurements keeps the section. commandLineRows checks each again and
    // leaves out the rows that have no figures.
    fill.blocks[QStringLiteral("command_line")] =
        has(QStringLiteral("cli.oneshot.median_ms")) || has(QStringLiteral("cli.scan.one.wall_ms"))
        || has(key("cli", kTargetBaud, "load.cpu_per_poll_ms"));
    fill.fields[QStringLiteral("command_line_rows")] =
        fill.blocks[QStringLiteral("command_line")] ? commandLineRows() : QString();
    fill.blocks[QStringLiteral("before")] = hasBefore();
    fill.fields[QStringLiteral("before_when")] = m_beforeWhen;
    // Has to stand before targetRows(): it works out which figures are slower, and the last target
    // reads that list. It also needs the fields set above for the names of its rows.
    fill.fields[QStringLiteral("before_rows")] = comparisonRows(fill);
    // The start-up figure stands for the whole comparison with the earlier build; without it the
    // section is dropped and its rows are not made, so its figures are not noted as missing.
    fill.blocks[QStringLiteral("reference")] = has(QStringLiteral("reference.startup.median_ms"));
    fill.fields[QStringLiteral("reference")] = m_reference;
    fill.fields[QStringLiteral("reference_rows")] =
        fill.blocks[QStringLiteral("reference")] ? referenceRows(fill) : QString();
    fill.blocks[QStringLiteral("trend")] = has(QStringLiteral("trend.memory.rss_kib"));
    fill.fields[QStringLiteral("trend_rows")] =
        fill.blocks[QStringLiteral("trend")] ? trendRows() : QString();
    // After all sections, because judging depends on slower(), and before the missing figures are
    // listed, because judging asks for figures too.
    fill.fields[QStringLiteral("targets")] = targetRows();
    // Last of the reads: a figure asked for after this point would be absent from the list.
    fill.blocks[QStringLiteral("missing")] = !m_missing.isEmpty();
    fill.fields[QStringLiteral("missing")] = m_missing.join(QStringLiteral(", "));
    fill.fields[QStringLiteral("compared")] = comparedFigures();
    // Nothing is returned when the template names an unknown field or block, and main() then
    // leaves the old file as it is.
    return filled(prose, fill);
}

QString Report::targetRows() const
{
    QString rows;
    for (const Target &t : kTargets) {
        // The order of the tests matters: kRunBefore is no key, so its address is checked before
        // the text is looked up as a figure. The nullptr test comes first, as QLatin1String and
        // has() make no sense without a key.
        const bool applies = t.needs == nullptr     ? true
                             : t.needs == kRunBefore ? hasBefore()
                                                     : has(QLatin1String(t.needs));
        if (!applies)
            continue;
        // Judged once, here, so the text, the figure and the verdict of a row come from the same
        // values.
        const Judged j = t.judge(*this);
        // One arg() with three texts replaces the markers in a single pass, so a percent sign with
        // a digit inside a target's text would not be taken for a marker.
        rows += QStringLiteral("| %1 | %2 | %3 |\n").arg(j.what, j.figure, verdict(j.met()));
    }
    return rows;
}

QString Report::overheadRows(Fill &fill) const
{
    // The prose quotes the counts of one measurement, the path at kTargetBaud, for all rows, which
    // presumes that the drivers use the same counts everywhere.
    const QString k0 = QStringLiteral("path.%1.overhead.").arg(kTargetBaud);
    fill.fields[QStringLiteral("overhead_polls")] =
        QString::number(int(get(k0 + QStringLiteral("polls"))));
    fill.fields[QStringLiteral("overhead_warmups")] =
        QString::number(int(get(k0 + QStringLiteral("warmups"))));
    QString rows;
    QTextStream out(&rows);
    for (const char *mode : {"path", "window"}) {
        for (int baud : kBauds) {
            const QString k = QStringLiteral("%1.%2.overhead.").arg(QLatin1String(mode)).arg(baud);
            // Read once for each mode and rate; the rows for p50 and p99 share it. The ratio
            // beside it is the drivers' own figure and is not worked out here.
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
            // Splits the round trip into the way to the line, the simulator's lateness and the
            // receiving side. The last two cells stay empty because these parts have no limit of
            // their own.
            out << "| parts p50 / p99, " << mode << ", " << baud << " baud | to the line "
                << number(get(k + QStringLiteral("to_line_p50_ms")), 2) << " / "
                << number(get(k + QStringLiteral("to_line_p99_ms")), 2) << " ms; simulator late "
                << number(get(k + QStringLiteral("sim_late_p50_ms")), 3) << " / "
                << number(get(k + QStringLiteral("sim_late_p99_ms")), 3) << " ms; receive "
                << number(get(k + QStringLiteral("receive_p50_ms")), 2) << " / "
                << number(get(k + QStringLiteral("receive_p99_ms")), 2) << " ms | | |\n";
        }
    }
    // The same single polls through an adapter's 16 ms latency timer (the simulator's --chunk
    // 16), beside those without: shown, not judged.
    const QString c = QStringLiteral("path.%1.chunk16.overhead.").arg(kTargetBaud);
    // In this function `plain` is a prefix for keys and hides the function of that name.
    const QString plain = QStringLiteral("path.%1.overhead.").arg(kTargetBaud);
    // An optional measurement: the check keeps a run without it from listing these keys as
    // missing.
    if (has(c + QStringLiteral("measured_p50_ms"))) {
        for (const char *p : {"50", "99"}) {
            const QString measured = QStringLiteral("measured_p") + QLatin1String(p)
                                     + QStringLiteral("_ms");
            out << "| Round trip p" << p << ", path, " << kTargetBaud
                << " baud, through 16 ms adapter chunks | " << number(get(c + measured), 2)
                << " ms | " << number(get(plain + measured), 2) << " ms without | "
                << number(get(c + measured) / get(plain + measured), 2) << " |\n";
        }
    }
    out.flush();
    return rows;
}

QString Report::intervalRows(Fill &fill) const
{
    // The interval of 50 is written out here and fits kTargetBaud at 38400; another rate there may
    // have no such figure.
    fill.fields[QStringLiteral("interval_ticks")] = QString::number(
        int(get(QStringLiteral("path.%1.interval50.ticks").arg(kTargetBaud))));
    // Ten bits on the line for each byte, in milliseconds, plus the simulator's pause before it
    // replies. An exchange of 48 bytes, for example, would take 48 × 10 / 9600 = 50 ms and be
    // shown as 53.0.
    fill.fields[QStringLiteral("poll_line_ms_9600")] =
        number(kPollBytes * 10.0 / 9600 * 1000 + kSimTurnaroundMs, 1);
    QString rows;
    QTextStream out(&rows);
    // The outer loop puts all rows at the short intervals before those at 1000 ms, so rows that
    // compare with each other stand together.
    for (int slow : {0, 1}) {
        for (const char *mode : {"path", "window"}) {
            for (int baud : kBauds) {
                const int interval = slow ? 1000 : shortInterval(baud);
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
                // mbpoll was measured at one spacing for each rate. Its figures are added where
                // the row's interval equals that of the load run, since jitter at another interval
                // would not compare.
                const bool samePeer =
                    interval == int(get(key("window", baud, "load.interval_ms")));
                if (samePeer && has(peer + QStringLiteral("median_ms")))
                    out << "; mbpoll spacing "
                        << number(get(peer + QStringLiteral("median_ms")), 2)
                        << " ms, jitter p99 "
                        << number(get(peer + QStringLiteral("jitter_p99_ms")), 3) << " ms";
                // The share of the limit that is used: 0.250 ms against 0.5 ms gives 0.50, and
                // values above 1 are over the target.
                out << " | " << number(p99 / kIntervalTargetMs, 2) << " |\n";
            }
        }
    }
    // Added after the loops because the key has the extra part "log", which the keys built there
    // lack.
    const QString logged = QStringLiteral("window.38400.log.interval50.");
    if (has(logged + QStringLiteral("error_p99_ms"))) {
        const double p99 = get(logged + QStringLiteral("error_p99_ms"));
        out << "| Interval error at 50 ms, window with the session log on, 38400 baud | "
            << number(get(logged + QStringLiteral("error_p50_ms")), 3) << " / " << number(p99, 3)
            << " / " << number(get(logged + QStringLiteral("error_max_ms")), 3)
            << " ms (mean spacing " << number(get(logged + QStringLiteral("spacing_mean_ms")), 3)
            << " ms) | " << number(kIntervalTargetMs, 1) << " ms | "
            << number(p99 / kIntervalTargetMs, 2) << " |\n";
    }
    out.flush();
    return rows;
}

QString Report::loadRows(Fill &fill) const
{
    // The counts for the prose come from the path at kTargetBaud, while the growth rows below
    // print the counts of their own measurement.
    fill.fields[QStringLiteral("load_last")] =
        QString::number(int(get(QStringLiteral("path.%1.load.last").arg(kTargetBaud))));
    fill.fields[QStringLiteral("load_first")] =
        QString::number(int(get(QStringLiteral("path.%1.load.first").arg(kTargetBaud))));
    QString rows;
    QTextStream out(&rows);
    for (int baud : kBauds) {
        const QString peer = QStringLiteral("mbpoll.%1.").arg(baud);
        // One peer figure for both modes, as mbpoll is measured once for each rate.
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
        // The X server draws for the window in a process of its own, so its time is not in the
        // window's figure and gets a row to itself. It is optional, hence the check.
        const QString w = QStringLiteral("window.%1.load.").arg(baud);
        if (has(w + QStringLiteral("xserver_cpu_per_poll_ms")))
            out << "| X server CPU per poll of the window, " << baud << " baud | "
                << number(get(w + QStringLiteral("xserver_cpu_per_poll_ms")), 3)
                << " ms | mbpoll " << number(peerCpu, 3) << " ms (draws nothing) | "
                << times(get(w + QStringLiteral("xserver_cpu_per_poll_ms")) / peerCpu) << " |\n";
    }
    // A second pass over the rates, so that the memory rows follow after all CPU rows.
    for (int baud : kBauds) {
        const QString peer = QStringLiteral("mbpoll.%1.").arg(baud);
        for (const char *mode : {"path", "window"}) {
            const QString s = QStringLiteral("%1.%2.").arg(QLatin1String(mode)).arg(baud);
            const QString k = s + QStringLiteral("load.");
            // The first figure is taken at poll `first` and not at start-up, so what the program
            // allocates before that is not counted as growth: 36000 and then 36100 KiB give "+100
            // KiB".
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
                << ") | " << number(kRssTargetMiB, 0) << " MiB; mbpoll "
                << mib(get(peer + QStringLiteral("load.rss_last_kib"))) << " | "
                << number(last / 1024.0 / kRssTargetMiB, 2) << " of the limit; "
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
    out.flush();
    return rows;
}

QString Report::startUpRows(Fill &fill) const
{
    const QString k = QStringLiteral("window.startup.");
    // A share of the target follows at the end of the row: a median of 85 ms against 100 ms gives
    // 0.85. The second row uses the memory one second after the window is mapped for its share,
    // not the smaller moment chosen by hand.
    const double median = get(k + QStringLiteral("median_ms"));
    fill.fields[QStringLiteral("startup_runs")] =
        QString::number(int(get(k + QStringLiteral("runs"))));
    QString rows;
    QTextStream out(&rows);
    out << "| Start-up to the window mapped, median of " << int(get(k + QStringLiteral("runs")))
        << " | " << number(median, 1) << " ms (min "
        << number(get(k + QStringLiteral("min_ms")), 1)
        << ", max " << number(get(k + QStringLiteral("max_ms")), 1) << "); COM1 open in "
        << int(get(k + QStringLiteral("com1_open_runs"))) << " of "
        << int(get(k + QStringLiteral("runs"))) << " | " << number(kStartUpTargetMs, 0)
        << " ms | " << number(median / kStartUpTargetMs, 2) << " |\n"
        << "| Resident memory of the real tool, at the map / 1 s later | "
        << mib(get(k + QStringLiteral("rss_mapped_kib"))) << " / "
        << mib(get(k + QStringLiteral("rss_settled_kib"))) << " | " << number(kRssTargetMiB, 0)
        << " MiB | "
        << number(get(k + QStringLiteral("rss_settled_kib")) / 1024.0 / kRssTargetMiB, 2)
        << " |\n";
    out.flush();
    return rows;
}

QString Report::microRows(Fill &fill) const
{
    // The time one poll occupies the line, in nanoseconds, and so the room that all the work for a
    // poll has to fit in. For 48 bytes it would be 48 × 10 / 38400 s = 12.5 ms, or 1.25e7 ns.
    const double lineNs = kPollBytes * 10.0 / kTargetBaud * 1e9;
    fill.fields[QStringLiteral("micro_limit_ms")] = number(lineNs / 1e6, 2);
    QString rows;
    for (const Micro &m : m_micro) {
        const auto it = kMicroNames.find(m.name);
        // The readable name is itself a small template and needs the fields that write() sets
        // first. If it cannot be filled, the benchmark's own name is used, so a row is not lost
        // over its title.
        const QString name = it == kMicroNames.end()
                                 ? m.name
                                 : filled(QString::fromUtf8(it->second), fill).value_or(m.name);
        // From 1000 ns on the time is shown in microseconds: 999 gives "999.0 ns" and 1500 gives
        // "1.5 µs".
        const QString time = m.ns < 1e3 ? number(m.ns, 1) + QStringLiteral(" ns")
                                        : number(m.ns / 1e3, 1) + QStringLiteral(" µs");
        // Two significant digits in the shorter notation, because most shares are tiny: 250 ns of
        // 1.25e7 ns is 2e-05, which fixed decimals would show as zero.
        rows += QStringLiteral("| %1 | %2 | %3 ms | %4 |\n")
                    .arg(name, time, number(lineNs / 1e6, 2),
                         QString::number(m.ns / lineNs, 'g', 2));
    }
    return rows;
}

QString Report::commandLineRows() const
{
    QString rows;
    QTextStream out(&rows);
    // Each group of rows has its own check, since write() calls this function when any one of the
    // command line's measurements is there.
    if (has(QStringLiteral("cli.oneshot.median_ms"))) {
        const double tool = get(QStringLiteral("cli.oneshot.median_ms"));
        const double peer = get(QStringLiteral("mbpoll.oneshot.median_ms"));
        out << "| One-shot read of " << kPollRegisters << " registers, "
            << int(get(QStringLiteral("cli.oneshot.baud"))) << " baud, median of "
            << int(get(QStringLiteral("cli.oneshot.runs"))) << " | " << number(tool, 1)
            << " ms (min " << number(get(QStringLiteral("cli.oneshot.min_ms")), 1) << ", max "
            << number(get(QStringLiteral("cli.oneshot.max_ms")), 1) << ") | mbpoll "
            << number(peer, 1) << " ms (min "
            << number(get(QStringLiteral("mbpoll.oneshot.min_ms")), 1) << ", max "
            << number(get(QStringLiteral("mbpoll.oneshot.max_ms")), 1) << ") | "
            << times(tool / peer) << " |\n";
    }
    const QString k = key("cli", kTargetBaud, "load.");
    if (has(k + QStringLiteral("cpu_per_poll_ms"))) {
        // The empty last part leaves the prefix "mbpoll.38400.", because the figures read through
        // it lie partly under "load." and partly under "spacing.".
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
        // The two scans are measured separately, so one may be shown without the other.
        if (!has(c + QStringLiteral("wall_ms")))
            continue;
        const double wall = get(c + QStringLiteral("wall_ms"));
        // From the same function as the target, so the limit in this table and the verdict cannot
        // drift apart.
        const double limit = scanLimitMs(c);
        out << "| Scan of every speed, " << int(get(c + QStringLiteral("boards")))
            << (get(c + QStringLiteral("boards")) == 1 ? " board" : " boards") << " at "
            << int(get(c + QStringLiteral("baud"))) << " baud | " << number(wall / 1000, 2)
            << " s | " << number(limit / 1000, 2) << " s; a sweep at every speed "
            << number(everySpeedSweepsMs(c) / 1000, 1) << " s | "
            << number(wall / limit, 3) << " of the limit |\n";
    }
    const QString sweep = QStringLiteral("cli.sweep.");
    if (has(sweep + QStringLiteral("wall_ms"))) {
        const double wall = get(sweep + QStringLiteral("wall_ms"));
        const int baud = int(get(sweep + QStringLiteral("baud")));
        // Kept as a double: wall / addresses has to be a true division, 5000 ms over 200 addresses
        // giving 25.0 ms each.
        const double addresses = get(sweep + QStringLiteral("addresses"));
        out << "| Sweep of " << int(addresses) << " addresses at " << baud
            << " baud, boards at the first and the last | " << number(wall / 1000, 2) << " s ("
            << number(wall / addresses, 1) << " ms an address) | "
            << number(sweepLimitMs(sweep) / 1000, 2) << " s; the master's reply time "
            << number(get(sweep + QStringLiteral("due_ms.%1").arg(baud)), 1) << " ms and guard "
            << number(get(sweep + QStringLiteral("guard_ms.%1").arg(baud)), 1)
            << " ms an address | " << number(wall / sweepLimitMs(sweep), 3)
            << " of the limit |\n";
    }
    // The earlier build's one-shot read. The ratio is this build's median over the earlier one's,
    // so a value above 1 means this build is slower.
    if (has(QStringLiteral("reference.cli.oneshot.median_ms"))) {
        const QString c = QStringLiteral("reference.cli.oneshot.");
        out << "| One-shot read, " << reference() << "'s command line, median of "
            << int(get(QStringLiteral("cli.oneshot.runs"))) << " | "
            << number(get(c + QStringLiteral("median_ms")), 1) << " ms (min "
            << number(get(c + QStringLiteral("min_ms")), 1) << ", max "
            << number(get(c + QStringLiteral("max_ms")), 1) << ") | this build "
            << number(get(QStringLiteral("cli.oneshot.median_ms")), 1) << " ms | "
            << times(get(QStringLiteral("cli.oneshot.median_ms"))
                     / get(c + QStringLiteral("median_ms")))
            << " |\n";
    }
    const QString before = key("reference.cli", kTargetBaud, "load.");
    // Independent of the one-shot check above, as the load run of the earlier command line is a
    // measurement of its own.
    if (has(before + QStringLiteral("cpu_per_poll_ms"))) {
        const double then = get(before + QStringLiteral("cpu_per_poll_ms"));
        const double now = get(key("cli", kTargetBaud, "load.cpu_per_poll_ms"));
        out << "| CPU per poll, " << reference() << "'s `monitor`, " << kTargetBaud << " baud | "
            << number(then, 3) << " ms | this build " << number(now, 3) << " ms | "
            << times(now / then) << " |\n";
    }
    out.flush();
    return rows;
}

double Report::silentAddressMs(const QString &c, int baud) const
{
    // Both figures depend on the speed, so they are looked up by it. A reply time of 40 ms and a
    // guard of 10 ms make 50 ms for an address where nobody answers.
    return get(c + QStringLiteral("due_ms.%1").arg(baud))
        + get(c + QStringLiteral("guard_ms.%1").arg(baud));
}

double Report::everySpeedSweepsMs(const QString &c) const
{
    // The time a scan would need if it swept the whole range at each speed; it is shown for
    // comparison and sets no limit. With 100 addresses at 50 ms for all five speeds it would be 5
    // × 5000 = 25000 ms.
    double ms = 0;
    for (const int baud : kScanBauds)
        ms += get(c + QStringLiteral("addresses")) * silentAddressMs(c, baud);
    return ms;
}

double Report::scanLimitMs(const QString &c) const
{
    // A single board gets a fixed limit that does not depend on the addresses. If the count is
    // absent, the comparison with NaN is false and the sum below becomes NaN, so the target is not
    // met.
    if (get(c + QStringLiteral("boards")) == 1)
        return kScanMarginMs;
    // Several boards allow one full sweep, at the boards' own speed: 100 addresses at 50 ms plus
    // the margin give 5000 + 3000 = 8000 ms.
    return get(c + QStringLiteral("addresses"))
        * silentAddressMs(c, int(get(c + QStringLiteral("baud"))))
        + kScanMarginMs;
}

double Report::sweepLimitMs(const QString &c) const
{
    // The guard is not part of the product, so it has to fit into the tenth of extra room: 100
    // addresses at 40 ms allow 1.1 × 4000 = 4400 ms, which leaves 4 ms an address.
    return kSweepTarget * get(c + QStringLiteral("addresses"))
        * get(c + QStringLiteral("due_ms.%1").arg(int(get(c + QStringLiteral("baud")))));
}

QString Report::comparisonRows(const Fill &fill) const
{
    // The list is a member, so a second write() would otherwise add to the names found by the
    // first.
    m_slower.clear();
    QString rows;
    if (m_before.empty())
        return rows;
    for (const Compared &c : kCompared) {
        const QString k = QLatin1String(c.key);
        const auto before = m_before.find(k);
        // A figure that one of the runs lacks cannot be compared. This is also how a newly added
        // entry behaves in its first run: no row, but the value is stored for the next.
        if (before == m_before.end() || !has(k))
            continue;
        const QString what = filled(QString::fromUtf8(c.what), fill).value_or(k);
        const double now = get(k);
        // An earlier 0.40 with a share of 0.15 and a floor of 0 allows 0.06 more: 0.45 is within
        // and 0.47 is slower. With a share of 0 and a floor of 0.3 the earlier value plays no
        // part.
        const double allowance = std::max(c.floor, c.share * before->second);
        const bool worse = now > before->second + allowance;
        // An earlier value of 0 has no percentage, so the cell stays empty instead of dividing by
        // it. From 20 to 23 is shown as "+15 %"; for a decrease the minus comes from number().
        const QString change = before->second != 0
            ? QStringLiteral("%1%2 %").arg(now >= before->second ? QStringLiteral("+") : QString())
                  .arg(number((now / before->second - 1) * 100, 0))
            : QString();
        rows += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                    .arg(what, plain(before->second), plain(now), change, plain(allowance),
                         worse ? QStringLiteral("**slower**") : QStringLiteral("within"));
        // The readable name is kept, not the key, because the list goes into the table of targets
        // as text.
        if (worse)
            m_slower.append(what);
    }
    return rows;
}

QString Report::referenceRows(Fill &fill) const
{
    const QString start = QStringLiteral("reference.startup.");
    const QString tool = QStringLiteral("window.startup.");
    fill.fields[QStringLiteral("reference_runs")] =
        QString::number(int(get(start + QStringLiteral("runs"))));
    QString rows;
    QTextStream out(&rows);
    // `median` is this build's and `before` the earlier one's; the row ends with their difference,
    // so a plus means that this build starts more slowly.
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
        // A ratio needs both builds at the same rate, so a rate that one of them lacks is passed
        // over, together with its row for the trend window.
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
        // Measured for this build alone, hence the comparison with the earlier build's load
        // without a trend window, which the row says in brackets.
        const QString t = key("tooltrend", baud, "load.");
        if (!has(t + QStringLiteral("cpu_per_poll_ms")))
            continue;
        const double trendCpu = get(t + QStringLiteral("cpu_per_poll_ms"));
        out << "| CPU per poll, the real tool with the trend window open, " << baud << " baud, "
            << int(get(t + QStringLiteral("interval_ms"))) << " ms | " << number(trendCpu, 3)
            << " ms; " << number(get(t + QStringLiteral("switches_per_poll")), 0)
            << " wake-ups (" << int(get(t + QStringLiteral("polls"))) << " polls) | "
            << number(earlier, 3) << " ms (without it) | " << times(trendCpu / earlier) << " |\n";
    }
    out.flush();
    return rows;
}

QString Report::trendRows() const
{
    const QString k = QStringLiteral("trend.memory.");
    const double history = get(k + QStringLiteral("history_bytes"));
    const double polls = get(k + QStringLiteral("polls"));
    // The same sum as in trendRssTarget; a change to one has to be made in the other, or the table
    // and the verdict would show different limits.
    const double limit = kRssTargetMiB + history / 1048576.0 + kTrendWindowMiB;
    QString rows;
    QTextStream out(&rows);
    const QString repaint = QStringLiteral("micro.TrendRepaintsSixStripsOfAMillionPolls_ns");
    // This figure comes from the micro-benchmarks and the others here from the drivers' results,
    // so it can be absent on its own.
    if (has(repaint)) {
        const double ms = get(repaint) / 1e6;
        out << "| Full repaint, six strips of 10^6 polls, 1600 × 600, offscreen | "
            << number(ms, 2) << " ms | " << number(kTrendRepaintTargetMs, 0) << " ms | "
            << number(ms / kTrendRepaintTargetMs, 2) << " |\n";
    }
    // The 18 bytes are 16 for the poll and an eighth of that, 2, for the blocks. A history of
    // 15552000 bytes for 864000 polls is exactly 18.00 bytes a poll and a ratio of 1.00. mib()
    // takes KiB, so the bytes are divided by 1024 first.
    out << "| The history of " << int(polls) << " polls | " << mib(history / 1024.0) << " ("
        << number(history / polls, 2) << " bytes a poll) | 18 bytes a poll: 16, and the blocks "
        << "an eighth of that | " << number(history / polls / 18.0, 2) << " |\n"
        << "| Resident, the trend window open, before the history / after it | "
        << mib(get(k + QStringLiteral("rss_before_kib"))) << " / "
        << mib(get(k + QStringLiteral("rss_kib"))) << " (anonymous "
        << mib(get(k + QStringLiteral("rss_anon_kib"))) << ") | " << number(limit, 1)
        << " MiB (" << number(kRssTargetMiB, 0) << " + the history + "
        << number(kTrendWindowMiB, 0) << ") | "
        << number(get(k + QStringLiteral("rss_kib")) / 1024.0 / limit, 2) << " of the limit |\n"
        << "| The polls fed through the seam, the window drawing all of them every 10,000 | "
        << number(get(k + QStringLiteral("feed_ms")), 0) << " ms | | |\n";
    out.flush();
    return rows;
}

QString Report::comparedFigures() const
{
    QJsonObject o;
    // Stored among the figures under a name that readBefore() knows and sorts out again.
    o.insert(QStringLiteral("when"), m_when);
    for (const Compared &c : kCompared) {
        const auto it = m_figures.find(QLatin1String(c.key));
        // JSON has no NaN, so such a value is left out and the next run treats the figure as not
        // measured. The map is searched directly, since get() would note absent keys when the list
        // of missing figures is already written.
        if (it != m_figures.end() && !std::isnan(it->second))
            o.insert(QLatin1String(c.key), it->second);
    }
    // The compact form has no line breaks or spaces between its parts, so the figures stay on one
    // line inside the HTML comment that holds them.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// Returns 2 for a wrong command line and 1 when an input cannot be used or the report cannot be
// written. The old report is read before the new one is made, because it supplies both the earlier
// figures and the handwritten part.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!options.parse(app.arguments().mid(1)) || !options.require({"results", "micro", "out"}))
        return 2;
    Report report;
    if (options.has(QStringLiteral("reference")))
        report.setReference(options.text(QStringLiteral("reference")));
    if (!report.readResults(options.text(QStringLiteral("results")))) {
        std::fprintf(stderr, "bench_report: no results\n");
        return 1;
    }
    // The list is split at commas, so a file name cannot hold one. One bad file ends the program
    // before the old report is touched.
    for (const QString &file : options.text(QStringLiteral("micro")).split(u',')) {
        if (!report.readMicro(file)) {
            std::fprintf(stderr, "bench_report: %s holds no benchmarks\n", qPrintable(file));
            return 1;
        }
    }
    // A resource path, so this fails when the template was not built into the program and not
    // because of a file on disk.
    QFile prose(kTemplate);
    if (!prose.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_report: %s cannot be read\n", qPrintable(kTemplate));
        return 1;
    }
    QFile out(options.text(QStringLiteral("out")));
    // What was written before: the generated part, whose compared figures are the run before's,
    // and the part written by hand, kept as it is.
    QString hand = kHandMarker + QStringLiteral("\n\n## Why a target is missed\n\n");
    // Failing to open is no error here, as the first run has no earlier report.
    if (out.open(QIODevice::ReadOnly)) {
        const QString before = QString::fromUtf8(out.readAll());
        // The same QFile is opened again for writing further down, which needs it closed first.
        out.close();
        const qsizetype marker = before.indexOf(kHandMarker);
        // Only the part above the marker is searched, so figures quoted in the handwritten text
        // are not taken for the run before's. The result can be ignored, because write() asks
        // hasBefore().
        report.readBefore(marker < 0 ? before : before.left(marker));
        // The text kept starts with the marker itself, so it is written back with it and the next
        // run finds it again.
        if (marker >= 0)
            hand = before.mid(marker);
    }
    // The whole report is made in memory before the file is opened for writing, which empties it.
    // If the template does not fit, the old report and its handwritten part are still there.
    const std::optional<QString> generated =
        report.write(QString::fromUtf8(prose.readAll()), options);
    if (!generated)
        return 1;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bench_report: %s cannot be written\n", qPrintable(out.fileName()));
        return 1;
    }
    // `hand` begins with the marker, so the added line end puts the marker on a line of its own
    // below the generated part.
    out.write((*generated + u'\n' + hand).toUtf8());
    return 0;
}
