#include "serial/systemcontrol.h"

#include "serial/serialcontrol.h"

namespace serial {

std::unique_ptr<CommControl> makeSystemControl(QObject *parent)
{
    return std::make_unique<SerialControl>(parent);
}

} // namespace serial
