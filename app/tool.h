#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "app/frmmain.h"
#include "app/jobs.h"
#include "app/sessionlog.h"
#include "serial/systemcontrol.h"

// The running tool: the serial control on the real port, the window and the jobs that join them,
// and the session log when it is asked for.
class Tool final
{
public:
    // `logDirectory`: the session log's folder; empty for no log. `logLimit`: what its parts may
    // take together.
    explicit Tool(const QString &logDirectory = {},
                  std::uint64_t logLimit = storage::kDefaultLogLimit);

    // The window's load event, then the window appears in the middle of the screen.
    void start();

    frmMain &window() { return m_window; }
    serial::CommControl &comm() { return *m_comm; }
    Jobs &jobs() { return m_jobs; }
    const SessionLog *log() const { return m_log.get(); }  // nullptr without a log

private:
    std::unique_ptr<serial::CommControl> m_comm;  // before the jobs that use it
    frmMain m_window;
    std::unique_ptr<SessionLog> m_log;
    Jobs m_jobs;
};
