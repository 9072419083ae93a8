#include "serial/presentports.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace serial {

namespace {

// When a folder last changed (a node added, removed or renamed), to the nanosecond; zero when it
// does not exist.
QByteArray changedAt(const char *folder)
{
    struct stat info {};
    if (::stat(folder, &info) != 0)
        return QByteArrayLiteral("0");
    return QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

} // namespace

QHash<QString, QString> stableNames()
{
    QHash<QString, QString> byId;
    const QFileInfoList links =
        QDir(QStringLiteral("/dev/serial/by-id")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty())
            byId.insert(target, link.fileName());
    }
    return byId;
}

std::optional<QByteArray> deviceNodesStamp()
{
    return changedAt("/dev") + ' ' + changedAt("/dev/serial/by-id");
}

} // namespace serial
