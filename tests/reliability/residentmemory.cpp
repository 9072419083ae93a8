#include "tests/reliability/residentmemory.h"

#include <QByteArray>
#include <QFile>

namespace residentmemory {

long kib()
{
    // The kernel's files have no size: read to the end, not up to it.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        bool ok = false;
        const long value = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
        return ok ? value : -1;
    }
    return -1;
}

} // namespace residentmemory
