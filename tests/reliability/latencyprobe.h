#pragma once

#include <QElapsedTimer>
#include <QTimer>

// Measures how promptly the event loop answers: a short timer that notes, at each of its ticks,
// how much later than its interval the tick came. The worst lateness is the longest time a
// handler kept the window from answering.
class LatencyProbe final
{
public:
    explicit LatencyProbe(int intervalMs = 10);

    void start();
    void stop();

    qint64 worstMs() const { return m_worstNs / 1000000; }
    double worstMsExact() const { return double(m_worstNs) / 1e6; }
    int ticks() const { return m_ticks; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_intervalNs;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
    int m_ticks = 0;
};
