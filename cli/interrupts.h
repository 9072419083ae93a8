#pragma once

// Ctrl-C (and, on POSIX, SIGTERM) as the command line takes them: a flag that its waits look at,
// so that a command ends between two steps and leaves the port and its files as they should be.
// One source a platform (interrupts_posix.cpp, interrupts_windows.cpp), chosen by the build.
namespace cli {

// Whether an interrupt has come since the handlers were installed; waits end early when it is set.
bool interrupted();
void installInterruptHandlers();

} // namespace cli
