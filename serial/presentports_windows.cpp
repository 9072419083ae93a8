/*
 * Without a stamp to compare, PresentPorts::list() runs its enumerator at every call.
 */
#include "serial/presentports.h"

namespace serial {

QHash<QString, QString> stableNames()
{
    return {};
}

std::optional<QByteArray> deviceNodesStamp()
{
    return std::nullopt;
}

} // namespace serial
