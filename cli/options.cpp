/*
 * Turns the command line's words into one Options value or a message that says what is wrong. A
 * table ties each option to the commands that take it and to a function that checks and stores its
 * value. The words are read twice: languageArgument looks only for the language, then
 * parseArguments does the full work. That one first collects the options and finds the command,
 * and only then runs the setters, because an option may stand before the command that decides its
 * meaning. Rules between options come last, when all values are in.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "cli/commandtable.h"
#include "cli/texts.h"
#include "cmdline/arguments.h"
#include "i18n/textmark.h"
#include "storage/sizetext.h"

namespace cli {

namespace {

// An option's whole error message, or nothing when its value is taken.
using Result = std::optional<std::string>;
using Setter = Result (*)(Options &o, const std::string &name, const std::string &value);

// One row of the option table. takesValue is needed while the words are still being split, set
// only afterwards. languageArgument runs the setter of a kEveryCommand option with no command set,
// so such a setter must not read o.command.
struct OptionInfo {
    const char *name;
    bool takesValue;
    unsigned group;  // the OptionGroup of the commands that take it
    Setter set;      // with o.command already the command
};

// The options any command takes.
constexpr unsigned kEveryCommand = ~0u;

// `what`: a text marked VR_TEXT("cli", ...).
std::string takes(const std::string &name, const std::string &value, const char *what)
{
    return say("cli", "%1 takes %2, not \"%3\"").arg(name).arg(say("cli", what)).arg(value);
}

// The whole text must be the number, within both bounds inclusive: "12x" stops before its end, ""
// and "+5" hold no number for from_chars, and a number too large for long comes back as an error.
// All of these give nullopt.
std::optional<long> integer(const std::string &text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

Result whole(int &into, const std::string &name, const std::string &value, long low, long high,
             const char *what)
{
    const auto n = integer(value, low, high);
    if (!n)
        return takes(name, value, what);
    // Reached only for a value in range, so a refused one leaves the target as it was. The bounds
    // passed in must fit an int.
    into = int(*n);
    return std::nullopt;
}

// A value that may be any text but an empty one, into a text or an optional text.
template <typename Text>
Result nonEmpty(Text &into, const std::string &name, const std::string &value, const char *what)
{
    if (value.empty())
        return takes(name, value, what);
    into = value;
    return std::nullopt;
}

// The rates in the order given, or nullopt if one is unknown or comes twice: "9600,19200" gives
// both, "9600,9600" is refused.
std::optional<std::vector<int>> baudList(const std::string &text)
{
    if (text == "all")
        return std::vector<int>{2400, 4800, 9600, 19200, 38400};
    std::vector<int> bauds;
    for (const std::string &item : cmdline::commaList(text)) {
        // The wide range only keeps the number within an int; the switch below decides which rates
        // count.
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
    }
    return bauds;
}

// apply's and verify's --address: the boards, each once, in the order given.
Result addressList(Options &o, const std::string &name, const std::string &value)
{
    // Collected apart, so that the options change only when the whole list is good.
    std::vector<int> addresses;
    for (const std::string &item : cmdline::commaList(value)) {
        const auto a = integer(item, 1, 255);
        // Compared as numbers, not as text: "5,05" names one board twice and is refused.
        if (!a || std::find(addresses.begin(), addresses.end(), int(*a)) != addresses.end())
            return takes(name, value,
                         VR_TEXT("cli", "device addresses from 1 to 255, separated by commas, "
                                        "each once"));
        addresses.push_back(int(*a));
    }
    if (addresses.empty())
        return takes(name, value, VR_TEXT("cli", "a device address from 1 to 255"));
    o.addresses = addresses;
    // The single address is the first of the list, for code that deals with one board.
    o.address = addresses.front();
    return std::nullopt;
}

constexpr const char *kOneBaud = VR_TEXT("cli", "one of 2400, 4800, 9600, 19200, 38400");

// Every option, by the commands that take it. --csv is two: a switch with read, a file with
// monitor.
const OptionInfo kOptions[] = {
    {"--port", true, Talks,
     [](Options &o, const std::string &n, const std::string &v) {
         return nonEmpty(o.port, n, v, VR_TEXT("cli", "a device or COMn"));
     }},
    {"--baud", true, Talks,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         // scan takes a list of them.
         const bool list = o.command->options & OnScan;
         // One parser serves both forms. Outside scan the list must hold exactly one rate: "9600"
         // passes, "9600,19200" gives two and is refused.
         const auto bauds = baudList(v);
         if (!bauds)
             return takes(n, v, list ? VR_TEXT("cli", "baud rates from 2400, 4800, 9600, 19200, "
                                                      "38400 (comma-separated) or all")
                                     : kOneBaud);
         if (list) {
             o.scanBauds = *bauds;
         } else {
             if (bauds->size() != 1 || v == "all")
                 return takes(n, v, kOneBaud);
             o.baud = bauds->front();
         }
         return std::nullopt;
     }},
    {"--address", true, Talks,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         if (o.command->options & OnRecord)
             return addressList(o, n, v);
         const Result error =
             whole(o.address, n, v, 1, 255, VR_TEXT("cli", "a device address from 1 to 255"));
         // The result holds a text only on failure, so the flag is true just when the value was
         // taken. It tells a value that was typed, even one equal to the default, from an option
         // left out; --timeout and --retries do the same.
         o.addressGiven = !error;
         return error;
     }},
    {"--timeout", true, Talks,
     [](Options &o, const std::string &n, const std::string &v) {
         const Result error =
             whole(o.timeoutMs, n, v, 1, 60000, VR_TEXT("cli", "milliseconds from 1 to 60000"));
         o.timeoutGiven = !error;
         return error;
     }},
    {"--retries", true, Talks,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         // Refused here because the setter can say why, which the general check of option against
         // command could not.
         if (o.command->options & OnMonitor)
             return say("cli", "option --retries does not go with monitor: each poll is sent "
                               "once, and what came back is counted");
         const Result error =
             whole(o.retries, n, v, 0, 100, VR_TEXT("cli", "a count from 0 to 100"));
         o.retriesGiven = !error;
         return error;
     }},
    {"--echo", false, Talks,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.echo = true;
         return std::nullopt;
     }},
    {"-v", false, Talks,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.verbose = true;
         return std::nullopt;
     }},
    {"--verbose", false, Talks,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.verbose = true;
         return std::nullopt;
     }},
    {"--json", false, OnRead,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.json = true;
         return std::nullopt;
     }},
    {"--csv", false, OnRead,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.csv = true;
         return std::nullopt;
     }},
    {"--csv", true, OnMonitor,
     [](Options &o, const std::string &n, const std::string &v) {
         return nonEmpty(o.csvFile, n, v, VR_TEXT("cli", "a file name"));
     }},
    {"--set", true, OnAddress,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         // Taken as typed, with no check at this point; the four calibration values below are kept
         // as text in the same way.
         o.newAddress = v;
         return std::nullopt;
     }},
    {"--ul", true, OnCalibrate,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         o.lowVoltage = v;
         return std::nullopt;
     }},
    {"--uh", true, OnCalibrate,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         o.highVoltage = v;
         return std::nullopt;
     }},
    {"--rl", true, OnCalibrate,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         o.lowResistance = v;
         return std::nullopt;
     }},
    {"--rh", true, OnCalibrate,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         o.highResistance = v;
         return std::nullopt;
     }},
    {"--dry-run", false, OnApply,
     [](Options &o, const std::string &, const std::string &) -> Result {
         o.dryRun = true;
         return std::nullopt;
     }},
    {"--record", true, OnRecord,
     [](Options &o, const std::string &n, const std::string &v) {
         return nonEmpty(o.recordDir, n, v, VR_TEXT("cli", "a folder"));
     }},
    {"--operator", true, OnRecord,
     [](Options &o, const std::string &n, const std::string &v) {
         return nonEmpty(o.operatorName, n, v, VR_TEXT("cli", "a name"));
     }},
    {"--serial", true, OnRecord,
     [](Options &o, const std::string &, const std::string &v) -> Result {
         // Kept whole as one entry, since --address may still follow. parseArguments splits it at
         // the commas once the number of boards is known.
         o.labelSerials = {v};
         return std::nullopt;
     }},
    {"--log-limit", true, OnMonitor,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         o.logLimit = storage::sizeFromText(v);
         // An unreadable size leaves the limit empty, but the error ends the parse, so it is never
         // taken for an option that was not given.
         if (!o.logLimit)
             return takes(n, v, VR_TEXT("cli", "a size such as 2G, 500M or 100k"));
         return std::nullopt;
     }},
    {"--from", true, OnScan,
     [](Options &o, const std::string &n, const std::string &v) {
         // Each end is checked alone here; parseArguments compares the two, as they may come in
         // either order.
         return whole(o.from, n, v, 1, 250, VR_TEXT("cli", "a device address from 1 to 250"));
     }},
    {"--to", true, OnScan,
     [](Options &o, const std::string &n, const std::string &v) {
         return whole(o.to, n, v, 1, 250, VR_TEXT("cli", "a device address from 1 to 250"));
     }},
    {"--interval", true, OnMonitor,
     [](Options &o, const std::string &n, const std::string &v) {
         return whole(o.intervalMs, n, v, 10, 3600000,
                      VR_TEXT("cli", "milliseconds from 10 to 3600000"));
     }},
    {"--count", true, OnMonitor,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         // Zero is refused: polling without end is asked for by leaving the option out, which
         // keeps the count empty.
         const auto count = integer(v, 1, 1000000000);
         if (!count)
             return takes(n, v, VR_TEXT("cli", "a count of polls from 1 on"));
         o.count = *count;
         return std::nullopt;
     }},
    {"--lang", true, kEveryCommand,
     [](Options &o, const std::string &n, const std::string &v) -> Result {
         o.language = i18n::languageNamed(QString::fromStdString(v));
         if (!o.language)
             return takes(n, v, VR_TEXT("cli", "en or zh"));
         return std::nullopt;
     }},
};

// The option of that name that goes with commands of `groups`; failing that, the first of that
// name, or none.
const OptionInfo *optionNamed(const std::string &name, unsigned groups)
{
    // For --csv with monitor the first row does not match and the second, which takes a file, is
    // returned. With a command that takes neither, the first row comes back all the same, so that
    // parseArguments can say the option does not go with that command instead of calling it
    // unknown. Null means that no row has the name.
    const OptionInfo *first = nullptr;
    for (const OptionInfo &o : kOptions) {
        if (name != o.name)
            continue;
        if (o.group & groups)
            return &o;
        if (!first)
            first = &o;
    }
    return first;
}

// Which options take a value can depend on the command, which may come after them (--csv takes a
// file with monitor): the first word that names a command decides.
unsigned commandGroups(const std::vector<std::string> &arguments)
{
    // With no command among the words the result is 0, which matches no row, and optionNamed then
    // falls back to the first row of a name.
    for (const std::string &word : arguments) {
        if (const CommandSpec *c = commandNamed(word))
            return c->options;
    }
    return 0;
}

// Tells the parser whether the next word belongs to the option; nullopt makes the option unknown.
// The groups are captured by copy, so the function can outlive this call. The help and version
// words have no row in the table and are answered here.
cmdline::Lookup optionLookup(unsigned groups)
{
    return [groups](const std::string &name) -> std::optional<cmdline::Takes> {
        if (name == "--help" || name == "-h" || name == "--version")
            return cmdline::Takes::Nothing;
        const OptionInfo *option = optionNamed(name, groups);
        if (!option)
            return std::nullopt;
        return option->takesValue ? cmdline::Takes::Value : cmdline::Takes::Nothing;
    };
}

} // namespace

// Gives the language asked for, an empty optional when there is no --lang, or the message for a
// value that names no language. If the option is repeated, the last one stands.
std::variant<std::optional<i18n::Language>, std::string>
languageArgument(const std::vector<std::string> &arguments)
{
    const unsigned groups = commandGroups(arguments);
    Options o;
    cmdline::Parser words(arguments, optionLookup(groups));
    while (!words.done()) {
        const cmdline::Token t = words.next();
        // Unknown options and missing values are passed over here. parseArguments meets them again
        // and reports them, by then in the chosen language.
        if (t.kind != cmdline::Token::Option)
            continue;
        const OptionInfo *option = optionNamed(t.name, groups);
        // Tested for equality, because every group shares bits with kEveryCommand and a bit test
        // would run other setters too, some of which need the command.
        if (option && option->group == kEveryCommand) {
            if (const Result error = option->set(o, t.name, t.value))
                return *error;
        }
    }
    return o.language;
}

// Returns the finished options or the first error found. The order matters: split the words,
// answer version and help, check the number of arguments, run the setters, then check the options
// against each other.
std::variant<Options, std::string> parseArguments(const std::vector<std::string> &arguments)
{
    const unsigned groups = commandGroups(arguments);
    // The command: the first argument that is neither an option nor an option's value.
    const CommandSpec *command = nullptr;
    bool help = false, version = false;
    // Held back until the command is known, since setters such as the one of --baud read it.
    std::vector<std::tuple<const OptionInfo *, std::string, std::string>> given;  // name, value
    std::vector<std::string> positional;
    cmdline::Parser words(arguments, optionLookup(groups));
    while (!words.done()) {
        const cmdline::Token t = words.next();
        switch (t.kind) {
        case cmdline::Token::Argument:
            // Only the first plain word is looked up as a command; later ones are its arguments,
            // even if they spell a command's name.
            if (!command) {
                command = commandNamed(t.text);
                if (!command)
                    return say("cli", "unknown command \"%1\" (see vr2750k help)").arg(t.text);
            } else {
                positional.push_back(t.text);
            }
            // Goes on to the next word, while the break of the Option case leaves the switch for
            // the code below it.
            continue;
        case cmdline::Token::Unknown:
            return say("cli", "unknown option %1 (see vr2750k help)").arg(t.name);
        case cmdline::Token::MissingValue:
            return say("cli", "option %1 needs a value").arg(t.name);
        case cmdline::Token::UnwantedValue:
            // --help and --version are whole words: with a value they are no option at all.
            if (t.name == "--help" || t.name == "--version")
                return say("cli", "unknown option %1 (see vr2750k help)").arg(t.name);
            return say("cli", "option %1 takes no value").arg(t.name);
        case cmdline::Token::Option:
            break;
        }
        // These only raise a flag, so the words after them are still checked for unknown options
        // and missing values.
        if (t.name == "--help" || t.name == "-h")
            help = true;
        else if (t.name == "--version")
            version = true;
        else
            given.emplace_back(optionNamed(t.name, groups), t.name, t.value);
    }

    Options o;
    // Stands before the test for a missing command, so --version works alone, and it wins over
    // --help. No setter has run by then.
    if (version) {
        o.version = true;
        return o;
    }
    if (!command && !help) {
        // A command is needed: what to do is never guessed.
        std::string usage = helpText({});
        // main ends the message with a newline of its own, so the last character of the help text
        // is dropped. The text must not be empty.
        usage.pop_back();
        return say("cli", "no command given").str() + "\n" + usage;
    }
    const CommandSpec *helpCommand = commandNamed("help");
    if (!command || help) {
        o.command = helpCommand;
        // "read --help" becomes "help read", and further arguments of read are dropped. "help
        // read" already has its topic among the plain words, and a bare --help leaves the list
        // empty.
        if (command && command != helpCommand)
            o.args = {command->name};
        else
            o.args = positional;
        if (o.args.size() > 1)
            return say("cli", "help takes one command");
        return o;
    }
    o.command = command;
    o.args = positional;
    // The command's table row gives both bounds, inclusive.
    if (int(positional.size()) < command->minArgs || int(positional.size()) > command->maxArgs)
        return say("cli", "usage: vr2750k %1").arg(command->synopsis);

    // Runs in the order typed, and each setter overwrites, so the last of a repeated option
    // stands.
    for (const auto &[option, name, value] : given) {
        // The first test is needed for a command with no option groups at all, which still takes
        // --lang.
        if (option->group != kEveryCommand && !(option->group & command->options))
            return say("cli", "option %1 does not go with %2").arg(name).arg(command->name);
        if (const Result error = option->set(o, name, value))
            return *error;
    }
    // The checks from here on concern pairs of options, which can be typed in either order, so
    // they wait until every setter has run.
    if (o.json && o.csv)
        return say("cli", "--json and --csv do not go together");
    if (o.dryRun && o.recordDir)
        return say("cli", "--record does not go with --dry-run: nothing is sent");
    if ((o.operatorName || !o.labelSerials.empty()) && !o.recordDir)
        return say("cli", "--operator and --serial go into a record: give --record DIR");
    // With several boards, one label serial each, in the order of --address.
    if (!o.labelSerials.empty() && o.addresses.size() > 1) {
        // "--address 3,7 --serial A1,A2" gives A1 to board 3 and A2 to board 7; a single serial
        // for two boards is refused. With one board the text is not split, so a comma in it is
        // part of the serial.
        o.labelSerials = cmdline::commaList(o.labelSerials.front());
        if (o.labelSerials.size() != o.addresses.size())
            return say("cli", "--serial gives %1 serials for %2 addresses")
                .arg(o.labelSerials.size())
                .arg(o.addresses.size());
    }
    // Equal ends are allowed and mean one address. The test runs for every command, so the
    // defaults must be in order too.
    if (o.from > o.to)
        return say("cli", "--from %1 is above --to %2").arg(o.from).arg(o.to);
    // scan reads its rates from the list alone; without --baud it gets the default rate as the
    // only entry.
    if ((command->options & OnScan) && o.scanBauds.empty())
        o.scanBauds = {o.baud};
    return o;
}

} // namespace cli
