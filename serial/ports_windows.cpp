#include "serial/ports.h"

namespace serial {

// The system's own port COMn.
ResolvedPort Ports::systemPort(int n)
{
    return {n, portName(n), PortOrigin::System};
}

PortTable Ports::systemTable()
{
    PortTable table;
    for (int n = 1; n <= kPortCount; ++n)
        table.entries.append({{n, portName(n), PortOrigin::System}, std::nullopt});
    table.settingsFilePath = settingsFilePath();
    return table;
}

} // namespace serial
