#pragma once

#include <string>

#include <windows.h>

// A COM port as both programs open it on Windows: the device's path, the line's settings, the
// reads' timeouts, and the system's word for a failure. Windows only (windowsport_windows.cpp).
namespace serial {

// The path a port is opened by: "COM3" and "\\.\COM3" both give "\\.\COM3" (the plain name
// reaches only COM1 to COM9), and any other path is taken as it is.
std::wstring windowsDevicePath(const std::string &device);

// Sets the open port to `baud`, 8 data bits, no parity, one stop bit, no flow control, DTR on and
// RTS off, as the POSIX control leaves its modem lines; false with GetLastError() set when the
// driver refuses.
bool configureWindowsPort(HANDLE port, int baud);

// Read timeouts under which a read ends `gapMs` after the last byte that came, or after
// `waitMs` with nothing (and at once with what is there when `waitMs` is 0). Writes never time
// out: the line has no flow control, so the driver always takes them.
bool setReadTimeouts(HANDLE port, DWORD gapMs, DWORD waitMs);

// The system's text of a Windows error code, in the system's language: "Access is denied."
std::string windowsErrorText(DWORD code);

// Whether a Windows error code of an opening means the device is not there, or that another
// program holds it (a COM port is the one program's that opened it).
bool meansMissing(DWORD code);
bool meansInUse(DWORD code);

} // namespace serial
