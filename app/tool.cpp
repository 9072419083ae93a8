#include "app/tool.h"

Tool::Tool(serial::Ports ports, const QString &logDirectory, std::uint64_t logLimit)
    : m_ports(std::move(ports))
    , m_comm(serial::makeSystemControl(m_ports))
    , m_jobs(*m_comm, m_window, m_ports.settings())
{
    m_window.connectJobs(m_jobs);
    m_window.usePorts(m_ports);
    if (!logDirectory.isEmpty()) {
        storage::PartRules rules;
        rules.limitBytes = logLimit;
        m_log = std::make_unique<SessionLog>(logDirectory, SessionLog::Clock(), rules);
        m_jobs.transaction.setObserver(m_log.get());
    }
}

void Tool::start()
{
    m_jobs.startUp();
    m_window.centreOnScreen();
    m_window.show();
}
