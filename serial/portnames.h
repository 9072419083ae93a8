#pragma once

#include <QString>

namespace serial {

inline constexpr int kPortCount = 25;  // the port list: COM1 to COM25

// The entry of port n (1 means COM1) in the port list: "COMn".
QString portName(int n);

// The device that port n (1 means COM1) stands for. On Windows it is "COMn" itself. Elsewhere it
// is the path in the environment variable VR2750K_COMn when that is set (for example /dev/ttyUSB0
// or a /dev/serial/by-id/... link), and /dev/ttyS<n-1> otherwise. Empty for n below 1.
QString portDevice(int n);

// The tooltip of port n's entry: the device it stands for, and where that name comes from.
QString portToolTip(int n);

} // namespace serial
