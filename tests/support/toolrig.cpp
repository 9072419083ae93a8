#include "tests/support/toolrig.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include "serial/settingsfile.h"

ToolRig::ToolRig(const QString &com1Device, const QString &logDirectory,
                 const QList<int> &echoPorts, const QMap<int, QString> &ports)
    : ToolRig(make(com1Device, logDirectory, echoPorts, ports))
{
}

ToolRig::Made ToolRig::make(const QString &com1Device, const QString &logDirectory,
                            const QList<int> &echoPorts, const QMap<int, QString> &ports)
{
    Made made;
    made.previousCom1 = qgetenv("VR2750K_COM1");
    made.hadCom1 = qEnvironmentVariableIsSet("VR2750K_COM1");
    qputenv("VR2750K_COM1", com1Device.toLocal8Bit());
    made.tool = std::make_unique<Tool>(
        serial::Ports(serial::portSettings(serial::readSettingsFile(), ports, echoPorts)),
        logDirectory);
    return made;
}

ToolRig::ToolRig(Made made)
    : Technician(made.tool->window())
    , m_previousCom1(made.previousCom1)
    , m_hadCom1(made.hadCom1)
    , m_tool(std::move(made.tool))
{
    m_tool->window().setMessagePresenter(
        [this](const QString &text, transactions::MessageKind, const QString &informative) {
            present(text, informative);
        });
    m_tool->start();
}

ToolRig::~ToolRig()
{
    m_tool.reset();
    if (m_hadCom1)
        qputenv("VR2750K_COM1", m_previousCom1);
    else
        qunsetenv("VR2750K_COM1");
}

QStringList ToolRig::traffic() const
{
    if (!m_tool->log())
        return {};
    QFile file(m_tool->log()->trafficPath());
    return file.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
               : QStringList();
}

void ToolRig::present(const QString &text, const QString &informative)
{
    m_messages.append(text);
    m_informative.append(informative);
    ++m_open;
    m_mostOpen = std::max(m_mostOpen, m_open);
    if (m_readingMs > 0) {
        QEventLoop reading;
        QTimer::singleShot(m_readingMs, &reading, &QEventLoop::quit);
        reading.exec();
    }
    --m_open;
}
