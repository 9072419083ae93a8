#include "serial/presentports.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace serial {

QList<PresentPort> enumeratePorts()
{
    const QHash<QString, QString> names = stableNames();
    QList<PresentPort> present;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        const QString device = info.systemLocation();
        present.append({device, names.value(QFileInfo(device).canonicalFilePath()),
                        info.description(), info.manufacturer(), info.serialNumber()});
    }
    return present;
}

PresentPorts::PresentPorts(PortEnumerator enumerator, NodesStamp stamp)
    : m_enumerator(enumerator ? std::move(enumerator) : PortEnumerator(enumeratePorts)),
      m_stamp(stamp ? std::move(stamp) : NodesStamp(deviceNodesStamp))
{
}

QList<PresentPort> PresentPorts::list()
{
    // The port list resolves all its entries at once; the listing is kept until a device node
    // appears or goes. Before the first listing there is no stamp to match: it always lists.
    const std::optional<QByteArray> now = m_stamp();
    if (!now || m_listedAt != now) {
        m_listed = m_enumerator();
        m_listedAt = now;
    }
    return m_listed;
}

} // namespace serial
