// Windows sends no signals to threads: Ctrl-C comes to a console handler of its own
// (cli/interrupts_windows.cpp), so a log's thread has nothing to refuse.
#include "storage/threadsignals.h"

namespace storage {

void refuseSignals()
{
}

} // namespace storage
