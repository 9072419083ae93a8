/*
 * Supplies the Win32 control to callers that know only the CommControl interface.
 */
#include "serial/systemcontrol.h"

#include "serial/wincommcontrol.h"

namespace serial {

std::unique_ptr<CommControl> makeSystemControl(Ports &ports, QObject *parent)
{
    return std::make_unique<WinCommControl>(ports, parent);
}

} // namespace serial
