#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/line.h"
#include "modbus/replycheck.h"
#include "modbus/frame.h"

// Requests on the line and their checked replies: one attempt, or attempts until a reply is
// believed or the retries are spent. Bytes left over from an earlier reply are discarded before
// each request; a reply that fails a check is waited out until the line falls quiet and then
// counts like a timeout.
namespace cli {

using modbus::Expectation;
using modbus::expectRead;
using modbus::expectReadFromAny;
using modbus::expectWrite;
using modbus::judge;
using modbus::Verdict;

struct Outcome {
    enum Kind {
        Good,
        Exception,     // the board answered with an exception code
        NoReply,       // nothing came in time
        Short,         // part of a reply came, not all of it
        BadCrc,
        OtherAddress,
        Malformed,
        LineFailed,    // the port went away
        Interrupted,   // Ctrl-C
    };
    Kind kind = NoReply;
    std::vector<std::uint8_t> reply;  // the reply's bytes (Good, Exception)
    int code = 0;                     // Exception: its code; OtherAddress: the address
    double responseMs = 0;            // from the request's first byte to the reply's last
    int attempts = 0;

    bool believed() const { return kind == Good; }
};

// One line of text for an outcome that is not Good: "no reply from address 3 (3 attempts)".
std::string describe(const Outcome &outcome);

// Whether bytes came that do not make a reply: a reply cut short, with a bad CRC or malformed.
// Replies of several boards that go out at once collide into such bytes, so something is there.
bool garbled(const Outcome &outcome);
// What the command line says wherever replies collide.
inline constexpr const char *kSeveralBoards = "several boards may be answering";

// Set by the Ctrl-C and SIGTERM handlers; waits end early when it is set.
bool interrupted();
void installInterruptHandlers();

class Bus final
{
public:
    Bus(Line &line, int timeoutMs, bool trace) : m_line(line), m_timeoutMs(timeoutMs), m_trace(trace) {}

    // Sends `request` up to 1 + retries times until its reply is believed. An exception reply is
    // the board's answer and is not asked again.
    Outcome exchange(const modbus::Frame &request, const Expectation &expected, int retries);

    Line &line() { return m_line; }

private:
    Outcome attempt(const modbus::Frame &request, const Expectation &expected);
    void waitQuiet(Clock::time_point deadline);
    void trace(const char *direction, const std::uint8_t *bytes, std::size_t n,
               const std::string &note = {}) const;
    Clock::duration quietGap() const;

    Line &m_line;
    int m_timeoutMs;
    bool m_trace;
};

} // namespace cli
