#include "app/tool.h"

#include <QAbstractButton>
#include <QShortcut>

#include "app/trendwindow.h"

Tool::Tool(serial::Ports ports, const QString &logDirectory, std::uint64_t logLimit)
    : m_ports(std::move(ports))
    , m_comm(serial::makeSystemControl(m_ports))
    , m_jobs(*m_comm, m_window, m_ports.settings())
    , m_outcomes(m_trend, m_jobs.transaction, m_jobs.polling)
{
    m_window.connectJobs(m_jobs);
    m_window.usePorts(m_ports);
    if (!logDirectory.isEmpty()) {
        storage::PartRules rules;
        rules.limitBytes = logLimit;
        m_log = std::make_unique<SessionLog>(logDirectory, SessionLog::Clock(), rules);
        m_observers.add(m_log.get());
    }
    m_observers.add(&m_outcomes);
    m_jobs.transaction.setObserver(&m_observers);

    const auto open = [this] { openTrend(); };
    QObject::connect(qobject_cast<QAbstractButton *>(m_window.control("cmdTrend")),
                     &QAbstractButton::clicked, &m_window, open);
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), &m_window),
                     &QShortcut::activated, &m_window, open);
}

// The observers go before the jobs that tell them.
Tool::~Tool()
{
    m_jobs.transaction.setObserver(nullptr);
}

void Tool::start()
{
    m_jobs.startUp();
    m_window.centreOnScreen();
    m_window.show();
}

void Tool::openTrend()
{
    if (!m_trendWindow) {
        m_trendWindow = std::make_unique<TrendWindow>(m_trend);
        m_trendWindow->placeBeside(m_window);
    }
    m_trendWindow->show();
    m_trendWindow->raise();
    m_trendWindow->activateWindow();
}
