#include "app/tool.h"

Tool::Tool() : m_jobs(m_comm, m_window)
{
    m_window.connectJobs(m_jobs);
}

void Tool::start()
{
    m_jobs.startUp();
    m_window.centreOnScreen();
    m_window.show();
}
