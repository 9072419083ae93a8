#pragma once

// A thread of storage's own (a log's) takes no signals: Ctrl-C and the termination signals go to
// the program's own threads, whose waits they end. One source a platform (threadsignals_posix.cpp
// here), chosen by the build.
namespace storage {

// Called first thing on such a thread.
void refuseSignals();

} // namespace storage
