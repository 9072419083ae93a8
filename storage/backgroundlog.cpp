#include "storage/backgroundlog.h"

#include <chrono>
#include <utility>

#include "cmdline/timestamp.h"
#include "storage/threadsignals.h"

namespace storage {

namespace {

// Compressed between two looks at the lines that came: small enough that a line waits a few
// milliseconds at most.
constexpr std::size_t kCompressionStep = 256 * 1024;

} // namespace

BackgroundLog::BackgroundLog(Files &files, PartRules rules, std::vector<PartFile> logFiles,
                             Mode mode, MonoClock monoClock)
    : m_log(files, rules, std::move(logFiles)), m_mode(mode), m_clock(std::move(monoClock))
{
    if (!m_clock)
        m_clock = [] { return cmdline::monoNs(); };
}

BackgroundLog::~BackgroundLog()
{
    close();
}

bool BackgroundLog::open(std::int64_t wallNs)
{
    const bool opened = m_log.open(wallNs, m_clock());
    std::lock_guard<std::mutex> lock(m_mutex);
    takeFromLog();
    if (m_mode == Mode::Thread)
        m_thread = std::thread([this] { run(); });
    return opened;
}

void BackgroundLog::append(std::size_t f, std::string line, std::int64_t wallNs)
{
    if (m_mode == Mode::Inline) {
        if (m_closed)
            return;
        const std::int64_t now = m_clock();
        m_log.write(f, line, wallNs, now);
        m_log.service(now, std::size_t(-1));
        std::lock_guard<std::mutex> lock(m_mutex);
        takeFromLog();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_waiting.push_back({f, std::move(line), wallNs});
        ++m_handedOver;
    }
    m_wake.notify_one();
}

void BackgroundLog::flush() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t wanted = m_handedOver;
    m_written.wait(lock, [&] { return m_done >= wanted || !m_thread.joinable(); });
}

void BackgroundLog::close()
{
    if (m_mode == Mode::Inline) {
        if (!m_closed) {
            m_closed = true;
            m_log.close();
            std::lock_guard<std::mutex> lock(m_mutex);
            takeFromLog();
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    m_written.notify_all();
}

std::string BackgroundLog::currentPath(std::size_t f) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths.at(f);
}

std::vector<PartEvent> BackgroundLog::takeEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_events, {});
}

// What the program may ask for from its own thread, taken over from the log after each turn on
// it: the current parts' paths, and the events kept for takeEvents(). m_mutex is held.
void BackgroundLog::takeFromLog()
{
    m_paths.resize(m_log.fileCount());
    for (std::size_t f = 0; f < m_paths.size(); ++f)
        m_paths[f] = m_log.currentPath(f);
    for (PartEvent &e : m_log.takeEvents())
        m_events.push_back(std::move(e));
}

// The log's thread: writes the lines as they come, hands data to the disk when due, and
// compresses closed parts a step at a time in between.
void BackgroundLog::run()
{
    refuseSignals();
    std::deque<Line> batch;
    for (;;) {
        bool stop = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            const auto ready = [this] { return m_stop || !m_waiting.empty(); };
            if (!m_log.compressing()) {
                if (const auto due = m_log.nextSync()) {
                    const auto wait = std::chrono::nanoseconds(*due - m_clock());
                    m_wake.wait_for(lock, wait, ready);
                } else {
                    m_wake.wait(lock, ready);
                }
            }
            batch.swap(m_waiting);
            stop = m_stop;
        }
        for (const Line &l : batch)
            m_log.write(l.file, l.text, l.wallNs, m_clock());
        const std::size_t written = batch.size();
        batch.clear();
        // At the end the closed parts are left as they are: the program does not wait for them.
        m_log.service(m_clock(), stop ? 0 : kCompressionStep);
        if (stop)
            m_log.close();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            takeFromLog();
            m_done += written;
        }
        m_written.notify_all();
        if (stop)
            return;
    }
}

} // namespace storage
