#include "serial/systemcontrol.h"

#include "serial/wincommcontrol.h"

namespace serial {

std::unique_ptr<CommControl> makeSystemControl(QObject *parent)
{
    return std::make_unique<WinCommControl>(parent);
}

} // namespace serial
