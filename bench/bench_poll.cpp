// The tool's polls against the board simulator, over its pseudo-terminal: the overhead of single
// polls above the line's own time, the accuracy of the cyclic interval, and CPU and memory while
// cyclic polling runs. One source, two subjects:
//   bench_path    the transaction path alone: the jobs and the real serial control, the fake
//                 panel of the tests, no window (built without VR_BENCH_WINDOW)
//   bench_window  the whole tool, its window shown, driven through its buttons
// One measurement a run; the line speed is the simulator's, chosen in the baud list after start-up:
//   bench_path --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --measure WHAT ...
//     --measure overhead   [--warmups 10] [--polls 200] [--spread 0]
//     --measure intervals  [--interval 50] [--ticks 200]
//     --measure load       [--interval 50] [--first 100] [--last 1000] [--xserver PID]
//   bench_window takes --session-log DIR besides: the window keeps its session log in DIR
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bench/support.h"
#include "cmdline/timestamp.h"
#include "i18n/language.h"
#include "serial/ports.h"
#include "serial/serialcontrol.h"
#include "serial/settingsfile.h"
#include "tests/support/simlog.h"

#ifdef VR_BENCH_WINDOW
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "app/appearance.h"
#include "app/tool.h"
#else
#include "app/jobs.h"
#include "tests/support/fakepanel.h"
#endif

using transactions::Control;

namespace {

// The tool as the measurements drive it.
class PollSubject
{
public:
    virtual ~PollSubject() = default;

    // Start-up as the window's load event runs it, then `baud` chosen in the baud list; true
    // when COM1 is open at that speed and nothing was refused.
    [[nodiscard]] virtual bool start(int baud) = 0;

    virtual void singlePoll() = 0;                 // what "单次" does
    virtual void startCyclic(int intervalMs) = 0;  // the interval typed in, then "循环"
    virtual void stopCyclic() = 0;                 // "停止"
    virtual int pollCount() const = 0;             // lblCounter

    // Called by the subject as soon as the last value box of a poll reply has been set.
    std::function<void()> replyShown;

protected:
    // A lost port is said at once: the next poll only reports a closed port.
    void reportLoss(const serial::CommControl &comm)
    {
        QObject::connect(&comm, &serial::CommControl::portLost, [&comm] {
            std::fprintf(stderr, "port lost: %s\n", qPrintable(comm.errorString()));
        });
    }
};

#ifdef VR_BENCH_WINDOW

constexpr int kSettleMs = 500;  // after start-up: the window is mapped and drawn
constexpr int kEchoOfWholeReply = kPollReplyBytes * 3;  // " XX" for each byte of the reply

// The tool driven as a technician drives it: texts typed into boxes, buttons pressed; with its
// session log in `logDirectory` where one is given.
class Subject final : public PollSubject
{
public:
    explicit Subject(const QString &logDirectory)
        : m_tool(serial::Ports(serial::portSettings(serial::readSettingsFile())), logDirectory),
          m_window(m_tool.window())
    {
        m_window.setMessagePresenter(
            [this](const QString &text, transactions::MessageKind, const QString &) {
                ++m_messages;
                std::fprintf(stderr, "message: %s\n", qPrintable(text));
            });
        // Connected after the jobs' own handler, so it runs once the reply is shown.
        QObject::connect(&m_tool.comm(), &serial::CommControl::received, [this] {
            if (replyShown && m_window.text(Control::txtState).size() == kEchoOfWholeReply)
                replyShown();
        });
        reportLoss(m_tool.comm());
    }

    [[nodiscard]] bool start(int baud) override
    {
        m_tool.start();
        auto *list = qobject_cast<QComboBox *>(m_window.control("Combo2"));
        const int position = list ? list->findText(QString::number(baud)) : -1;
        if (position < 0)
            return false;
        list->setCurrentIndex(position);
        emit list->activated(position);
        return m_tool.comm().isOpen() && m_tool.jobs().port.baud() == baud && m_messages == 0;
    }

    void singlePoll() override { click("comDoOnce"); }
    void startCyclic(int intervalMs) override
    {
        if (auto *box = qobject_cast<QLineEdit *>(m_window.control("txtTimerSet")))
            box->setText(QString::number(intervalMs));
        click("cmdOneM");
    }
    void stopCyclic() override { click("cmdStopOnce"); }
    int pollCount() const override { return m_window.text(Control::lblCounter).toInt(); }

private:
    void click(const char *name)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(m_window.control(name)))
            button->click();
        else
            std::fprintf(stderr, "bench_window: no button %s\n", name);
    }

    Tool m_tool;
    frmMain &m_window;
    int m_messages = 0;
};

#else

constexpr int kSettleMs = 300;  // after start-up, before anything is measured

// The jobs driven as the window's handlers would drive them.
class Subject final : public PollSubject
{
public:
    Subject()
        : m_ports(serial::portSettings(serial::readSettingsFile())), m_comm(m_ports),
          m_jobs(m_comm, m_panel, m_ports.settings())
    {
        m_panel.valuesShown = [this] {
            if (replyShown)
                replyShown();
        };
        m_panel.whileMessageOpen = [this] {
            std::fprintf(stderr, "message: %s\n", qPrintable(m_panel.lastMessage()));
        };
        reportLoss(m_comm);
    }

    [[nodiscard]] bool start(int baud) override
    {
        m_jobs.startUp();
        const int position = int(m_panel.baudEntries.indexOf(QString::number(baud)));
        if (position < 0)
            return false;
        m_panel.setBaudSelection(position);
        m_jobs.port.selectBaud();
        return m_comm.isOpen() && m_comm.baud() == baud && m_panel.messages.isEmpty();
    }

    void singlePoll() override { m_jobs.polling.singlePoll(); }
    void startCyclic(int intervalMs) override
    {
        m_panel.setText(Control::txtTimerSet, QString::number(intervalMs));
        m_jobs.polling.startCyclic();
    }
    void stopCyclic() override { m_jobs.polling.stopCyclic(); }
    int pollCount() const override { return int(m_jobs.polling.pollCount()); }

private:
    serial::Ports m_ports;
    serial::SerialControl m_comm;
    FakePanel m_panel;
    Jobs m_jobs;
};

#endif

// The measurements of one subject; each writes its figures under `prefix` ("path.38400").
class PollBench final
{
public:
    PollBench(PollSubject &subject, SimLog &log, const Results &results, QString prefix);

    // The measurement that the options name. The load run takes resident memory after start-up
    // first.
    [[nodiscard]] bool measure(const Options &options);

private:
    [[nodiscard]] bool startUpMemory();
    // `polls` single polls one after the other, after `warmups` that are not counted: from the
    // start of the poll (which writes the request) to the last value box set. With a spread, the
    // pause between two polls grows by 0 to spread - 1 ms, a different amount each time, so that
    // polls do not fall into step with a simulator that hands replies on at a fixed period.
    [[nodiscard]] bool overhead(int warmups, int polls, int spreadMs);
    // Cyclic polling at `intervalMs` for `ticks` request spacings, as the simulator saw them.
    [[nodiscard]] bool intervals(int intervalMs, int ticks);
    // Cyclic polling at `intervalMs` up to the `last`-th reply: CPU per poll and resident memory
    // between the `first`-th reply and the last. With an X server's pid, its CPU too.
    [[nodiscard]] bool load(int intervalMs, int first, int last, std::optional<pid_t> xServer);

    // Runs the event loop until the subject shows a reply or `timeoutMs` pass; the time it was
    // shown, nothing on timeout.
    std::optional<std::int64_t> waitForReply(int timeoutMs);
    void pause(int ms);
    [[nodiscard]] bool add(const QString &key, double value) const;

    PollSubject &m_subject;
    SimLog &m_log;
    const Results &m_results;
    QString m_prefix;
};

constexpr int kReplyTimeoutMs = 3000;  // far beyond any line time here
constexpr int kQuietMs = 20;           // between single polls, and before the log is read

double ms(std::int64_t ns)
{
    return double(ns) / 1e6;
}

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

PollBench::PollBench(PollSubject &subject, SimLog &log, const Results &results, QString prefix)
    : m_subject(subject), m_log(log), m_results(results), m_prefix(std::move(prefix))
{
}

bool PollBench::add(const QString &key, double value) const
{
    return m_results.add(m_prefix + u'.' + key, value);
}

void PollBench::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<std::int64_t> PollBench::waitForReply(int timeoutMs)
{
    QEventLoop loop;
    std::optional<std::int64_t> shown;
    m_subject.replyShown = [&] {
        shown = cmdline::monoNs();
        loop.quit();
    };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    if (!shown)
        loop.exec();
    m_subject.replyShown = nullptr;
    return shown;
}

bool PollBench::measure(const Options &options)
{
    const QString what = options.text(QStringLiteral("measure"));
    const int interval = int(options.number(QStringLiteral("interval"), 50));
    if (what == QLatin1String("overhead"))
        return overhead(int(options.number(QStringLiteral("warmups"), 10)),
                        int(options.number(QStringLiteral("polls"), 200)),
                        int(options.number(QStringLiteral("spread"), 0)));
    if (what == QLatin1String("intervals"))
        return intervals(interval, int(options.number(QStringLiteral("ticks"), 200)));
    if (what == QLatin1String("load")) {
        const std::optional<double> xServer = options.number(QStringLiteral("xserver"));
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

bool PollBench::overhead(int warmups, int polls, int spreadMs)
{
    if (!m_log.update())
        return false;
    const std::size_t firstRequest = m_log.requestTimes().size();
    std::vector<std::int64_t> started;
    std::vector<std::int64_t> shown;
    for (int k = 0; k < warmups + polls; ++k) {
        const std::int64_t t0 = cmdline::monoNs();
        m_subject.singlePoll();
        const std::optional<std::int64_t> t1 = waitForReply(kReplyTimeoutMs);
        if (!t1) {
            std::fprintf(stderr, "%s: single poll %d shows no reply\n", qPrintable(m_prefix), k);
            return false;
        }
        started.push_back(t0);
        shown.push_back(*t1);
        // 7 and any spread that is a power of two share no factor: every amount comes in turn.
        pause(kQuietMs + (spreadMs > 0 ? k * 7 % spreadMs : 0));
    }
    if (!m_log.update())
        return false;
    const auto &requests = m_log.requestTimes();
    if (requests.size() - firstRequest != started.size()) {
        std::fprintf(stderr, "%s: %zu polls but %zu requests on the line\n", qPrintable(m_prefix),
                     started.size(), requests.size() - firstRequest);
        return false;
    }

    // The line's own time for one poll: the request and the reply, 10 bit times a byte, plus the
    // board's turnaround between them.
    const std::int64_t charNs = m_log.charNs();
    const std::int64_t limitNs = (kRequestBytes + kPollReplyBytes) * charNs + m_log.turnaroundNs();
    std::vector<double> measured, excess, ratio, toLine, simLate, receive;
    for (int k = warmups; k < warmups + polls; ++k) {
        const SimLog::RequestTime &request = requests[firstRequest + std::size_t(k)];
        const SimLog::ReplyTime *reply = nullptr;
        for (const SimLog::ReplyTime &r : m_log.replyTimes()) {
            if (r.request == request.seq)
                reply = &r;
        }
        if (!reply) {
            std::fprintf(stderr, "%s: request %ld has no reply\n", qPrintable(m_prefix),
                         request.seq);
            return false;
        }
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
    if (requests.size() < firstRequest + std::size_t(ticks) + 1) {
        std::fprintf(stderr, "%s: %zu requests in %d ticks\n", qPrintable(m_prefix),
                     requests.size() - firstRequest, ticks + 1);
        return false;
    }
    std::vector<double> error, spacing;
    for (std::size_t i = firstRequest + 1; i <= firstRequest + std::size_t(ticks); ++i) {
        const double s = ms(requests[i].arrived - requests[i - 1].arrived);
        spacing.push_back(s);
        error.push_back(std::abs(s - intervalMs));
    }
    const QString o = QStringLiteral("interval%1.").arg(intervalMs);
    return add(o + QStringLiteral("ticks"), ticks)
        && add(o + QStringLiteral("spacing_mean_ms"), stats::mean(spacing))
        && add(o + QStringLiteral("error_p50_ms"), stats::percentile(error, 50))
        && add(o + QStringLiteral("error_p99_ms"), stats::percentile(error, 99))
        && add(o + QStringLiteral("error_max_ms"), stats::maximum(error));
}

bool PollBench::load(int intervalMs, int first, int last, std::optional<pid_t> xServer)
{
    QEventLoop loop;
    int replies = 0;
    bool readable = true;
    Snapshot at[2];
    const auto take = [&](Snapshot &s) {
        s.cpuNs = procstat::selfCpuNs();
        s.faults = procstat::selfMinorFaults();
        s.switches = procstat::selfSwitches();
        s.xServerNs = xServer ? procstat::cpuNs(*xServer) : std::nullopt;
        const std::optional<long> rss = procstat::selfRssKiB();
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
        if (replies == last) {
            take(at[1]);
            m_subject.stopCyclic();
            loop.quit();
        }
    };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(intervalMs * last * 2 + kReplyTimeoutMs);
    m_subject.startCyclic(intervalMs);
    loop.exec();
    m_subject.replyShown = nullptr;
    if (replies < last || !readable) {
        m_subject.stopCyclic();
        std::fprintf(stderr, "%s: %d of %d replies shown\n", qPrintable(m_prefix), replies, last);
        return false;
    }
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
    if (ok && at[0].xServerNs && at[1].xServerNs)
        ok = add(o + QStringLiteral("xserver_cpu_per_poll_ms"),
                 ms(*at[1].xServerNs - *at[0].xServerNs) / polls);
    return ok;
}

// Reads the options, points COM1 at the simulator's link, starts the subject at the simulator's
// speed, lets it settle, and runs the one measurement the options name.
int run()
{
    Options options;
    if (!options.parse(QCoreApplication::arguments().mid(1))
        || !options.require({"link", "log", "out", "prefix", "measure"}))
        return 2;
    qputenv("VR2750K_COM1", options.text(QStringLiteral("link")).toLocal8Bit());

    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "the simulator's log has no start line\n");
        return 1;
    }
#ifdef VR_BENCH_WINDOW
    Subject subject(options.text(QStringLiteral("session-log")));
#else
    Subject subject;
#endif
    if (!subject.start(log.baud())) {
        std::fprintf(stderr, "start-up did not open COM1 at %d baud\n", log.baud());
        return 1;
    }
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();

    const Results results(options.text(QStringLiteral("out")));
    PollBench bench(subject, log, results, options.text(QStringLiteral("prefix")));
    return bench.measure(options) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef VR_BENCH_WINDOW
    QApplication app(argc, argv);
    app.setFont(appearance::windowFont());
    (void)i18n::installLanguage(app, i18n::Language::Chinese);
#else
    QCoreApplication app(argc, argv);
#endif
    return run();
}
