#include "serial/ports.h"

namespace serial {

// The n-th port present, else /dev/ttyS<n-1>.
ResolvedPort Ports::systemPort(int n)
{
    PortInputs inputs = m_settings.named;
    inputs.present = m_present.list();
    return resolvePort(n, inputs);
}

PortTable Ports::systemTable()
{
    PortInputs inputs = m_settings.named;
    inputs.present = m_present.list();
    return portTable(inputs, linkTarget);
}

} // namespace serial
