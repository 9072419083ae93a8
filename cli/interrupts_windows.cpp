// Interrupts on Windows: Ctrl-C, Ctrl-Break and the console window closed set the flag. The
// console calls the handler on a thread of its own; the line's waits are short enough
// (cli/line_windows.cpp) that a command sees the flag within a tenth of a second.
#include "cli/interrupts.h"

#include <windows.h>

#include <atomic>

namespace cli {

namespace {

std::atomic<bool> g_interrupted{false};

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        g_interrupted = true;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool interrupted()
{
    return g_interrupted;
}

void installInterruptHandlers()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

} // namespace cli
