// Start-up of the real tool: from its exec to the X server's MapNotify of its window, with COM1
// on the simulator's pseudo-terminal, which must be open once the window is mapped.
//   bench_startup --tool PATH --link COM1-LINK --out RESULTS --prefix KEY [--runs 10]
// It listens to the root window's substructure on the display in DISPLAY, so no window manager
// may run there and nothing else may map windows meanwhile (a bare Xvfb).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/options.h"
#include "bench/procstat.h"
#include "bench/results.h"
#include "bench/stats.h"

extern char **environ;

namespace {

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
    const std::int64_t started = procstat::monoNs();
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
        const std::int64_t waited = (procstat::monoNs() - started) / 1000000;
        if (waited > kMapTimeoutMs)
            break;
        pollfd events{fd, POLLIN, 0};
        if (poll(&events, 1, int(kMapTimeoutMs - waited)) <= 0)
            break;
        const std::int64_t woke = procstat::monoNs();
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

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    if (!options.parse(arguments) || !options.require({"tool", "link", "out", "prefix"}))
        return 2;
    const int runs = int(options.number(QStringLiteral("runs"), 10));
    const std::string tool = options.text(QStringLiteral("tool")).toStdString();
    const QString link = options.text(QStringLiteral("link"));
    const QString device = QFileInfo(link).canonicalFilePath();
    if (device.isEmpty()) {
        std::fprintf(stderr, "bench_startup: %s leads nowhere\n", qPrintable(link));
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
        std::fprintf(stderr, "bench_startup: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");  // a round trip: the mask is in force

    std::vector<double> times;
    std::vector<double> rss, settledRss;
    int open = 0;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run = startOnce(c, netWmPid, tool, environment, device);
        if (!run) {
            std::fprintf(stderr, "bench_startup: run %d mapped no window\n", i + 1);
            xcb_disconnect(c);
            return 1;
        }
        std::printf("  start %2d: %.1f ms, %ld KiB, %ld KiB 1 s later%s\n", i + 1, run->ms,
                    run->rssKiB, run->settledRssKiB, run->com1Open ? "" : " (COM1 not open)");
        times.push_back(run->ms);
        rss.push_back(double(run->rssKiB));
        settledRss.push_back(double(run->settledRssKiB));
        open += run->com1Open ? 1 : 0;
        usleep(kBetweenRunsUs);
    }
    xcb_disconnect(c);

    const Results results(options.text(QStringLiteral("out")));
    const QString p = options.text(QStringLiteral("prefix")) + u'.';
    const bool ok = results.add(p + QStringLiteral("runs"), runs)
        && results.add(p + QStringLiteral("com1_open_runs"), open)
        && results.add(p + QStringLiteral("median_ms"), stats::median(times))
        && results.add(p + QStringLiteral("min_ms"), *std::min_element(times.begin(), times.end()))
        && results.add(p + QStringLiteral("max_ms"), stats::maximum(times))
        && results.add(p + QStringLiteral("rss_mapped_kib"), stats::median(rss))
        && results.add(p + QStringLiteral("rss_settled_kib"), stats::median(settledRss));
    return ok ? 0 : 1;
}
