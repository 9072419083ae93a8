/*
 * Raises a repeating tick from a stored deadline that moves on by whole intervals, so delays in
 * serving one tick do not add up. start() sets the deadline and arms; the wake-up leads to
 * expire(), which advances the deadline, arms again and then emits. arm() tries the timerfd and
 * falls back to the QTimer.
 */
#include "transactions/polltimer.h"

#include <QSocketNotifier>

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace transactions {

PollTimer::PollTimer(Now now, QObject *parent)
    : QObject(parent), m_now(now ? std::move(now) : Now(&Clock::now)), m_byHand(bool(now))
{
    if (m_byHand)
        return;
#ifdef Q_OS_LINUX
    // The steady clock is CLOCK_MONOTONIC on Linux.
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // The read clears the descriptor's readiness, so the notifier does not fire again at
            // once. The count goes unused: expire() works out missed ticks from the clock.
            if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations && m_active)
                expire();
        });
    }
#endif
    // Set up even beside a timerfd, because arm() turns to it when timerfd_settime fails.
    m_fallback.setSingleShot(true);
    m_fallback.setTimerType(Qt::PreciseTimer);
    connect(&m_fallback, &QTimer::timeout, this, [this] {
        if (m_now() < m_deadline)
            arm();  // woken a little early: wait for the rest
        else
            expire();
    });
}

PollTimer::~PollTimer()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

void PollTimer::start(int milliseconds)
{
    m_interval = milliseconds;
    m_active = true;
    m_deadline = m_now() + std::chrono::milliseconds(milliseconds);
    arm();
}

void PollTimer::stop()
{
    m_active = false;
    m_fallback.stop();
#ifdef Q_OS_LINUX
    if (m_fd >= 0 && !m_byHand) {
        const itimerspec disarmed{};
        ::timerfd_settime(m_fd, 0, &disarmed, nullptr);
    }
#endif
}

void PollTimer::expire()
{
    if (!m_active)
        return;
    const std::chrono::milliseconds period(m_interval);
    const Clock::time_point now = m_now();
    // With a deadline of 1000 ms, a period of 100 and now at 1250, the deadline becomes 1300:
    // three steps, one tick. The interval must be above zero for the loop to get past now.
    do
        m_deadline += period;
    while (m_deadline <= now);
    // Armed before the signal, so that a stop() or start() called by a handler has the last word.
    arm();
    if (m_firing)
        return;
    m_firing = true;
    emit timeout();
    m_firing = false;
}

void PollTimer::arm()
{
    if (m_byHand)
        return;
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               m_deadline.time_since_epoch()).count();
        itimerspec at{};
        at.it_value.tv_sec = time_t(since / 1000000000);
        at.it_value.tv_nsec = long(since % 1000000000);
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
            at.it_value.tv_nsec = 1;  // zero would disarm it
        if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &at, nullptr) == 0)
            return;
    }
#endif
    // Rounded up, so 2.3 ms left waits 3 rather than waking early; a deadline already past gives
    // 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - m_now());
    m_fallback.start(int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
}

} // namespace transactions
