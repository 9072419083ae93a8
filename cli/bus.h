#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/exchangecounts.h"
#include "cli/line.h"
#include "modbus/replycheck.h"
#include "modbus/frame.h"

// Requests on the line and their checked replies: one attempt, or attempts until a reply is
// believed or the retries are spent. Bytes left over from an earlier reply are discarded before
// each request; a reply that fails a check is waited out until the line falls quiet and then
// counts like a timeout. On an adapter that echoes, each request's own bytes come back before its
// reply: they are dropped as modbus::splitEcho tells, and the rest is the reply.
namespace cli {

using modbus::Asked;
using modbus::Reason;

// What became of one exchange: its reply's verdict, or that the line failed or the wait was cut.
struct Outcome {
    enum Kind {
        Judged,        // a reply came and was judged, or none came in time: `reason` says which
        LineFailed,    // the port went away
        Interrupted,   // Ctrl-C
    };
    Kind kind = Judged;
    Reason reason = Reason::NoReply;
    std::vector<std::uint8_t> reply;  // the reply's bytes (believed, Exception)
    int code = 0;                     // Exception: its code; OtherAddress: the address
    double responseMs = 0;            // from the request's first byte to the reply's last
    int attempts = 0;

    bool is(Reason r) const { return kind == Judged && reason == r; }
    bool believed() const { return is(Reason::Believed); }
    // The board answered, believed or refusing: it is there and was heard.
    bool answered() const { return believed() || is(Reason::Exception); }
    // A believed read's word `i`, counted from the first register it asked for.
    std::uint16_t word(std::size_t i) const
    {
        return std::uint16_t(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]);
    }
};

// One line of text for an outcome not believed: "no reply (3 attempts)".
std::string describe(const Outcome &outcome);

// Whether bytes came that do not make a reply: a reply cut short, with a bad CRC or malformed.
// Replies of several boards that go out at once collide into such bytes ("several boards may be
// answering", the command line says), so something is there.
bool garbled(const Outcome &outcome);

// Set by the Ctrl-C and SIGTERM handlers; waits end early when it is set.
bool interrupted();
void installInterruptHandlers();

class Bus final
{
public:
    Bus(Line &line, int timeoutMs, bool trace) : m_line(line), m_timeoutMs(timeoutMs), m_trace(trace) {}

    // Sends `request` up to 1 + retries times until its reply, judged as the answer to what is
    // `asked` in whole frames, is believed. An exception reply is the board's answer and is not
    // asked again. The attempt that finds the adapter echoing does not count.
    Outcome exchange(const modbus::Frame &request, Asked asked, int retries);

    Line &line() { return m_line; }

    // Whether the adapter echoes: each request's bytes are expected back before its reply and
    // dropped. Without it, the bytes of a read that begin with its request are no reply
    // (Reason::Echo), and from then on the adapter counts as echoing; the text `found` makes is
    // said once on standard error, with what to set.
    void setEcho(bool echoes, std::function<std::string()> found)
    {
        m_echoes = echoes;
        m_echoFound = std::move(found);
    }
    bool echoes() const { return m_echoes; }

    // Every attempt so far.
    const ExchangeCounts &counts() const { return m_counts; }

private:
    Outcome attempt(const modbus::Frame &request, Asked asked);
    void waitQuiet(Clock::time_point deadline);
    void trace(const char *direction, const std::uint8_t *bytes, std::size_t n,
               const std::string &note = {}) const;
    Clock::duration quietGap() const;

    Line &m_line;
    int m_timeoutMs;
    bool m_trace;
    bool m_echoes = false;
    std::function<std::string()> m_echoFound;
    ExchangeCounts m_counts;
};

} // namespace cli
