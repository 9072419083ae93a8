#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cmdline/arguments.h"

namespace cli {

namespace {

struct CommandInfo {
    const char *name;
    Command command;
    int minArgs, maxArgs;
    const char *synopsis;
    const char *summary;
};

constexpr CommandInfo kCommands[] = {
    {"help", Command::Help, 0, 1, "help [COMMAND]", "this overview, or one command's options"},
    {"ports", Command::Ports, 0, 0, "ports", "the serial ports present, with their COM numbers"},
    {"read", Command::Read, 0, 0, "read [--json|--csv]", "the 24 registers, named and scaled"},
    {"get", Command::Get, 1, 1, "get ROW|NAME", "one register's value"},
    {"set", Command::Set, 2, 2, "set ROW|NAME VALUE", "write one setting and verify it"},
    {"address", Command::Address, 0, 0, "address [--set NEW]",
     "read the board's address, or change it and confirm"},
    {"probe", Command::Probe, 0, 0, "probe", "the soil-temperature probe voltage"},
    {"calibrate", Command::Calibrate, 0, 0, "calibrate [--ul V] [--uh V] [--rl OHM] [--rh OHM]",
     "the probe calibration numbers for rows 7 and 8"},
    {"dump", Command::Dump, 0, 1, "dump [FILE]", "the 18 settings as a profile"},
    {"apply", Command::Apply, 1, 1, "apply [--dry-run] FILE",
     "write a profile's settings, each verified"},
    {"scan", Command::Scan, 0, 0, "scan [--baud LIST|all] [--from N] [--to N]",
     "find the boards on the bus"},
    {"monitor", Command::Monitor, 0, 0, "monitor [--interval MS] [--count N] [--csv FILE]",
     "poll cyclically; Ctrl-C ends it with a summary"},
};

enum : unsigned {
    Talks = 1u << 0,  // the common options of commands that talk to the board
    OnRead = 1u << 1,
    OnAddress = 1u << 2,
    OnCalibrate = 1u << 3,
    OnApply = 1u << 4,
    OnScan = 1u << 5,
    OnMonitor = 1u << 6,
};

unsigned where(Command c)
{
    switch (c) {
    case Command::Help:
    case Command::Version:
    case Command::Ports:
        return 0;
    case Command::Read: return Talks | OnRead;
    case Command::Address: return Talks | OnAddress;
    case Command::Calibrate: return Talks | OnCalibrate;
    case Command::Apply: return Talks | OnApply;
    case Command::Scan: return Talks | OnScan;
    case Command::Monitor: return Talks | OnMonitor;
    default: return Talks;
    }
}

struct OptionInfo {
    const char *name;
    bool takesValue;
    unsigned allowed;
};

constexpr OptionInfo kOptions[] = {
    {"--port", true, Talks},       {"--baud", true, Talks},      {"--address", true, Talks},
    {"--timeout", true, Talks},    {"--retries", true, Talks},   {"-v", false, Talks},
    {"--verbose", false, Talks},   {"--json", false, OnRead},    {"--csv", false, OnRead},
    {"--set", true, OnAddress},    {"--ul", true, OnCalibrate},  {"--uh", true, OnCalibrate},
    {"--rl", true, OnCalibrate},   {"--rh", true, OnCalibrate},  {"--dry-run", false, OnApply},
    {"--from", true, OnScan},      {"--to", true, OnScan},       {"--interval", true, OnMonitor},
    {"--count", true, OnMonitor},
};

const CommandInfo *commandNamed(const std::string &name)
{
    for (const CommandInfo &c : kCommands) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

const OptionInfo *optionNamed(const std::string &name)
{
    for (const OptionInfo &o : kOptions) {
        if (name == o.name)
            return &o;
    }
    return nullptr;
}

std::optional<long> integer(const std::string &text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string quoted(const std::string &s)
{
    return "\"" + s + "\"";
}

std::optional<std::vector<int>> baudList(const std::string &text)
{
    if (text == "all")
        return std::vector<int>{2400, 4800, 9600, 19200, 38400};
    std::vector<int> bauds;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        const auto baud = integer(item, 0, 1000000);
        if (!baud || std::find(bauds.begin(), bauds.end(), int(*baud)) != bauds.end())
            return std::nullopt;
        switch (*baud) {
        case 2400: case 4800: case 9600: case 19200: case 38400:
            bauds.push_back(int(*baud));
            break;
        default:
            return std::nullopt;
        }
        if (comma == std::string::npos)
            return bauds;
        start = comma + 1;
    }
}

} // namespace

std::variant<Options, std::string> parseArguments(const std::vector<std::string> &arguments)
{
    // The command: the first argument that is neither an option nor an option's value.
    const CommandInfo *command = nullptr;
    // Whether --csv takes a file depends on the command, which may come after it.
    bool monitoring = false;
    for (const std::string &token : arguments) {
        if (const CommandInfo *c = commandNamed(token)) {
            monitoring = c->command == Command::Monitor;
            break;
        }
    }
    bool help = false, version = false;
    std::vector<std::pair<std::string, std::string>> given;  // option, value
    std::vector<std::string> positional;
    const auto lookup = [monitoring](const std::string &name) -> std::optional<cmdline::Takes> {
        if (name == "--help" || name == "-h" || name == "--version")
            return cmdline::Takes::Nothing;
        const OptionInfo *option = optionNamed(name);
        if (!option)
            return std::nullopt;
        // --csv takes a file with monitor, and is a switch with read.
        const bool csvFile = name == "--csv" && monitoring;
        return option->takesValue || csvFile ? cmdline::Takes::Value : cmdline::Takes::Nothing;
    };
    cmdline::Parser words(arguments, lookup);
    while (!words.done()) {
        const cmdline::Token t = words.next();
        switch (t.kind) {
        case cmdline::Token::Argument:
            if (!command) {
                command = commandNamed(t.text);
                if (!command)
                    return "unknown command " + quoted(t.text) + " (see vr2750k help)";
            } else {
                positional.push_back(t.text);
            }
            continue;
        case cmdline::Token::Unknown:
            return "unknown option " + t.name + " (see vr2750k help)";
        case cmdline::Token::MissingValue:
            return "option " + t.name + " needs a value";
        case cmdline::Token::UnwantedValue:
            // --help and --version are whole words: with a value they are no option at all.
            if (t.name == "--help" || t.name == "--version")
                return "unknown option " + t.name + " (see vr2750k help)";
            return "option " + t.name + " takes no value";
        case cmdline::Token::Option:
            break;
        }
        if (t.name == "--help" || t.name == "-h")
            help = true;
        else if (t.name == "--version")
            version = true;
        else
            given.emplace_back(t.name == "--csv" && monitoring ? "--csv-file" : t.name, t.value);
    }

    Options o;
    if (version) {
        o.command = Command::Version;
        return o;
    }
    if (!command && !help) {
        // A command is needed: what to do is never guessed.
        std::string usage = helpText({});
        usage.pop_back();
        return "no command given\n" + usage;
    }
    if (!command || help) {
        o.command = Command::Help;
        if (command && command->command != Command::Help)
            o.args = {command->name};
        else
            o.args = positional;
        if (o.args.size() > 1)
            return "help takes one command";
        return o;
    }
    o.command = command->command;
    o.args = positional;
    if (int(positional.size()) < command->minArgs || int(positional.size()) > command->maxArgs)
        return std::string("usage: vr2750k ") + command->synopsis;

    const unsigned allowed = where(o.command);
    for (const auto &[name, value] : given) {
        const OptionInfo *option = optionNamed(name == "--csv-file" ? "--csv" : name);
        const unsigned optionPlace = name == "--csv-file" ? unsigned(OnMonitor) : option->allowed;
        if (!(optionPlace & allowed))
            return "option " + std::string(option->name) + " does not go with " + command->name;
        if (name == "--retries" && o.command == Command::Monitor)
            return "option --retries does not go with monitor: each poll is sent once, and what "
                   "came back is counted";
        const auto number = [&](long low, long high) { return integer(value, low, high); };
        const auto bad = [&](const std::string &what) {
            return name + " takes " + what + ", not " + quoted(value);
        };
        if (name == "--port") {
            if (value.empty())
                return bad("a device or COMn");
            o.port = value;
        } else if (name == "--baud") {
            const auto bauds = baudList(value);
            if (!bauds)
                return bad(o.command == Command::Scan
                               ? "baud rates from 2400, 4800, 9600, 19200, 38400 (comma-separated) or all"
                               : "one of 2400, 4800, 9600, 19200, 38400");
            if (o.command == Command::Scan) {
                o.scanBauds = *bauds;
            } else {
                if (bauds->size() != 1 || value == "all")
                    return bad("one of 2400, 4800, 9600, 19200, 38400");
                o.baud = bauds->front();
            }
        } else if (name == "--address") {
            const auto n = number(1, 255);
            if (!n)
                return bad("a device address from 1 to 255");
            o.address = int(*n);
        } else if (name == "--timeout") {
            const auto n = number(1, 60000);
            if (!n)
                return bad("milliseconds from 1 to 60000");
            o.timeoutMs = int(*n);
        } else if (name == "--retries") {
            const auto n = number(0, 100);
            if (!n)
                return bad("a count from 0 to 100");
            o.retries = int(*n);
            o.retriesGiven = true;
        } else if (name == "-v" || name == "--verbose") {
            o.verbose = true;
        } else if (name == "--json") {
            o.json = true;
        } else if (name == "--csv") {
            o.csv = true;
        } else if (name == "--csv-file") {
            if (value.empty())
                return bad("a file name");
            o.csvFile = value;
        } else if (name == "--set") {
            o.newAddress = value;
        } else if (name == "--ul") {
            o.lowVoltage = value;
        } else if (name == "--uh") {
            o.highVoltage = value;
        } else if (name == "--rl") {
            o.lowResistance = value;
        } else if (name == "--rh") {
            o.highResistance = value;
        } else if (name == "--dry-run") {
            o.dryRun = true;
        } else if (name == "--from" || name == "--to") {
            const auto n = number(1, 250);
            if (!n)
                return bad("a device address from 1 to 250");
            (name == "--from" ? o.from : o.to) = int(*n);
        } else if (name == "--interval") {
            const auto n = number(10, 3600000);
            if (!n)
                return bad("milliseconds from 10 to 3600000");
            o.intervalMs = int(*n);
        } else if (name == "--count") {
            const auto n = number(1, 1000000000);
            if (!n)
                return bad("a count of polls from 1 on");
            o.count = *n;
        }
    }
    if (o.json && o.csv)
        return "--json and --csv do not go together";
    if (o.from > o.to)
        return "--from " + std::to_string(o.from) + " is above --to " + std::to_string(o.to);
    if (o.command == Command::Scan && o.scanBauds.empty())
        o.scanBauds = {o.baud};
    return o;
}

std::string helpText(const std::string &command)
{
    const char *common =
        "Options of every command that talks to the board:\n"
        "  --port DEVICE|COMn   the serial port (default COM1; COMn as the window resolves it)\n"
        "  --baud N             2400, 4800, 9600, 19200 or 38400 (default 9600)\n"
        "  --address N          the board's address, 1 to 255 (default 1)\n"
        "  --timeout MS         how long to wait for a reply (default 500)\n"
        "  --retries N          requests sent again after no reply or a bad one (default 2)\n"
        "  -v, --verbose        every frame as hex with a time stamp on standard error\n";
    if (command.empty()) {
        std::string text = "usage: vr2750k COMMAND [OPTIONS]\n\nThe VR2750K board from the command line.\n\nCommands:\n";
        for (const CommandInfo &c : kCommands) {
            std::string line = "  " + std::string(c.synopsis);
            line.resize(std::max<std::size_t>(line.size() + 2, 54), ' ');
            text += line + c.summary + "\n";
        }
        text += std::string("\n") + common
                + "\nExit status: 0 done; 1 the board did not answer, refused, or a verification "
                  "failed;\n2 bad usage or bad input (nothing sent); 3 the port could not be "
                  "opened;\n4 the output could not be written (a full disk). A closed pipe ends "
                  "it by SIGPIPE.\nvr2750k help COMMAND shows one command's options; man vr2750k "
                  "tells more.\n";
        return text;
    }
    const CommandInfo *c = commandNamed(command);
    if (!c)
        return {};
    std::string summary = c->summary;
    summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
    std::string text = std::string("usage: vr2750k ") + c->synopsis + "\n\n" + summary + ".\n";
    switch (c->command) {
    case Command::Read:
        text += "Values are what the board holds, written as set writes them back; where the\n"
                "window shows a word otherwise (0xFFFF shows as zero) the line says so.\n"
                "  --json   one JSON object: address, the 24 values by name, the 24 words, and\n"
                "           \"window\", the 24 values as the window shows them\n"
                "  --csv    a header row and one row: the 24 values, then the 24 words\n";
        break;
    case Command::Get:
    case Command::Set:
        text += "ROW is the register's row as the window numbers it (settings: 6 to 23); NAME is\n"
                "its name as read prints it. set makes the window's checks, writes, then reads\n"
                "the register back; rows 10 and 14, live readings the window cannot write, are\n"
                "refused. The value printed is the word the board holds, as set writes it\n"
                "back, and where the window shows it otherwise that too:\n"
                "-0.01 (the window shows 0.00).\n";
        break;
    case Command::Address:
        text += "Without --set: asks the board on the line for its address (the request goes to\n"
                "address 250, which every board answers: with several boards on one line their\n"
                "answers collide, it says several boards may be answering; use scan there).\n"
                "  --set NEW   change the address of the board at --address to NEW (1 to 250):\n"
                "              only when a board answers at --address and none at NEW; confirmed\n"
                "              when the board answers the change or, that answer lost, when\n"
                "              --address falls silent and NEW answers\n";
        break;
    case Command::Calibrate:
        text += "  --ul V, --uh V     the probe voltage at the low and the high reference; the one\n"
                "                     not given is read from the board now (give at least one)\n"
                "  --rl OHM, --rh OHM the resistance at the low and high reference\n"
                "                     (default 107.79 and 119.4)\n";
        break;
    case Command::Dump:
        text += "Writes the profile to FILE, or to standard output. A link is followed: the\n"
                "file it leads to is replaced whole, through a temporary file beside it; a\n"
                "dangling link or anything but a regular file is refused before the board is\n"
                "read. A word the window could not write is written with a comment saying so;\n"
                "apply refuses it.\n";
        break;
    case Command::Apply:
        text += "Every setting is checked before anything is sent, as the window checks it (lines\n"
                "for rows 10 and 14 are refused); each is verified by reading it back; the first\n"
                "failure stops it.\n"
                "  --dry-run   show the frames, send nothing\n";
        break;
    case Command::Scan:
        text += "At each speed one address read (address 250, which every board answers): no\n"
                "answer, nothing there; one board's answer, its address. Where the answers\n"
                "collide (several boards may be answering), the addresses are tried one by one\n"
                "at that speed. The plan and the longest it takes go to standard error first.\n"
                "  --baud LIST|all   the baud rates to try (default: --baud)\n"
                "  --from N, --to N  the addresses tried where answers collide (default 1 to 247)\n"
                "No retries unless --retries is given.\n";
        break;
    case Command::Monitor:
        text += "  --interval MS   time between polls (default 1000)\n"
                "  --count N       stop after N polls\n"
                "  --csv FILE      also write every good poll to FILE: the time, the 24 values,\n"
                "                  then the 24 words\n"
                "Each poll is sent once (no --retries) and what came back is counted.\n";
        break;
    default:
        break;
    }
    if (where(c->command) & Talks)
        text += std::string("\n") + common;
    return text;
}

std::string versionText()
{
    return std::string("vr2750k ") + VR_VERSION + "\n";
}

} // namespace cli
