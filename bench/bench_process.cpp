// Programs on the board simulator, each in a process of its own:
//   bench_process --measure load --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY
//                 --interval MS [--first 100] [--last 1000] [--ticks 200] [--cli PATH]
//     mbpoll (or with --cli, the command line's `monitor --interval MS`) reads the same 24
//     registers from the same simulator at the same request spacing, while its CPU and resident
//     memory are read from /proc as the simulator's log counts its polls. mbpoll's -l is the
//     pause after each reply, not a period, so it is given the interval less the line time of one
//     poll; the spacing it keeps is reported with the rest.
//   bench_process --measure oneshot --link COM1-LINK --log SIM-LOG --out RESULTS --cli PATH
//                 [--runs 20] [--reference-cli PATH]
//     one read of the 24 registers, process start to exit: mbpoll -1 and `read` (and the
//     reference's, an earlier build's command line), in turn.
//   bench_process --measure scan --link COM1-LINK --log SIM-LOG --out RESULTS --cli PATH
//                 --prefix KEY [--boards 3,17,200] [--sweep BAUD]
//     the command line's `scan --baud all` with its defaults (or with --sweep, `scan --baud
//     BAUD`: one sweep of every address at that speed), start to exit, against a simulator whose
//     boards are at the addresses given (default 1), at the simulator's speed; with the master's
//     time for an address read's reply at each speed scanned, and the guard after it.
//   bench_process --measure load ... --tool PATH [--trend 1]
//     the same of a real vr2750k-tool (this build's or an earlier one's) on the display in
//     DISPLAY, driven by libbench_drive.so beside this program (bench/bench_drive.cpp): the baud
//     chosen, the interval typed in, "循环" pressed, and with --trend 1 "趋势图" pressed too.
//   bench_process --measure startup --tool PATH --link COM1-LINK --out RESULTS --prefix KEY
//                 [--runs 10] [--reference PATH --reference-prefix KEY]
//     the real tool from its exec to the X server's MapNotify of its window, with COM1 on the
//     simulator's pseudo-terminal, which must be open once the window is mapped. With a
//     reference (an earlier build of the tool), the two start in turn, `runs` times each. It
//     listens to the root window's substructure on the display in DISPLAY, so no window manager
//     may run there and nothing else may map windows meanwhile (a bare Xvfb).
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support.h"
#include "cmdline/timestamp.h"
#include "master/linetiming.h"
#include "modbus/frame.h"
#include "modbus/framer.h"
#include "tests/support/simlog.h"

extern char **environ;

namespace {

constexpr int kScanAddresses = 247;
constexpr int kScanBauds[] = {2400, 4800, 9600, 19200, 38400};  // `scan --baud all`
constexpr int kMinPauseMs = 11;     // mbpoll takes no shorter pause
constexpr int kWatchMs = 2;         // how often the log is looked at
constexpr int kStopMs = 5000;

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

// mbpoll's reading of the 24 registers of board 1 at `baud`, without a pause of its own.
QStringList mbpollRead(const QString &link, int baud)
{
    return {QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"), QStringLiteral("1"),
            QStringLiteral("-r"), QStringLiteral("1"), QStringLiteral("-c"),
            QString::number(kPollRegisters), QStringLiteral("-t"), QStringLiteral("4"),
            QStringLiteral("-b"), QString::number(baud),
            QStringLiteral("-d"), QStringLiteral("8"), QStringLiteral("-s"), QStringLiteral("1"),
            QStringLiteral("-P"), QStringLiteral("none"), QStringLiteral("-o"), QStringLiteral("1"),
            link};
}

constexpr int kMapTimeoutMs = 10000;
constexpr int kBetweenRunsUs = 300000;
constexpr int kSettleUs = 1000000;

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The _NET_WM_PID of a window, which Qt sets on its top-level windows.
std::optional<pid_t> windowPid(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netWmPid)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return pid_t(*static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())));
}

// Whether the process holds a descriptor on `device`.
bool holds(pid_t pid, const QString &device)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds + u'/' + fd) == device)
            return true;
    }
    return false;
}

struct Run {
    double ms = 0;
    bool com1Open = false;
    long rssKiB = 0;         // the tool's resident memory once its window is mapped
    long settledRssKiB = 0;  // and a while later, the window drawn
};

// One start of the tool; nothing when its window was not mapped in time.
std::optional<Run> startOnce(xcb_connection_t *c, xcb_atom_t netWmPid, const std::string &tool,
                             const std::vector<char *> &environment, const QString &device)
{
    while (xcb_generic_event_t *stale = xcb_poll_for_event(c))
        std::free(stale);

    char *argv[] = {const_cast<char *>(tool.c_str()), nullptr};
    const std::int64_t started = cmdline::monoNs();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        execve(argv[0], argv, environment.data());
        _exit(127);
    }

    std::optional<Run> run;
    const int fd = xcb_get_file_descriptor(c);
    while (!run) {
        const std::int64_t waited = (cmdline::monoNs() - started) / 1000000;
        if (waited > kMapTimeoutMs)
            break;
        pollfd events{fd, POLLIN, 0};
        if (poll(&events, 1, int(kMapTimeoutMs - waited)) <= 0)
            break;
        const std::int64_t woke = cmdline::monoNs();
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !run) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const std::optional<pid_t> owner = windowPid(c, map->window, netWmPid);
                if (!owner || *owner == pid)
                    run = Run{double(woke - started) / 1e6, false};
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            break;
    }
    if (run) {
        run->com1Open = holds(pid, device);
        run->rssKiB = procstat::rssKiB(pid).value_or(0);
        usleep(kSettleUs);
        run->settledRssKiB = procstat::rssKiB(pid).value_or(0);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return run;
}

int load(const Options &options)
{
    if (!options.require({"link", "log", "out", "prefix", "interval"}))
        return 2;
    const int interval = int(options.number(QStringLiteral("interval"), 50));
    const std::size_t first = std::size_t(options.number(QStringLiteral("first"), 100));
    const std::size_t last = std::size_t(options.number(QStringLiteral("last"), 1000));
    const std::size_t ticks = std::size_t(options.number(QStringLiteral("ticks"), 200));
    const Results results(options.text(QStringLiteral("out")));
    const QString prefix = options.text(QStringLiteral("prefix")) + u'.';

    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "the simulator's log has no start line\n");
        return 1;
    }
    const double lineMs = ms((kRequestBytes + kPollReplyBytes) * log.charNs() + log.turnaroundNs());
    const int pauseMs = std::max(kMinPauseMs, int(std::lround(interval - lineMs)));
    const QString link = options.text(QStringLiteral("link"));

    // mbpoll, the command line's monitor, which keeps a period of its own, or the real tool
    // polling cyclically.
    QProcess mbpoll;
    const bool tool = options.has(QStringLiteral("tool"));
    if (tool) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString driver =
            QCoreApplication::applicationDirPath() + QStringLiteral("/libbench_drive.so");
        environment.insert(QStringLiteral("LD_PRELOAD"), driver);
        environment.insert(QStringLiteral("VR2750K_COM1"), link);
        environment.insert(QStringLiteral("VR_BENCH_DRIVE_BAUD"), QString::number(log.baud()));
        environment.insert(QStringLiteral("VR_BENCH_DRIVE_INTERVAL"), QString::number(interval));
        if (options.text(QStringLiteral("trend")) == QLatin1String("1"))
            environment.insert(QStringLiteral("VR_BENCH_DRIVE_TREND"), QStringLiteral("1"));
        mbpoll.setProcessEnvironment(environment);
        mbpoll.setProgram(options.text(QStringLiteral("tool")));
    } else if (options.has(QStringLiteral("cli"))) {
        mbpoll.setProgram(options.text(QStringLiteral("cli")));
        mbpoll.setArguments({QStringLiteral("monitor"), QStringLiteral("--interval"),
                             QString::number(interval), QStringLiteral("--port"), link,
                             QStringLiteral("--baud"), QString::number(log.baud())});
    } else {
        mbpoll.setProgram(QStringLiteral("mbpoll"));
        mbpoll.setArguments(mbpollRead(link, log.baud())
                            + QStringList{QStringLiteral("-l"), QString::number(pauseMs)});
    }
    mbpoll.setStandardOutputFile(QProcess::nullDevice());
    mbpoll.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::size_t before = log.requestTimes().size();
    const std::size_t repliesBefore = log.replyTimes().size();
    mbpoll.start();
    if (!mbpoll.waitForStarted()) {
        std::fprintf(stderr, "%s does not start\n", qPrintable(mbpoll.program()));
        return 1;
    }
    const pid_t pid = pid_t(mbpoll.processId());

    Snapshot at[2];
    std::optional<long> rssStartUp;
    bool readable = true;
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
    QTimer timeout;  // a tool that does not poll
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(interval * int(last) * 2 + kStopMs);
    int taken = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!log.update() || mbpoll.state() != QProcess::Running) {
            loop.quit();
            return;
        }
        const std::size_t replies = log.replyTimes().size() - repliesBefore;
        if (replies >= 1 && !rssStartUp)
            rssStartUp = procstat::rssKiB(pid);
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
    ::kill(pid, tool ? SIGTERM : SIGINT);
    if (!mbpoll.waitForFinished(kStopMs))
        mbpoll.kill();
    if (taken < 2 || !readable || !rssStartUp) {
        std::fprintf(stderr, "%s stopped before %zu replies\n", qPrintable(mbpoll.program()),
                     last);
        return 1;
    }

    // Its request spacing over the same number of ticks as the tool's.
    std::vector<double> spacing, error;
    const auto &requests = log.requestTimes();
    for (std::size_t i = before + 1; i <= before + ticks && i < requests.size(); ++i) {
        const double s = ms(requests[i].arrived - requests[i - 1].arrived);
        spacing.push_back(s);
        error.push_back(std::abs(s - interval));
    }
    const double median = stats::median(spacing);
    std::vector<double> jitter;
    for (double s : spacing)
        jitter.push_back(std::abs(s - median));

    const double polls = double(at[1].requests - at[0].requests);
    const bool ok = results.add(prefix + QStringLiteral("pause_ms"), pauseMs)
        && results.add(prefix + QStringLiteral("load.interval_ms"), interval)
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

// One run of a program to its end: the wall time from its start to its exit, nothing when it did
// not end well. Its output goes to `output` when given, else nowhere.
std::optional<double> runOnce(const QString &program, const QStringList &arguments,
                              QByteArray *output = nullptr, int timeoutMs = 600000)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t started = cmdline::monoNs();
    process.start();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const std::int64_t ended = cmdline::monoNs();
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s exited with %d\n", qPrintable(program), process.exitCode());
        return std::nullopt;
    }
    return ms(ended - started);
}

// The median, the least and the most of times in ms, as PREFIXmedian_ms, PREFIXmin_ms and
// PREFIXmax_ms; false when the results cannot be written.
[[nodiscard]] bool addTimes(const Results &results, const QString &prefix,
                            const std::vector<double> &times)
{
    return results.add(prefix + QStringLiteral("median_ms"), stats::median(times))
        && results.add(prefix + QStringLiteral("min_ms"),
                       *std::min_element(times.begin(), times.end()))
        && results.add(prefix + QStringLiteral("max_ms"), stats::maximum(times));
}

// One read of the 24 registers, by mbpoll and by the command line in turn, `runs` times each.
int oneShot(const Options &options)
{
    if (!options.require({"link", "log", "out", "cli"}))
        return 2;
    const int runs = int(options.number(QStringLiteral("runs"), 20));
    const QString link = options.text(QStringLiteral("link"));
    const QString cli = options.text(QStringLiteral("cli"));
    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "the simulator's log has no start line\n");
        return 1;
    }
    const QString baud = QString::number(log.baud());
    const QString referenceCli = options.text(QStringLiteral("reference-cli"));
    const QStringList read{QStringLiteral("read"), QStringLiteral("--port"), link,
                           QStringLiteral("--baud"), baud};
    std::vector<double> peer, tool, reference;
    for (int i = 0; i < runs; ++i) {
        const QStringList once = mbpollRead(link, log.baud()) + QStringList{QStringLiteral("-1")};
        const std::optional<double> a = runOnce(QStringLiteral("mbpoll"), once);
        QByteArray shown;
        const std::optional<double> b = runOnce(cli, read, &shown);
        if (!a || !b || shown.isEmpty())
            return 1;
        peer.push_back(*a);
        tool.push_back(*b);
        if (!referenceCli.isEmpty()) {
            QByteArray before;
            const std::optional<double> c = runOnce(referenceCli, read, &before);
            if (!c || before.isEmpty())
                return 1;
            reference.push_back(*c);
        }
    }
    const Results results(options.text(QStringLiteral("out")));
    const QString m = QStringLiteral("mbpoll.oneshot.");
    const QString c = QStringLiteral("cli.oneshot.");
    const bool ok = results.add(c + QStringLiteral("runs"), runs)
        && results.add(c + QStringLiteral("baud"), log.baud())
        && addTimes(results, m, peer) && addTimes(results, c, tool);
    if (!ok)
        return 1;
    if (reference.empty())
        return 0;
    return addTimes(results, QStringLiteral("reference.cli.oneshot."), reference) ? 0 : 1;
}

// The command line's scan of every speed with its defaults; the boards answer at the simulator's
// speed, each of them must be found there.
int scan(const Options &options)
{
    if (!options.require({"link", "log", "out", "cli", "prefix"}))
        return 2;
    SimLog log(options.text(QStringLiteral("log")), SimLog::Keep::TimesOnly);
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "the simulator's log has no start line\n");
        return 1;
    }
    const QString baud = QString::number(log.baud());
    const QStringList boards = options.has(QStringLiteral("boards"))
        ? options.text(QStringLiteral("boards")).split(u',')
        : QStringList{QStringLiteral("1")};
    const bool sweep = options.has(QStringLiteral("sweep"));
    QByteArray found;
    const std::optional<double> wall =
        runOnce(options.text(QStringLiteral("cli")),
                {QStringLiteral("scan"), QStringLiteral("--port"),
                 options.text(QStringLiteral("link")), QStringLiteral("--baud"),
                 sweep ? options.text(QStringLiteral("sweep")) : QStringLiteral("all")},
                &found);
    for (const QString &board : boards) {
        if (!wall || !found.contains(("address " + board + " baud " + baud + "\n").toLatin1())) {
            std::fprintf(stderr, "the scan did not find board %s: %s\n", qPrintable(board),
                         found.constData());
            return 1;
        }
    }
    const Results results(options.text(QStringLiteral("out")));
    const QString c = options.text(QStringLiteral("prefix")) + u'.';
    bool ok = results.add(c + QStringLiteral("wall_ms"), *wall)
        && results.add(c + QStringLiteral("baud"), log.baud())
        && results.add(c + QStringLiteral("boards"), boards.size())
        && results.add(c + QStringLiteral("addresses"), kScanAddresses);
    // How long the master waits at a silent address, at each speed scanned: the address read's
    // reply time (request and reply on the line, the board's turnaround, a USB adapter's
    // latency, the margin), then the guard.
    const modbus::Frame request = modbus::addressReadRequest();
    const int replyBytes =
        int(modbus::expectedReplyLength(modbus::Asked::AddressRead, request));
    for (const int baud : kScanBauds) {
        if (sweep && baud != log.baud())
            continue;
        master::LineTiming timing;
        timing.baud = baud;
        const auto due = timing.replyDue(int(request.size()), replyBytes);
        ok = ok
            && results.add(c + QStringLiteral("due_ms.%1").arg(baud),
                           std::chrono::duration<double, std::milli>(due).count())
            && results.add(c + QStringLiteral("guard_ms.%1").arg(baud),
                           std::chrono::duration<double, std::milli>(timing.guard()).count());
    }
    return ok ? 0 : 1;
}

// The start-ups of one build of the tool.
struct StartUps {
    std::string tool;
    QString prefix;
    std::vector<double> times, rss, settledRss;
    int open = 0;

    [[nodiscard]] bool write(const Results &results) const
    {
        const QString p = prefix + u'.';
        return results.add(p + QStringLiteral("runs"), double(times.size()))
            && results.add(p + QStringLiteral("com1_open_runs"), open)
            && addTimes(results, p, times)
            && results.add(p + QStringLiteral("rss_mapped_kib"), stats::median(rss))
            && results.add(p + QStringLiteral("rss_settled_kib"), stats::median(settledRss));
    }
};

int startup(const Options &options)
{
    if (!options.require({"tool", "link", "out", "prefix"}))
        return 2;
    const int runs = int(options.number(QStringLiteral("runs"), 10));
    std::vector<StartUps> builds{
        {options.text(QStringLiteral("tool")).toStdString(), options.text(QStringLiteral("prefix")),
         {}, {}, {}, 0}};
    if (options.has(QStringLiteral("reference"))) {
        if (!options.require({"reference-prefix"}))
            return 2;
        builds.push_back({options.text(QStringLiteral("reference")).toStdString(),
                          options.text(QStringLiteral("reference-prefix")), {}, {}, {}, 0});
    }
    const QString link = options.text(QStringLiteral("link"));
    const QString device = QFileInfo(link).canonicalFilePath();
    if (device.isEmpty()) {
        std::fprintf(stderr, "%s leads nowhere\n", qPrintable(link));
        return 1;
    }

    // The tool's environment: this one, with COM1 on the simulator.
    std::vector<std::string> variables;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "VR2750K_COM1=", 13) != 0)
            variables.emplace_back(*e);
    }
    variables.push_back("VR2750K_COM1=" + link.toStdString());
    std::vector<char *> environment;
    for (std::string &v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");  // a round trip: the mask is in force

    // The builds in turn, so that whatever else the machine does weighs on each alike.
    for (int i = 0; i < runs; ++i) {
        for (StartUps &build : builds) {
            const std::optional<Run> run = startOnce(c, netWmPid, build.tool, environment, device);
            if (!run) {
                std::fprintf(stderr, "run %d of %s mapped no window\n", i + 1, build.tool.c_str());
                xcb_disconnect(c);
                return 1;
            }
            std::printf("  %s start %2d: %.1f ms, %ld KiB, %ld KiB 1 s later%s\n",
                        qPrintable(build.prefix), i + 1, run->ms, run->rssKiB,
                        run->settledRssKiB, run->com1Open ? "" : " (COM1 not open)");
            build.times.push_back(run->ms);
            build.rss.push_back(double(run->rssKiB));
            build.settledRss.push_back(double(run->settledRssKiB));
            build.open += run->com1Open ? 1 : 0;
            usleep(kBetweenRunsUs);
        }
    }
    xcb_disconnect(c);

    const Results results(options.text(QStringLiteral("out")));
    for (const StartUps &build : builds) {
        if (!build.write(results))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!options.parse(app.arguments().mid(1)) || !options.require({"measure"}))
        return 2;
    const QString what = options.text(QStringLiteral("measure"));
    if (what == QLatin1String("load"))
        return load(options);
    if (what == QLatin1String("startup"))
        return startup(options);
    if (what == QLatin1String("oneshot"))
        return oneShot(options);
    if (what == QLatin1String("scan"))
        return scan(options);
    std::fprintf(stderr, "--measure load, startup, oneshot or scan, not \"%s\"\n",
                 qPrintable(what));
    return 2;
}
