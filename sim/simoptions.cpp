#include "sim/simoptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "cmdline/arguments.h"
#include "modbus/frame.h"

namespace sim {

namespace {

std::optional<long long> toInteger(const std::string &s, long long low, long long high)
{
    if (s.empty())
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return std::nullopt;
    return v;
}

std::optional<double> toNumber(const std::string &s, double low, double high)
{
    if (s.empty())
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < low || v > high)
        return std::nullopt;
    return v;
}

std::optional<std::vector<FaultKind>> toFaults(const std::string &s)
{
    std::vector<FaultKind> kinds;
    for (const std::string &name : cmdline::commaList(s)) {
        if (name == "all") {
            kinds.insert(kinds.end(), allFaults().begin(), allFaults().end());
        } else if (const std::optional<FaultKind> kind = faultFromName(name)) {
            kinds.push_back(*kind);
        } else {
            return std::nullopt;
        }
    }
    return kinds;
}

// "3,17,200": distinct addresses from 1 to the highest.
std::optional<std::vector<int>> toAddresses(const std::string &s)
{
    std::vector<int> addresses;
    for (const std::string &item : cmdline::commaList(s)) {
        const std::optional<long long> n = toInteger(item, 1, modbus::kHighestAddress);
        if (!n || std::find(addresses.begin(), addresses.end(), int(*n)) != addresses.end())
            return std::nullopt;
        addresses.push_back(int(*n));
    }
    return addresses;
}

using cmdline::Takes;

// One option: its name, whether it takes a value, and what it sets; an error is what the value
// should have been.
struct Setter {
    const char *name;
    Takes takes;
    std::function<std::optional<std::string>(SimOptions &, const std::string &value)> set;
};

Setter flag(const char *name, bool SimOptions::*member)
{
    return {name, Takes::Nothing, [member](SimOptions &o, const std::string &) {
                o.*member = true;
                return std::optional<std::string>();
            }};
}

Setter path(const char *name, std::string SimOptions::*member)
{
    return {name, Takes::Value, [member](SimOptions &o, const std::string &v) {
                if (v.empty())
                    return std::optional<std::string>("a path");
                o.*member = v;
                return std::optional<std::string>();
            }};
}

// A list of board addresses, as toAddresses() takes it.
Setter addresses(const char *name, std::vector<int> SimOptions::*member)
{
    return {name, Takes::Value, [member](SimOptions &o, const std::string &v) {
                const std::optional<std::vector<int>> list = toAddresses(v);
                if (!list)
                    return std::optional<std::string>(
                        "addresses from 1 to " + std::to_string(modbus::kHighestAddress)
                        + ", separated by commas, each once");
                o.*member = *list;
                return std::optional<std::string>();
            }};
}

// The time options: a number of milliseconds (or seconds) from 0 up.
std::optional<std::string> span(double &into, const std::string &value)
{
    const std::optional<double> x = toNumber(value, 0.0, 86400000.0);
    if (!x)
        return std::string("a number from 0 up");
    into = *x;
    return std::nullopt;
}

const std::vector<Setter> &setters()
{
    static const std::vector<Setter> table = {
        flag("--help", &SimOptions::help),
        flag("-h", &SimOptions::help),
        flag("--fixed", &SimOptions::fixed),
        flag("--cold", &SimOptions::cold),
        flag("--echo", &SimOptions::echo),
        flag("--ignore-writes", &SimOptions::ignoreWrites),
        flag("--standard-answers", &SimOptions::standardAnswers),
        path("--link", &SimOptions::link),
        path("--log", &SimOptions::logFile),
        path("--registers", &SimOptions::registersFile),
        addresses("--address", &SimOptions::addresses),
        addresses("--read-only", &SimOptions::readOnly),
        {"--baud", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<long long> n = toInteger(v, 300, 4000000);
             if (!n)
                 return "a baud rate from 300 to 4000000";
             o.baud = int(*n);
             return std::nullopt;
         }},
        {"--seed", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<long long> n = toInteger(v, 0, 0x7FFFFFFFFFFFFFFFLL);
             if (!n)
                 return "a whole number from 0 up";
             o.seed = std::uint64_t(*n);
             return std::nullopt;
         }},
        {"--every", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<long long> n = toInteger(v, 1, 1000000000);
             if (!n)
                 return "a count from 1 up";
             o.every = int(*n);
             return std::nullopt;
         }},
        {"--fault", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<std::vector<FaultKind>> kinds = toFaults(v);
             if (!kinds)
                 return "fault kinds separated by commas (see --help)";
             o.faults.insert(o.faults.end(), kinds->begin(), kinds->end());
             return std::nullopt;
         }},
        {"--rate", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<double> x = toNumber(v, 0.0, 1.0);
             if (!x)
                 return "a probability from 0 to 1";
             o.rate = *x;
             return std::nullopt;
         }},
        {"--turnaround", Takes::Value,
         [](SimOptions &o, const std::string &v) {
             double ms = 0;
             const auto error = span(ms, v);
             if (!error)
                 o.turnaroundMs = ms;
             return error;
         }},
        {"--split-pause", Takes::Value,
         [](SimOptions &o, const std::string &v) { return span(o.splitPauseMs, v); }},
        {"--flood", Takes::Value,
         [](SimOptions &o, const std::string &v) { return span(o.floodSeconds, v); }},
        {"--chunk", Takes::Value,
         [](SimOptions &o, const std::string &v) -> std::optional<std::string> {
             const std::optional<double> ms = toNumber(v, 0.0, 1000.0);
             if (!ms)
                 return "a number of milliseconds from 0 to 1000";
             o.chunkMs = *ms;
             return std::nullopt;
         }},
    };
    return table;
}

const Setter *setterNamed(const std::string &name)
{
    for (const Setter &s : setters()) {
        if (name == s.name)
            return &s;
    }
    return nullptr;
}

} // namespace

std::int64_t SimOptions::turnaroundNs() const
{
    const double ms = turnaroundMs ? *turnaroundMs : (baud > 0 ? 3.0 : 0.0);
    return static_cast<std::int64_t>(std::llround(ms * 1e6));
}

std::int64_t SimOptions::chunkNs() const
{
    return static_cast<std::int64_t>(std::llround(chunkMs * 1e6));
}

std::optional<SimOptions> parseOptions(const std::vector<std::string> &args, std::string &error)
{
    SimOptions o;
    // Every word is an option; "--" is one it does not know.
    cmdline::Parser words(args, [](const std::string &name) -> std::optional<cmdline::Takes> {
        if (const Setter *s = setterNamed(name))
            return s->takes;
        return std::nullopt;
    }, cmdline::Rules{false});
    while (!words.done()) {
        const cmdline::Token t = words.next();
        switch (t.kind) {
        case cmdline::Token::Argument:
        case cmdline::Token::Unknown:
            error = "unknown option " + t.text;
            return std::nullopt;
        case cmdline::Token::MissingValue:
            error = t.name + " needs a value";
            return std::nullopt;
        case cmdline::Token::UnwantedValue:
            error = t.name + " takes no value";
            return std::nullopt;
        case cmdline::Token::Option:
            if (const auto expected = setterNamed(t.name)->set(o, t.value)) {
                error = t.name + " " + t.value + ": expected " + *expected;
                return std::nullopt;
            }
            break;
        }
    }
    for (const int a : o.readOnly) {
        if (std::find(o.addresses.begin(), o.addresses.end(), a) == o.addresses.end()) {
            error = "--read-only " + std::to_string(a) + ": expected the address of a board on "
                    "the line (--address)";
            return std::nullopt;
        }
    }
    return o;
}

std::string usageText()
{
    return R"(Usage: vr2750k-sim [options]
Acts as the display board on a pseudo-terminal. Prints the terminal's path on the first line
of standard output, then serves the line until SIGINT or SIGTERM.

The line is half duplex: a board answers one request at a time. A request that comes while a
reply is still going out (or still waits for room on the terminal) is not heard and gets no
answer; the log shows it with the outcome "busy".

  --link PATH          also make PATH a symbolic link to the terminal (removed at exit)
  --address N[,N...]   the board's bus address at start, 1 to 250 (default 1); a list such
                       as 3,17,200 puts one board on the line for each address, each with
                       its own registers and drift and answering only its own address.
                       Every board answers the address read (a read of register 0 at
                       address 250), and replies that go out together collide: the line
                       carries the bitwise AND of their bytes, as long as the longest, which
                       as a rule fails its CRC (the log's "collision" lists the boards)
  --baud N             the line runs at N baud, 8N1 (10 bit times a byte): replies are paced
                       at that rate, the frame gap is 3.5 characters at N baud, and a request
                       is answered only while the master has set its end of the terminal to
                       N baud; at another speed it gets silence (outcome "wrong-baud").
                       Without --baud every speed is answered, the frame gap is reckoned at
                       9600 and replies go out at once
  --turnaround MS      delay from the end of a request to its reply
                       (default 3 with --baud, 0 without)
  --seed N             seed of the measurements' drift and of random faults (default 1)
  --fixed              measurements stay as they start
  --cold               air temperature around -5 and soil temperature around 0 degrees
  --registers FILE     initial register words of every board, one "REGISTER VALUE" a line
                       (# comments); values 0 to 65535, 0x hex, or -32768 to -1 as two's
                       complement
  --fault KINDS        faults laid on replies, comma-separated; several take turns:
                       no-reply, bad-crc, truncate, garbage-before, garbage-after,
                       other-address, split, exception, or all
  --every N            a fault hits every N-th reply (default 1: every reply)
  --rate P             instead, each reply is hit with probability P (0 to 1)
  --split-pause MS     the pause inside a split reply (default 20)
  --flood SECONDS      from the first request on, send random bytes at the line rate for
                       SECONDS, answering nothing meanwhile
  --chunk MS           hand replies on as a USB adapter with an MS millisecond latency
                       timer does: what reaches it is held and goes on to the terminal all
                       together each time the timer runs out, every MS ms (default 0: each
                       byte as the line carries it)
  --echo               the line returns each request, paced at the line's rate, before the
                       reply, as a two-wire adapter that hears itself does (the log's
                       request line says "echoed")
  --ignore-writes      the boards neither carry out nor answer a write (a setting or the
                       address; outcome "write-ignored"); reads are answered as usual
  --standard-answers   the boards answer an address change as a write is answered in
                       general, by the request's own 8 bytes from the old address, instead
                       of their own 6 bytes naming the new one
  --read-only N[,N...] the boards at these addresses (of --address) refuse every write, a
                       setting or the address, with exception 1 (illegal function) and
                       keep their words; the others carry writes out as usual
  --log FILE           the event log, one JSON line per request and per reply
                       (default: standard output, after the path)
  --help               this text
)";
}

} // namespace sim
