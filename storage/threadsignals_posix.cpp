// Signals kept off a log's thread on a POSIX system: all of them blocked there.
#include "storage/threadsignals.h"

#include <pthread.h>
#include <signal.h>

namespace storage {

void refuseSignals()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

} // namespace storage
