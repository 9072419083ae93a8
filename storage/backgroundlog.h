#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/partlog.h"

// A PartLog that the program writing it never waits for: append() hands a line over and
// returns, and a thread of the log's own writes it, hands it to the disk within a second, starts
// new parts and compresses the closed ones. What happened on that thread (a file that cannot be
// written, parts removed) waits in takeEvents() for the program to say on its own thread.
// Inline, for tests, everything is done within append() on the caller's thread, on the caller's
// clock.
namespace storage {

class BackgroundLog final
{
public:
    enum class Mode { Thread, Inline };
    using MonoClock = std::function<std::int64_t()>;

    // `monoClock`: the monotonic nanoseconds that syncs are reckoned on (Inline: the test's; by
    // default the system's).
    BackgroundLog(Files &files, PartRules rules, std::vector<PartFile> logFiles, Mode mode,
                  MonoClock monoClock = {});
    // Writes what waits, hands it to the disk and closes the parts.
    ~BackgroundLog();
    BackgroundLog(const BackgroundLog &) = delete;
    BackgroundLog &operator=(const BackgroundLog &) = delete;

    // Makes the first parts, on the caller's thread, before any line; see PartLog::open().
    bool open(std::int64_t wallNs);

    // Hands over one line of file `f`, of the time `wallNs`.
    void append(std::size_t f, std::string line, std::int64_t wallNs);

    // Returns once every line handed over so far has been written (not necessarily synced).
    void flush() const;
    // Writes what waits, syncs, closes; the thread ends. append() does nothing afterwards.
    void close();

    std::string currentPath(std::size_t f) const;
    std::vector<PartEvent> takeEvents();

private:
    struct Line {
        std::size_t file;
        std::string text;
        std::int64_t wallNs;
    };

    void run();
    void takeFromLog();

    PartLog m_log;
    Mode m_mode;
    MonoClock m_clock;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // lines came, or the end
    mutable std::condition_variable m_written;  // lines were written
    std::deque<Line> m_waiting;
    std::uint64_t m_handedOver = 0, m_done = 0;
    std::vector<std::string> m_paths;
    std::vector<PartEvent> m_events;
    bool m_stop = false;
    bool m_closed = false;
    std::thread m_thread;
};

} // namespace storage
