#pragma once

// The error number of the system call that has just failed inside the serial port library, read
// as the port reports the failure (its errorOccurred signal comes at once, from inside the call):
// errno, as the library works through POSIX calls. POSIX only: the Windows control makes its own
// calls (serial/wincommcontrol.h).
namespace serial {

int portErrorNumber();

} // namespace serial
