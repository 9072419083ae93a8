#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/exchangecounts.h"
#include "cli/interrupts.h"
#include "cli/line.h"
#include "modbus/replycheck.h"
#include "modbus/frame.h"

#include "master/master.h"

// Requests on the line and their checked replies, through the one master (master/master.h) on a
// small blocking loop: the line is read until the master has an outcome, and woken when it asks.
// One attempt, or attempts until a reply is believed or the retries are spent; a reply that fails
// a check is taken once the line falls quiet and then counts like a timeout. On an adapter that
// echoes, each request's own bytes come back before its reply: the master drops them.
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
    double responseMs = 0;            // from the request's write to the reply's last byte
    int attempts = 0;
    bool late = false;                // the reply came after its time
    // No reply but the request's own bytes, taken as the adapter's echo: a write may have been
    // carried out all the same.
    bool echoOnly = false;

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

class Bus final : private master::Observer, private master::Port
{
public:
    // `timeoutMs`: how long a reply is waited for from the request's write; 0 for the master's
    // own time for it (LineTiming::replyDue). `trace`: every frame on standard error (-v).
    Bus(Line &line, int timeoutMs, bool trace);
    ~Bus() override;

    // Sends `request` up to 1 + retries times until its reply, judged as the answer to what is
    // `asked` in whole frames, is believed. An exception reply is the board's answer and is not
    // asked again. The attempt that finds the adapter echoing does not count, and a write whose
    // answer was taken for its echo is not sent again.
    Outcome exchange(const modbus::Frame &request, Asked asked, int retries);

    Line &line() { return m_line; }
    // The line's speed changed: its times follow.
    void lineSpeedChanged();
    // How long a reply is waited for from now on; 0 for the master's own time for it.
    void setTimeout(int timeoutMs);

    // Whether the adapter echoes: each request's bytes are expected back before its reply and
    // dropped. `changed` makes the text said once on standard error when the master finds the
    // adapter echoing (true) or, declared so, not echoing (false).
    void setEcho(bool echoes, std::function<std::string(bool echoes)> changed);
    bool echoes() const { return m_master.echoes(); }

    // Every attempt so far.
    const ExchangeCounts &counts() const { return m_counts; }

private:
    // master::Port
    bool write(const std::uint8_t *bytes, std::size_t n) override;
    void expectBytes(std::size_t bytes) override;
    // master::Observer
    void requestSent(const master::Request &request, bool written, master::Time at) override;
    void received(const master::Received &received) override;
    void noReply(const master::Request &request, master::Time at) override;
    void echoChanged(bool echoes, master::Time at) override;

    void trace(const char *direction, const std::uint8_t *bytes, std::size_t n,
               const std::string &note = {}) const;

    Line &m_line;
    int m_timeoutMs;
    bool m_trace;
    master::Master m_master;
    std::function<std::string(bool)> m_echoChanged;
    bool m_lineFailed = false;
    ExchangeCounts m_counts;
    long m_echoesHeard = 0;  // replies taken for the adapter's echo, each asked again
    int m_awaitedBytes = 1;  // the bytes the master waits for; exchange sleeps while they cannot all have come
};

} // namespace cli
