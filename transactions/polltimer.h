#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QSocketNotifier;

namespace transactions {

// The timer of cyclic polling, on an absolute schedule: the n-th tick is due n intervals after
// the start, whenever the ticks before it ran, so that a late tick does not delay the ones after
// it. A deadline that has passed unserved is skipped: one tick, then the next deadline ahead. A
// tick does not come while its own handler runs (a message box opened from it), as with a
// QTimer. On Linux the deadline is armed on the monotonic clock to the nanosecond (a timerfd
// behind a socket notifier); elsewhere a precise QTimer waits the whole milliseconds left.
class PollTimer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // Without a clock: the steady clock, and the timer fires by itself. With one (tests): the
    // schedule is kept on it and nothing fires; the caller calls expire().
    explicit PollTimer(Now now = {}, QObject *parent = nullptr);
    ~PollTimer() override;

    void start(int milliseconds);  // the first tick one interval from now
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return m_interval; }
    Clock::time_point deadline() const { return m_deadline; }  // of the next tick

    // The deadline has passed: moves the schedule on and raises timeout once.
    void expire();

signals:
    void timeout();

private:
    void arm();

    Now m_now;
    bool m_byHand;  // a clock was given: nothing is armed
    int m_interval = 0;
    bool m_active = false;
    bool m_firing = false;
    Clock::time_point m_deadline;
    int m_fd = -1;                          // the timerfd; -1 where there is none
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_fallback;
};

} // namespace transactions
