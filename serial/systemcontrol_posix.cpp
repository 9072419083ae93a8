/*
 * Supplies the QSerialPort control to callers that know only the CommControl interface.
 */
#include "serial/systemcontrol.h"

#include "serial/serialcontrol.h"

namespace serial {

std::unique_ptr<CommControl> makeSystemControl(Ports &ports, QObject *parent)
{
    return std::make_unique<SerialControl>(ports, parent);
}

} // namespace serial
