#include "sim/simoptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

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
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t comma = s.find(',', from);
        const std::string name = s.substr(from, comma == std::string::npos ? comma : comma - from);
        if (name == "all") {
            kinds.insert(kinds.end(), allFaults().begin(), allFaults().end());
        } else if (const std::optional<FaultKind> kind = faultFromName(name)) {
            kinds.push_back(*kind);
        } else {
            return std::nullopt;
        }
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return kinds;
}

// "3,17,200": distinct addresses from 1 to the highest.
std::optional<std::vector<int>> toAddresses(const std::string &s)
{
    std::vector<int> addresses;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        const std::optional<long long> n =
            toInteger(s.substr(from, comma == std::string::npos ? comma : comma - from), 1,
                      modbus::kHighestAddress);
        if (!n || std::find(addresses.begin(), addresses.end(), int(*n)) != addresses.end())
            return std::nullopt;
        addresses.push_back(int(*n));
        if (comma == std::string::npos)
            return addresses;
        from = comma + 1;
    }
}

} // namespace

std::int64_t SimOptions::turnaroundNs() const
{
    const double ms = turnaroundMs ? *turnaroundMs : (baud > 0 ? 3.0 : 0.0);
    return static_cast<std::int64_t>(std::llround(ms * 1e6));
}

std::optional<SimOptions> parseOptions(const std::vector<std::string> &args, std::string &error)
{
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != name.npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto flag = [&]() {
            if (value)
                error = name + " takes no value";
            return !value;
        };
        const auto take = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            error = name + " needs a value";
            return std::nullopt;
        };
        const auto bad = [&](const std::string &v, const std::string &expected) {
            error = name + " " + v + ": expected " + expected;
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            if (!flag())
                return std::nullopt;
            o.help = true;
        } else if (name == "--fixed") {
            if (!flag())
                return std::nullopt;
            o.fixed = true;
        } else if (name == "--cold") {
            if (!flag())
                return std::nullopt;
            o.cold = true;
        } else if (name == "--link" || name == "--log" || name == "--registers") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            if (v->empty())
                return bad(*v, "a path");
            (name == "--link" ? o.link : name == "--log" ? o.logFile : o.registersFile) = *v;
        } else if (name == "--address") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const std::optional<std::vector<int>> addresses = toAddresses(*v);
            if (!addresses)
                return bad(*v, "addresses from 1 to " + std::to_string(modbus::kHighestAddress)
                                   + ", separated by commas, each once");
            o.addresses = *addresses;
        } else if (name == "--baud") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const std::optional<long long> n = toInteger(*v, 300, 4000000);
            if (!n)
                return bad(*v, "a baud rate from 300 to 4000000");
            o.baud = int(*n);
        } else if (name == "--seed") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const std::optional<long long> n = toInteger(*v, 0, 0x7FFFFFFFFFFFFFFFLL);
            if (!n)
                return bad(*v, "a whole number from 0 up");
            o.seed = std::uint64_t(*n);
        } else if (name == "--every") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const std::optional<long long> n = toInteger(*v, 1, 1000000000);
            if (!n)
                return bad(*v, "a count from 1 up");
            o.every = int(*n);
        } else if (name == "--fault") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const std::optional<std::vector<FaultKind>> kinds = toFaults(*v);
            if (!kinds)
                return bad(*v, "fault kinds separated by commas (see --help)");
            o.faults.insert(o.faults.end(), kinds->begin(), kinds->end());
        } else if (name == "--rate" || name == "--turnaround" || name == "--split-pause"
                   || name == "--flood") {
            const std::optional<std::string> v = take();
            if (!v)
                return std::nullopt;
            const bool isRate = name == "--rate";
            const std::optional<double> x = toNumber(*v, 0.0, isRate ? 1.0 : 86400000.0);
            if (!x)
                return bad(*v, isRate ? "a probability from 0 to 1" : "a number from 0 up");
            if (isRate)
                o.rate = *x;
            else if (name == "--turnaround")
                o.turnaroundMs = *x;
            else if (name == "--split-pause")
                o.splitPauseMs = *x;
            else
                o.floodSeconds = *x;
        } else {
            error = "unknown option " + args[i];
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
  --log FILE           the event log, one JSON line per request and per reply
                       (default: standard output, after the path)
  --help               this text
)";
}

} // namespace sim
