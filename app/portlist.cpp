#include "app/portlist.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QStringList>

#include "serial/ports.h"

namespace {

// Where an entry's device comes from, as its tooltip's last line says it; nothing on Windows,
// where the entry is the system's port itself.
QString originText(const serial::ResolvedPort &port, const QString &settingsFilePath)
{
    using serial::PortOrigin;
    switch (port.origin) {
    case PortOrigin::Environment:
        return QCoreApplication::translate("PortList", "由环境变量 %1 指定")
            .arg(serial::environmentVariable(port.number));
    case PortOrigin::CommandLine:
        return QCoreApplication::translate("PortList", "由命令行选项 --port %1=… 指定")
            .arg(serial::portName(port.number));
    case PortOrigin::SettingsFile:
        return QCoreApplication::translate("PortList", "由设置文件 %1 指定")
            .arg(settingsFilePath);
    case PortOrigin::Present:
        return QCoreApplication::translate("PortList", "本机现有的第 %1 个串口")
            .arg(port.number);
    case PortOrigin::System:
    case PortOrigin::Given:
        return {};
    case PortOrigin::Default:
        break;
    }
    return QCoreApplication::translate("PortList",
                                       "默认设备；可在设置文件 %1 中写 %2=设备 指定其他设备")
        .arg(settingsFilePath, serial::portName(port.number));
}

} // namespace

QString portToolTip(const serial::PortEntry &entry, const QString &settingsFilePath)
{
    QStringList lines{entry.port.device};
    if (entry.adapter) {
        if (!entry.adapter->description.isEmpty())
            lines.append(entry.adapter->description);
        if (!entry.adapter->manufacturer.isEmpty())
            lines.append(QCoreApplication::translate("PortList", "制造商：%1")
                             .arg(entry.adapter->manufacturer));
        if (!entry.adapter->serialNumber.isEmpty())
            lines.append(QCoreApplication::translate("PortList", "序列号：%1")
                             .arg(entry.adapter->serialNumber));
    }
    const QString origin = originText(entry.port, settingsFilePath);
    if (!origin.isEmpty())
        lines.append(origin);
    return lines.join(QLatin1Char('\n'));
}

QStringList portToolTips(serial::Ports &ports)
{
    const serial::PortTable table = ports.table();
    QStringList tips;
    for (const serial::PortEntry &entry : table.entries)
        tips.append(portToolTip(entry, table.settingsFilePath));
    return tips;
}

// The entries as any combo box keeps them, but for their tooltips: those are looked up at the
// first question for one and kept until the list opens again.
class PortList::Entries final : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::ToolTipRole || index.parent().isValid() || index.column() != 0)
            return QStandardItemModel::data(index, role);
        if (!m_looked)
            lookUp();
        if (index.row() < 0 || index.row() >= m_tips.size())
            return {};
        return m_tips.at(index.row());
    }

    void usePorts(serial::Ports &ports)
    {
        m_ports = &ports;
        m_looked = false;
    }

    void refresh()
    {
        lookUp();
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ToolTipRole});
    }

private:
    void lookUp() const
    {
        if (m_ports)
            m_tips = portToolTips(*m_ports);
        m_looked = true;
    }

    serial::Ports *m_ports = nullptr;
    mutable QStringList m_tips;
    mutable bool m_looked = false;
};

PortList::PortList(QWidget *parent) : QComboBox(parent), m_entries(new Entries(this))
{
    setModel(m_entries);
    for (int n = 1; n <= serial::kPortCount; ++n)
        addItem(serial::portName(n));
}

void PortList::usePorts(serial::Ports &ports)
{
    m_entries->usePorts(ports);
}

void PortList::showPopup()
{
    m_entries->refresh();
    QComboBox::showPopup();
}
