/*
 * Finds a command by name, words its help and runs it, all from one static table of rows. run()
 * calls the function of the row that Options already points to; runHelp() prints what helpText()
 * puts together from the row commandNamed() finds. The rows hold source texts, and say()
 * translates them only when help is built. A row's option bits choose which shared blocks its help
 * gets.
 */
#include "cli/commandtable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "i18n/textmark.h"

namespace cli {

namespace {

// Shared by the rows of get and set, which name a register the same way. helpText() later passes
// it to say() with the context "cli", so the context marked here has to stay the same.
constexpr const char *kRowHelp = VR_TEXT("cli",
    "ROW is the register's row as the window numbers it (settings: 6 to 23); NAME is\n"
    "its name as read prints it. set makes the window's checks, writes, then reads\n"
    "the register back; rows 10, 14 and 19, live readings the board makes itself,\n"
    "are refused. The value printed is the word the board holds, as set writes it\n"
    "back, and where the window shows it otherwise that too:\n"
    "-0.01 (the window shows 0.00).\n");

} // namespace

// Built on the first call and kept until the program ends, so the reference and the row pointers
// from commandNamed() stay valid. Moving a row moves its line in the overview.
const std::vector<CommandSpec> &commandTable()
{
    // Rows fill CommandSpec by position, and two neighbouring texts swapped would still compile.
    // The argument counts leave options out: apply takes exactly 1, its FILE, though its synopsis
    // also shows --dry-run and --record. Summaries begin in lower case without a full stop, since
    // helpText() adds both for a single command. A row with nothing more to say needs "" as its
    // help, not null, because helpText() reads the first character.
    static const std::vector<CommandSpec> table = {
        {"help", 0, 1, "help [COMMAND]", VR_TEXT("cli", "this overview, or one command's options"),
         "", 0, runHelp},
        {"ports", 0, 0, "ports",
         VR_TEXT("cli", "the serial ports present, with their COM numbers"), "", 0, runPorts},
        {"read", 0, 0, "read [--json|--csv]", VR_TEXT("cli", "the 24 registers, named and scaled"),
         VR_TEXT("cli",
         "Values are what the board holds, written as set writes them back; where the\n"
         "window shows a word otherwise (0xFFFF shows as zero) the line says so.\n"
         "  --json   one JSON object: address, the 24 values by name, the 24 words, and\n"
         "           \"window\", the 24 values as the window shows them\n"
         "  --csv    a header row and one row: the 24 values, then the 24 words\n"),
         Talks | OnRead, runRead},
        {"get", 1, 1, "get ROW|NAME", VR_TEXT("cli", "one register's value"), kRowHelp, Talks,
         runGet},
        {"set", 2, 2, "set ROW|NAME VALUE", VR_TEXT("cli", "write one setting and verify it"),
         kRowHelp, Talks, runSet},
        {"address", 0, 0, "address [--set NEW]",
         VR_TEXT("cli", "read the board's address, or change it and confirm"),
         VR_TEXT("cli",
         "Without --set: asks the board on the line for its address (the request goes to\n"
         "address 250, which every board answers: with several boards on one line their\n"
         "answers collide, it says several boards may be answering; use scan there).\n"
         "With --address given, asks the board at that address alone, by the same read\n"
         "of register 0 at its address, so that the bus's other boards keep silent.\n"
         "  --set NEW   change the address of the board at --address to NEW (1 to 250):\n"
         "              only when a board answers at --address and none at NEW; confirmed\n"
         "              when the board answers the change or, that answer lost, when\n"
         "              --address falls silent and NEW answers\n"),
         Talks | OnAddress, runAddress},
        {"probe", 0, 0, "probe", VR_TEXT("cli", "the soil-temperature probe voltage"), "", Talks,
         runProbe},
        {"calibrate", 0, 0, "calibrate [--ul V] [--uh V] [--rl OHM] [--rh OHM]",
         VR_TEXT("cli", "the probe calibration numbers for rows 7 and 8"),
         VR_TEXT("cli",
         "  --ul V, --uh V     the probe voltage at the low and the high reference; the one\n"
         "                     not given is read from the board now (give at least one)\n"
         "  --rl OHM, --rh OHM the resistance at the low and high reference\n"
         "                     (default 107.79 and 119.4)\n"),
         Talks | OnCalibrate, runCalibrate},
        {"dump", 0, 1, "dump [FILE]", VR_TEXT("cli", "the 18 settings as a profile"),
         VR_TEXT("cli",
         "Writes the profile to FILE, or to standard output. A link is followed: the\n"
         "file it leads to is replaced whole, through a temporary file beside it; a\n"
         "dangling link or anything but a regular file is refused before the board is\n"
         "read. A word the window could not write is written with a comment saying so;\n"
         "apply refuses it.\n"),
         Talks, runDump},
        {"apply", 1, 1, "apply [--dry-run] [--record DIR] FILE",
         VR_TEXT("cli", "write a profile's settings, each verified"),
         VR_TEXT("cli",
         "Every setting is checked before anything is sent, as the window checks it (lines\n"
         "for rows 10, 14 and 19 are refused); each is verified by reading it back; the\n"
         "first failure stops it.\n"
         "  --dry-run   show the frames, send nothing\n"),
         Talks | OnApply | OnRecord, runApply},
        {"verify", 1, 1, "verify [--record DIR] FILE",
         VR_TEXT("cli", "compare the board's settings with a profile"),
         VR_TEXT("cli",
         "Reads the board and compares each setting the profile gives by the word the board\n"
         "holds, not by its text: -0.5 and -0.50 agree. Rows the profile leaves out or\n"
         "keeps as comments are not compared. Prints one line for each setting that\n"
         "differs, NAME: board VALUE, profile VALUE (the board's value in the form a\n"
         "profile writes it), and exits with 1; with 0 when all agree. Nothing is written.\n"),
         Talks | OnRecord, runVerify},
        {"scan", 0, 0, "scan [--baud LIST|all] [--from N] [--to N]",
         VR_TEXT("cli", "find the boards on the bus"),
         VR_TEXT("cli",
         "At each speed one address read (address 250, which every board answers): no\n"
         "answer, nothing there; one board's answer, its address. Where the answers\n"
         "collide (several boards may be answering), the addresses are tried one by one\n"
         "at that speed. The plan and the longest it takes go to standard error first.\n"
         "  --baud LIST|all   the baud rates to try (default: --baud)\n"
         "  --from N, --to N  the addresses tried where answers collide (default 1 to 247)\n"
         "No retries unless --retries is given.\n"),
         Talks | OnScan, runScan},
        {"monitor", 0, 0, "monitor [--interval MS] [--count N] [--csv FILE]",
         VR_TEXT("cli", "poll cyclically; Ctrl-C ends it with a summary"),
         VR_TEXT("cli",
         "  --interval MS     time between polls (default 1000)\n"
         "  --count N         stop after N polls\n"
         "  --csv FILE        also write every good poll to FILE: the time, the 24 values,\n"
         "                    then the 24 words. A new part begins every hour and at\n"
         "                    100 MB (FILE's name with its start time and number, e.g.\n"
         "                    poll.2026-12-31_19-17-53.2.csv); closed parts are compressed\n"
         "                    (.gz)\n"
         "  --log-limit SIZE  the parts of FILE kept together, the oldest removed beyond it\n"
         "                    (default 2G, or log-limit= of the settings file)\n"
         "Each poll is sent once (no --retries) and what came back is counted.\n"),
         Talks | OnMonitor, runMonitor},
    };
    return table;
}

// Compares whole names, with case: "get" finds its row, "Get" and "ge" give nullptr, which callers
// must check.
const CommandSpec *commandNamed(const std::string &name)
{
    // By reference, because the address of the element is returned; that of a copy would dangle.
    for (const CommandSpec &c : commandTable()) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

// Builds the overview for an empty name, otherwise the help of one command in a fixed order:
// usage, summary, its own help, the recording options, the common options. An empty result can
// only mean an unknown command, and runHelp() relies on that.
std::string helpText(const std::string &command)
{
    // Made before the branch because both the overview and the help of a command with Talks use
    // it.
    const std::string common = say("cli",
        "Options of every command that talks to the board:\n"
        "  --port DEVICE|COMn   the serial port (default COM1; COMn as the window resolves it)\n"
        "  --baud N             2400, 4800, 9600, 19200 or 38400 (default 9600)\n"
        "  --address N          the board's address, 1 to 255 (default 1)\n"
        "  --timeout MS         how long to wait for a reply (default 500)\n"
        "  --retries N          requests sent again after no reply or a bad one (default 2)\n"
        "  --echo               the adapter echoes: each request comes back before the reply\n"
        "                       and is dropped (also an echo= line of the settings file)\n"
        "  -v, --verbose        every frame as hex with a time stamp on standard error\n");
    if (command.empty()) {
        std::string text = say("cli",
            "usage: vr2750k COMMAND [OPTIONS]\n\nThe VR2750K board from the command line.\n\n"
            "Commands:\n");
        for (const CommandSpec &c : commandTable()) {
            std::string line = "  " + std::string(c.synopsis);
            // Pads with spaces so that the summaries line up at column 54, or two spaces after a
            // longer synopsis. With its indent, "help [COMMAND]" is 16 characters and gets 38
            // spaces; calibrate's synopsis comes to 51 and gets 3. A synopsis of more than 50
            // characters pushes its own summary to the right instead of being cut.
            line.resize(std::max<std::size_t>(line.size() + 2, 54), ' ');
            text += line + say("cli", c.summary).str() + "\n";
        }
        // The exit statuses worded here repeat the values of ExitCode, so a change there has to be
        // made in this text and its translations too.
        text += "\n" + common + "\n"
                + say("cli",
                      "Options of every command:\n"
                      "  --lang en|zh         messages in English or Chinese (default: lang= of\n"
                      "                       the settings file, else the locale's language:\n"
                      "                       Chinese for zh, English for any other, C or "
                      "none)\n").str()
                + "\n"
                + say("cli",
                      "Exit status: 0 done; 1 the board did not answer, refused, or a verification "
                      "failed;\n2 bad usage or bad input (nothing sent); 3 the port could not be "
                      "opened;\n4 the output could not be written (a full disk). A closed pipe "
                      "ends it by SIGPIPE.\nvr2750k help COMMAND shows one command's options; man "
                      "vr2750k tells more.\n").str();
        return text;
    }
    // Only the exact name counts; the empty text returned for an unknown one leaves the message
    // and exit status to runHelp().
    const CommandSpec *c = commandNamed(command);
    if (!c)
        return {};
    // The summary as a sentence: "The 24 registers, named and scaled."
    std::string summary = say("cli", c->summary);
    // Changes the first byte only. The cast matters because toupper() is undefined for negative
    // values other than EOF, which a plain char can give for a byte of a translated UTF-8 text.
    summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
    // For get this gives "usage: vr2750k get ROW|NAME", an empty line, then "One register's
    // value." The full stop is part of a translatable text, so a language can use its own mark.
    // The synopsis goes in untranslated, as it is what the user types.
    std::string text = say("cli", "usage: vr2750k %1").arg(c->synopsis).str() + "\n\n"
                       //: A command's summary as a sentence of its help.
                       + say("cli", "%1.").arg(summary).str() + "\n";
    // Tests for an empty text by its first character, so a row without more to say adds nothing.
    if (*c->help)
        text += say("cli", c->help).str();
    // Set for apply and verify. It stands before the common options because it widens their
    // --address from one number to a list.
    if (c->options & OnRecord)
        text += say("cli",
            "  --address N,N,...  several boards on the line, one after another; each has\n"
            "                     its own exit status, and the worst is the command's\n"
            "                     (4, then 3, 1, 0)\n"
            "  --record DIR       write a commissioning record of each board into DIR (JSON)\n"
            "                     and a summary row into DIR/records.csv, each whole or not\n"
            "                     at all; a record that cannot be written is exit status 4\n"
            "  --operator NAME    who did it, in the record (default: the login name)\n"
            "  --serial TEXT      the serial number on the board's label, in the record; with\n"
            "                     several addresses one each, separated by commas\n").str();
    // Commands without this bit, such as ports, open no line to a board, so their help leaves out
    // the port, speed and retry options.
    if (c->options & Talks)
        text += "\n" + common;
    return text;
}

// Without an argument, or with an empty one, the overview is printed. That text is never empty, so
// an empty result means an argument was given, and front() in the error branch has something to
// return.
int runHelp(const Options &o)
{
    const std::string text = helpText(o.args.empty() ? std::string() : o.args.front());
    if (text.empty())
        return fail(kBadInput,
                    say("cli", "unknown command \"%1\" (see vr2750k help)").arg(o.args.front()));
    std::fputs(text.c_str(), stdout);
    return kDone;
}


// The version request is answered first and needs no command. In every other case o.command must
// point to a row, as it is used without a check.
int run(const Options &o)
{
    if (o.version) {
        std::fputs(versionText().c_str(), stdout);
        return kDone;
    }
    return o.command->run(o);
}

// Starts from a std::string so that each + joins text, and brings its own line end because fputs()
// adds none.
std::string versionText()
{
    return std::string("vr2750k ") + VR_VERSION + "\n";
}

} // namespace cli
