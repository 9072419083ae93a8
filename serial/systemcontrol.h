#pragma once

#include <memory>

#include "serial/commcontrol.h"
#include "serial/ports.h"

// The serial control on this system's own ports: one source a platform, chosen by the build
// (systemcontrol_posix.cpp: serial/serialcontrol.h on QSerialPort; systemcontrol_windows.cpp:
// serial/wincommcontrol.h on the Win32 API).
namespace serial {

std::unique_ptr<CommControl> makeSystemControl(Ports &ports, QObject *parent = nullptr);

} // namespace serial
