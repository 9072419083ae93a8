#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "app/frmmain.h"
#include "app/jobs.h"
#include "app/sessionlog.h"
#include "serial/ports.h"
#include "serial/systemcontrol.h"

// The running tool: the ports of the run, the serial control on the real port, the window and
// the jobs that join them, and the session log when it is asked for.
class Tool final
{
public:
    // `ports`: the ports of this run, named by its settings as it started. `logDirectory`: the
    // session log's folder; empty for no log. `logLimit`: what its parts may take together.
    explicit Tool(serial::Ports ports, const QString &logDirectory = {},
                  std::uint64_t logLimit = storage::kDefaultLogLimit);

    // The window's load event, then the window appears in the middle of the screen.
    void start();

    frmMain &window() { return m_window; }
    serial::CommControl &comm() { return *m_comm; }
    serial::Ports &ports() { return m_ports; }
    Jobs &jobs() { return m_jobs; }
    const SessionLog *log() const { return m_log.get(); }  // nullptr without a log

private:
    serial::Ports m_ports;
    std::unique_ptr<serial::CommControl> m_comm;  // the platform's, before the jobs
    frmMain m_window;
    std::unique_ptr<SessionLog> m_log;
    Jobs m_jobs;
};
