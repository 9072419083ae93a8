#pragma once

#include "serial/portnames.h"

#include <QList>

#include <functional>

// The serial ports present on this machine. Listing them takes milliseconds (each built-in UART is
// probed), so they are listed only where they are needed, and the list is kept while no device
// node comes or goes.
namespace serial {

// What lists the serial ports present.
using PortEnumerator = std::function<QList<PresentPort>()>;

// Lists the ports present with `enumerator` from now on (tests count the listings with it); an
// empty one restores the system's list. The list kept so far is forgotten.
void setPortEnumerator(PortEnumerator enumerator);

// The ports present now, as QSerialPortInfo lists them, with their /dev/serial/by-id names.
QList<PresentPort> presentPorts();

} // namespace serial
