#pragma once

#include "app/frmmain.h"
#include "app/jobs.h"
#include "serial/serialcontrol.h"

// The running tool: the serial control on the real port, the window and the jobs that join them.
class Tool final
{
public:
    Tool();

    // The window's load event, then the window appears in the middle of the screen.
    void start();

    frmMain &window() { return m_window; }
    serial::SerialControl &comm() { return m_comm; }
    Jobs &jobs() { return m_jobs; }

private:
    serial::SerialControl m_comm;
    frmMain m_window;
    Jobs m_jobs;
};
