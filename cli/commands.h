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

// Each command, as commandTable() names it: everything the command line gives is checked before
// the port is opened, then the command does its work. One file for each group:
int runHelp(const Options &options);       // commandtable.cpp
int runPorts(const Options &options);      // portcommands.cpp
int runRead(const Options &options);       // registercommands.cpp
int runGet(const Options &options);
int runSet(const Options &options);
int runDump(const Options &options);       // profilecommands.cpp
int runApply(const Options &options);
int runVerify(const Options &options);
int runAddress(const Options &options);    // addresscommands.cpp
int runScan(const Options &options);
int runProbe(const Options &options);      // probecommands.cpp
int runCalibrate(const Options &options);
int runMonitor(const Options &options);    // monitorcommand.cpp

// The device a --port text names: a port's name (COM1 to COM25, spelt so) as the window resolves
// it, anything else as it is.
std::string resolvePort(serial::Ports &ports, const std::string &port);
// Whether the settings file declares the adapter of a --port text to echo: an echo=COMn line for
// the port it names, or an echo=DEVICE line for its device.
bool echoDeclared(serial::Ports &ports, const std::string &port);
// Where the settings file is.
std::string settingsFilePath(const Options &options);

} // namespace cli
