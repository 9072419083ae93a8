#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "master/linetiming.h"
#include "modbus/frame.h"
#include "modbus/framer.h"
#include "modbus/replycheck.h"

// The one Modbus RTU master of the window and the command line: one half-duplex line, one request
// on it at a time, the rest waiting their turn. It keeps the line's rules:
// - a request goes out only when the line is free: no reply is awaited, and the line has been
//   quiet for the frame gap since the last byte heard; on a line that never falls quiet (noise),
//   a request that has waited as long as its reply's time goes out all the same;
// - a reply is awaited until it is whole or its time (LineTiming::replyDue) is up; after that,
//   until the line has been quiet for the guard (LineTiming::guard): bytes heard by then are
//   waited for to their end and judged, late, as the reply;
// - a reply whole and valid for a request given up earlier is taken as that request's late reply,
//   never as the answer of the request awaited now; bytes that follow a reply until the line is
//   quiet are that reply's trailing bytes, and bytes nobody awaited are stray;
// - an echoing adapter's copy of each request is dropped before the reply (modbus/adapterecho.h).
//   The line is believed to echo when it is declared so, or at once when a read's bytes begin with
//   its request; it is believed not to once two reads in a row have had their replies without the
//   echo, said each time it changes.
// Plain C++ on an injected clock: every call is told the time, nothing here reads a clock, sleeps
// or blocks. Whoever drives it (the window's event loop, the command line's blocking loop) hands
// it the bytes as they come and calls advance() at nextWake().
namespace master {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;
using Duration = std::chrono::microseconds;

// The line as the master uses it: it only moves bytes.
class Port
{
public:
    virtual ~Port() = default;
    // Hands the bytes to the line; false when the port refused them.
    [[nodiscard]] virtual bool write(const std::uint8_t *bytes, std::size_t n) = 0;
    // Nothing can be judged before `bytes` more have come, or the time the master next wakes at:
    // a port may hold back fewer than that (the receive threshold). A hint; 1 asks for every byte.
    virtual void expectBytes(std::size_t bytes) { (void)bytes; }
};

// Why the master gave up a request before its reply came.
enum class GiveUp {
    Stopped,      // the waiting requests were dropped (the window's "停止")
    PortClosed,   // the port was closed
    PortChanged,  // another port or speed, or the port opened anew
    PortLost,     // the port's device went away
    Replaced,     // a poll replaced by a later poll while both waited
    Interrupted,  // the command line was interrupted (Ctrl-C)
};

struct Request {
    modbus::Frame frame{};
    modbus::Asked asked = modbus::Asked::Nothing;
    int retries = 0;           // sent again this many times at most while no reply is believed
    bool replaceable = false;  // a poll: replaced by a later replaceable request while it waits
    // Sent again at once, not counted as a retry, when its bytes show the adapter echoing.
    bool askAgainOnEcho = false;
    int tag = 0;               // the caller's own
};

// What became of a request: told once, when it is known.
struct Outcome {
    enum Kind {
        Answered,     // a reply came and was believed
        Rejected,     // bytes came and were not believed (an exception among them)
        NoReply,      // nothing came in its time
        WriteFailed,  // the port refused the request's bytes
        GivenUp,      // given up before its reply came
    };
    Kind kind = NoReply;
    modbus::Verdict verdict;          // Answered, Rejected
    std::vector<std::uint8_t> reply;  // Answered, Rejected: the reply's bytes, its echo dropped
    bool late = false;                // the reply came after its time
    // NoReply: only the request's own bytes came back, taken as the adapter's echo: the board may
    // have carried out a write all the same, and it is not sent again.
    bool echoOnly = false;
    int attempts = 0;                 // how often it was sent
    Duration response{};              // from the last attempt's write to the reply's last byte
    GiveUp why = GiveUp::Stopped;     // GivenUp
    bool sent = false;                // GivenUp: it had gone out on the line

    bool believed() const { return kind == Answered; }
    // The board answered, believed or refusing: it is there and was heard.
    bool answered() const
    {
        return kind == Answered
            || (kind == Rejected && verdict.reason == modbus::Reason::Exception);
    }
};

// Received bytes as the master took them.
struct Received {
    enum Kind {
        Reply,     // judged as the reply to `request`
        LateReply, // a whole reply to `request`, given up before it came
        Trailing,  // bytes after a reply, before the line fell quiet
        Stray,     // bytes no request awaited
    };
    Kind kind = Reply;
    const Request *request = nullptr;  // Reply, LateReply
    const std::uint8_t *bytes = nullptr;
    std::size_t length = 0;
    std::size_t echo = 0;  // the adapter's echo at the front of them, dropped
    modbus::Verdict verdict;  // Reply, LateReply
    bool late = false;        // Reply: after its time
    Time at{};
};

// Told of what goes over the line as it happens, on the driver's thread, inside the call that
// made it happen. It must not call back into the master.
class Observer
{
public:
    virtual ~Observer() = default;
    virtual void requestSent(const Request &request, bool written, Time at) = 0;
    virtual void received(const Received &received) = 0;
    virtual void noReply(const Request &request, Time at) = 0;
    // The belief that the line echoes changed: found (`echoes`) or no longer (`echoes` false, the
    // replies coming without it).
    virtual void echoChanged(bool echoes, Time at) = 0;
};

class Master
{
public:
    enum class State {
        Idle,           // nothing on the line, nothing awaited
        Sending,        // a request is going out
        AwaitingReply,  // its reply is awaited
        KeepingGap,     // the line keeps its quiet before the next request
    };
    using Done = std::function<void(const Outcome &)>;

    // `strictness`: how its replies are held (the window: the board's form; the command line:
    // whole frames). `mostWaiting`: how many requests may wait their turn.
    Master(Port &port, modbus::Strictness strictness, int mostWaiting = 24);

    void setTiming(const LineTiming &timing) { m_timing = timing; }
    const LineTiming &timing() const { return m_timing; }
    void setObserver(Observer *observer) { m_observer = observer; }

    // Whether the line is declared to echo (the settings, an option), as the port now opened is;
    // what was found of the line before is forgotten.
    void declareEcho(bool echoes);
    bool echoes() const { return m_echoes; }

    // Hands a request to the line: it goes out at once when the line is free, else it waits its
    // turn. `done` is told what became of it, once. False, having done nothing, when as many
    // requests wait as may.
    [[nodiscard]] bool submit(const Request &request, Done done, Time now);

    // Bytes that came from the line at `now`.
    void received(const std::uint8_t *bytes, std::size_t n, Time now);
    // The clock has moved on: a reply's time is up, the line has fallen quiet, a waiting request
    // may go out.
    void advance(Time now);
    // When advance() is next due; nothing when nothing waits on the clock.
    std::optional<Time> nextWake() const;

    // Drops the requests that wait (the one on the line is still awaited).
    void dropWaiting(GiveUp why);
    // Drops the requests that wait and the one whose reply is awaited; bytes held are forgotten,
    // and, the port closed, changed or lost, the last byte heard.
    void abandon(GiveUp why);

    State state(Time now) const;
    // A request is on the line, its reply awaited.
    bool awaiting() const { return m_current.has_value(); }
    const Request *current() const { return m_current ? &m_current->request : nullptr; }
    int waitingCount() const { return int(m_waiting.size()); }
    bool waitingAny(const std::function<bool(const Request &)> &which) const;
    // When the last byte was heard; the epoch when none has been.
    Time lastHeard() const { return m_lastHeard; }

private:
    struct Pending {
        Request request;
        Done done;
        int attempts = 0;  // counted against its retries
        int sends = 0;     // every time it went out
        Time since{};      // when it began to wait
    };
    struct Sent {
        Request request;
        Done done;
        int attempts = 0;
        int sends = 0;
        Time writtenAt{};
        Time dueAt{};
        bool pastDue = false;  // its time is up: the port holds nothing back any more
        Time loweredAt{};      // when the port was told so: quiet counts from then at the least
        bool echoFound = false;  // its bytes began with it: no reply, whatever follows
    };

    void pump(Time now);
    bool lineFree(Time now) const;
    void send(Pending pending, Time now);
    void judge(Time now, bool ended);
    void echoFound(Time now, bool ended);
    void settle(Outcome outcome, Time now);
    bool again(Time now);
    void putBack(int attempts, Time now);
    Duration replyTime(const Request &request) const;
    bool mayGo(const Pending &next, Time now) const;
    void noReply(Time now, bool echoOnly);
    void flushHeard(Time now);
    enum class LateReply {
        None,    // the bytes are not the late reply of the request given up
        Coming,  // they may be, once more have come
        Taken,   // they were, and have been taken out
    };
    LateReply takeLateReply(Time now, bool ended);
    void report(Received::Kind kind, const Request *request, std::size_t length,
                std::size_t echo, const modbus::Verdict &verdict, bool late, Time at);
    void noteEchoEvidence(bool echoSeen, Time now);
    std::size_t echoBytes() const;
    void holdBack(std::size_t bytes);
    Time quietFrom() const;

    Port &m_port;
    modbus::Strictness m_strictness;
    int m_mostWaiting;
    LineTiming m_timing;
    Observer *m_observer = nullptr;

    std::deque<Pending> m_waiting;
    std::optional<Sent> m_current;
    std::optional<Request> m_givenUp;  // the last request given up without a reply
    std::vector<std::uint8_t> m_heard;  // bytes heard and not yet taken
    Time m_lastHeard{};
    bool m_trailing = false;  // the bytes heard follow a reply already taken
    // The bytes heard have a verdict that is taken once the line falls quiet: bytes not believed
    // (so that all of them are shown), or a write's answer that two more bytes may lengthen.
    bool m_settleWhenQuiet = false;

    std::size_t m_heldBack = 1;  // the threshold the port was asked last

    bool m_echoes = false;
    int m_againstEcho = 0;  // reads in a row whose replies came without the echo believed in
};

} // namespace master
