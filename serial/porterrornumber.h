#pragma once

// The error number of the system call that has just failed inside the serial port library, read
// as the port reports the failure (its errorOccurred signal comes at once, from inside the call):
// errno where the library works through POSIX calls; none (0) on Windows, whose failures are the
// system's own codes, which the port's own words give.
namespace serial {

int portErrorNumber();

} // namespace serial
