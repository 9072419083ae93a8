#include "serial/ports.h"

#include <QStringList>

namespace serial {

namespace {

// A port's name as the system names it, without the device namespace: "\\.\COM3" is "COM3".
QString systemName(const QString &device)
{
    const QString space = QStringLiteral("\\\\.\\");
    return device.startsWith(space) ? device.mid(space.size()) : device;
}

} // namespace

// The system's own port COMn.
ResolvedPort Ports::systemPort(int n)
{
    return {n, portName(n), PortOrigin::System};
}

// Each entry as resolve gives it (named, or the system's COMn), with the present port of its
// name: its description, maker and serial number for the tooltip.
PortTable Ports::systemTable()
{
    PortTable table;
    table.settingsFilePath = settingsFilePath();
    const QList<PresentPort> present = m_present.list();
    QStringList reached;
    for (int n = 1; n <= kPortCount; ++n) {
        PortEntry entry{resolve(portName(n)), std::nullopt};
        const QString name = systemName(entry.port.device);
        for (const PresentPort &port : present) {
            if (systemName(port.device).compare(name, Qt::CaseInsensitive) == 0) {
                entry.adapter = port;
                reached.append(port.device);
                break;
            }
        }
        table.entries.append(entry);
    }
    for (const PresentPort &port : present) {
        if (!reached.contains(port.device))
            table.unnumbered.append(port);
    }
    return table;
}

} // namespace serial
