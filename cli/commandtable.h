#pragma once

#include <string>
#include <vector>

// The commands of vr2750k, one row each: what help says of it, the options it takes, and what
// runs it. A new command is a row here and its run function in the file of its group.
namespace cli {

struct Options;

// The groups of options a command takes (see options.cpp for the options of each).
enum OptionGroup : unsigned {
    Talks = 1u << 0,  // the common options of commands that talk to the board
    OnRead = 1u << 1,
    OnAddress = 1u << 2,
    OnCalibrate = 1u << 3,
    OnApply = 1u << 4,
    OnScan = 1u << 5,
    OnMonitor = 1u << 6,
    OnRecord = 1u << 7,  // apply and verify: several boards, each with a commissioning record
};

struct CommandSpec {
    const char *name;
    int minArgs, maxArgs;  // its own arguments
    const char *synopsis;
    const char *summary;   // its line in the overview
    const char *help;      // what help COMMAND says besides, before the common options
    unsigned options;      // OptionGroup bits
    int (*run)(const Options &options);  // the exit status
};

// Every command, in the overview's order.
const std::vector<CommandSpec> &commandTable();
const CommandSpec *commandNamed(const std::string &name);

// `vr2750k help [COMMAND]`: the overview, or one command's synopsis and options. Empty for an
// unknown command.
std::string helpText(const std::string &command);

std::string versionText();

} // namespace cli
