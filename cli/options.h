#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "i18n/language.h"
#include "serial/ports.h"

// The command line read into one command and its options. Pure: nothing is opened or sent.
namespace cli {

struct CommandSpec;

// What the environment and the settings file say for one run, read once as it starts (main.cpp)
// and handed to the commands with their options: the ports and their adapters, and the limit of a
// log's parts (log-limit=).
struct RunSettings {
    serial::PortSettings ports;
    std::optional<std::uint64_t> logLimit;
};

struct Options {
    const CommandSpec *command = nullptr;  // a row of commandTable(); none with --version
    bool version = false;                  // --version
    std::vector<std::string> args;         // the command's own arguments
    std::optional<i18n::Language> language;  // --lang en|zh, with any command

    // Common to every command that talks to the board.
    std::string port = "COM1";
    int baud = 9600;
    int address = 1;
    bool addressGiven = false;  // --address on the command line, not the default
    int timeoutMs = 500;
    bool timeoutGiven = false;  // --timeout on the command line, not the default
    int retries = 2;
    bool retriesGiven = false;
    bool verbose = false;
    bool echo = false;  // --echo: the port's adapter echoes each request

    bool json = false;                      // read
    bool csv = false;                       // read
    std::optional<std::string> newAddress;  // address --set
    std::optional<std::string> lowVoltage, highVoltage, lowResistance, highResistance;  // calibrate
    bool dryRun = false;                    // apply
    std::vector<int> scanBauds;             // scan --baud LIST|all (default: --baud)
    int from = 1, to = 247;                 // scan
    int intervalMs = 1000;                  // monitor
    std::optional<long> count;              // monitor
    std::string csvFile;                    // monitor --csv FILE
    std::optional<std::uint64_t> logLimit;  // monitor --log-limit SIZE
    // apply, verify: --address N[,N...] the boards in turn (`address` is the first);
    // --record DIR, --operator NAME, --serial TEXT[,TEXT...] one for each board
    std::vector<int> addresses{1};
    std::optional<std::string> recordDir;
    std::optional<std::string> operatorName;
    std::vector<std::string> labelSerials;

    // Not of the command line: given by main once it is read.
    RunSettings settings;
};

// The options, or one line saying what is wrong with the command line.
std::variant<Options, std::string> parseArguments(const std::vector<std::string> &arguments);

// The language --lang gives (the last one given), read before the rest of the command line so
// that what is said about the rest is in it: none without --lang, or one line saying what is
// wrong with it.
std::variant<std::optional<i18n::Language>, std::string>
languageArgument(const std::vector<std::string> &arguments);

} // namespace cli
