#pragma once

#include "cli/options.h"

namespace cli {

// Exit statuses.
enum ExitCode : int {
    kDone = 0,
    kBoardFailed = 1,  // no answer, a refusal, or a verification that failed
    kBadInput = 2,     // bad usage or bad input; nothing was sent
    kPortFailed = 3,   // the port could not be opened
    kOutputFailed = 4, // the output could not be written (a full disk); a closed pipe ends by SIGPIPE
};

// Runs one parsed command line; returns the exit status.
int run(const Options &options);

// The device a --port text names: a port's name (COM1 to COM25, spelt so) as the window resolves
// it, anything else as it is.
std::string resolvePort(const std::string &port);

} // namespace cli
