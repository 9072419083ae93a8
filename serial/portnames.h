#pragma once

#include <QString>

namespace serial {

inline constexpr int kPortCount = 25;  // the port list: COM1 to COM25

// The device that port n (1 means COM1) stands for. On Windows it is "COMn" itself. Elsewhere it is
// the path in the environment variable VR2750K_COMn when that is set (for example /dev/ttyUSB0 or a
// /dev/serial/by-id/... link), and /dev/ttyS<n-1> otherwise.
QString portDevice(int n);

} // namespace serial
