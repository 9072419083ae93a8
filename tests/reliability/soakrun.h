#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "tests/reliability/latencyprobe.h"

class SimProcess;
class SimLog;
class ToolRig;

// One soak run: the tool polls the board simulator every 50 ms at 38400 baud, with a fault on
// every 20th reply, for a given time, in this process. It counts polls, replies and faults, keeps
// the worst event-loop latency and samples the resident memory; at the end it reports all that
// and whether the run passed.
class SoakRun final
{
public:
    explicit SoakRun(int seconds);
    ~SoakRun();

    // Starts the simulator and the tool and begins polling; false when that fails.
    [[nodiscard]] bool start();
    // Runs the event loop until the time is up; true when the run passed.
    [[nodiscard]] bool run();

private:
    void sample();
    long historyKiB() const;
    void readLog();
    void afterTick();
    bool finish();

    int m_seconds;
    int m_baselineSeconds;  // memory is compared from here on
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<SimLog> m_log;
    std::unique_ptr<ToolRig> m_rig;
    LatencyProbe m_probe;
    QTimer m_sampler;
    QElapsedTimer m_clock;

    long m_polls = 0;          // requests that reached the line
    long m_decoded = 0;        // polls whose reply filled the value boxes
    long m_ticks = 0;
    QMap<QString, long> m_faults;
    double m_firstRequest = -1;  // the simulator's clock, in seconds
    double m_lastRequest = -1;
    double m_longestGap = 0;
    long m_memoryStart = -1;
    long m_memoryBaseline = -1;
    long m_memoryEnd = -1;
    long m_memoryPeak = -1;
    // The trend's history at the baseline and at the end, in KiB: it keeps every poll of the run
    // by design, so its growth is set apart from the memory compared.
    long m_historyBaseline = 0;
    long m_historyEnd = 0;
    long m_minutesReported = 0;
};
