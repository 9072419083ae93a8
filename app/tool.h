#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "app/frmmain.h"
#include "app/jobs.h"
#include "app/polloutcomes.h"
#include "app/sessionlog.h"
#include "app/trafficobservers.h"
#include "app/trendrecorder.h"
#include "serial/ports.h"
#include "serial/systemcontrol.h"

class TrendWindow;

// The running tool: the ports of the run, the serial control on the real port, the window and
// the jobs that join them, the session log when it is asked for, and the trend of the polls,
// with its window once opened ("趋势图", Ctrl+T).
class Tool final
{
public:
    // `ports`: the ports of this run, named by its settings as it started. `logDirectory`: the
    // session log's folder; empty for no log. `logLimit`: what its parts may take together.
    explicit Tool(serial::Ports ports, const QString &logDirectory = {},
                  std::uint64_t logLimit = storage::kDefaultLogLimit);
    ~Tool();

    // The window's load event, then the window appears in the middle of the screen.
    void start();

    frmMain &window() { return m_window; }
    serial::CommControl &comm() { return *m_comm; }
    serial::Ports &ports() { return m_ports; }
    Jobs &jobs() { return m_jobs; }
    const SessionLog *log() const { return m_log.get(); }  // nullptr without a log

    // The trend's history, fed with each poll's outcome; its feed, where benchmarks feed it.
    const TrendRecorder &trend() const { return m_trend; }
    trend::PollFeed &trendFeed() { return m_trend; }
    // Shows the trend window beside the window, made the first time.
    void openTrend();
    TrendWindow *trendWindow() { return m_trendWindow.get(); }  // nullptr until opened

private:
    serial::Ports m_ports;
    std::unique_ptr<serial::CommControl> m_comm;  // the platform's, before the jobs
    frmMain m_window;
    std::unique_ptr<SessionLog> m_log;
    Jobs m_jobs;
    TrendRecorder m_trend;
    PollOutcomes m_outcomes;
    TrafficObservers m_observers;
    std::unique_ptr<TrendWindow> m_trendWindow;
};
