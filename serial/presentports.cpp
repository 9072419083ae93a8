#include "serial/presentports.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include <optional>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace serial {

namespace {

QList<PresentPort> enumeratePorts()
{
    // The by-id links, by the device each points to.
    QHash<QString, QString> byId;
    const QFileInfoList links =
        QDir(QStringLiteral("/dev/serial/by-id")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty())
            byId.insert(target, link.fileName());
    }
    QList<PresentPort> present;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        const QString device = info.systemLocation();
        present.append({device, byId.value(QFileInfo(device).canonicalFilePath()),
                        info.description(), info.manufacturer(), info.serialNumber()});
    }
    return present;
}

#ifndef Q_OS_WIN
// When a folder last changed (a node added, removed or renamed), to the nanosecond; zero when
// it does not exist.
std::pair<qint64, qint64> changedAt(const char *folder)
{
    struct stat info {};
    if (::stat(folder, &info) != 0)
        return {0, 0};
    return {qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}
#endif

// What lists the ports present, and what it listed last.
struct PortListing
{
    PortEnumerator enumerator = enumeratePorts;
#ifndef Q_OS_WIN
    using Stamp = std::pair<std::pair<qint64, qint64>, std::pair<qint64, qint64>>;
    std::optional<Stamp> listedAt;
    QList<PresentPort> listed;
#endif
};

PortListing &portListing()
{
    static PortListing listing;
    return listing;
}

} // namespace

void setPortEnumerator(PortEnumerator enumerator)
{
    portListing() = PortListing{};
    if (enumerator)
        portListing().enumerator = std::move(enumerator);
}

QList<PresentPort> presentPorts()
{
    PortListing &listing = portListing();
#ifdef Q_OS_WIN
    return listing.enumerator();
#else
    // The port list resolves all its entries at once; the list is kept until a device node
    // appears in or leaves /dev or /dev/serial/by-id. The tool resolves its ports on the one
    // user-interface thread.
    const PortListing::Stamp now{changedAt("/dev"), changedAt("/dev/serial/by-id")};
    if (listing.listedAt != now) {
        listing.listed = listing.enumerator();
        listing.listedAt = now;
    }
    return listing.listed;
#endif
}

} // namespace serial
