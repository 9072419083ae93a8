/*
 * Turns one request into one Outcome over the blocking serial line. exchange submits the request
 * to the master, then loops: it reads what the line has, hands the bytes and the time to the
 * master, and stops once the master's callback has filled in a result. While that runs, the master
 * calls back into the Bus, as its port to write and as its observer to count and trace. exchange
 * works out the retries from those counts, and describe and garbled word or classify the Outcome
 * for the commands.
 */
#include "cli/bus.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "modbus/adapterecho.h"
#include "modbus/framer.h"
#include "modbus/hextext.h"

namespace cli {

namespace {

std::string attemptsText(int attempts)
{
    return attempts == 1 ? say("cli", "1 attempt") : say("cli", "%1 attempts").arg(attempts);
}

} // namespace

// The two kinds without a verdict are handled first: exchange leaves their reason at its default,
// NoReply, so the switch would report an unplugged adapter as a silent board.
std::string describe(const Outcome &o)
{
    if (o.kind == Outcome::LineFailed)
        return say("cli", "the port failed (adapter unplugged?)");
    if (o.kind == Outcome::Interrupted)
        return say("cli", "interrupted");
    const std::string tries = attemptsText(o.attempts);
    switch (o.reason) {
    case Reason::Believed:
        return say("cli", "good reply");
    case Reason::Exception:
        return say("cli", "the board refused: exception %1 (%2)")
            .arg(o.code)
            .arg(exceptionMeaning(o.code));
    case Reason::NoReply:
        if (o.echoOnly)
            return say("cli", "no reply but the request's own bytes, taken as the adapter's echo: "
                              "the board may have carried it out (%1)")
                .arg(tries);
        return say("cli", "no reply (%1)").arg(tries);
    case Reason::Echo:
        return say("cli", "the request came back as it was sent: the adapter echoes, give --echo "
                          "(%1)")
            .arg(tries);
    case Reason::Short:
        return say("cli", "incomplete reply (%1)").arg(tries);
    case Reason::BadCrc:
        return say("cli", "reply with a bad CRC (%1)").arg(tries);
    case Reason::OtherAddress:
        return say("cli", "reply from another address (%1) (%2)").arg(o.code).arg(tries);
    case Reason::OtherFunction:
    case Reason::BadCount:
    case Reason::NoRequest:  // the rest are not given to whole frames
    case Reason::NoData:
    case Reason::OtherRegister:
    case Reason::BadAddress:
    case Reason::OtherValue:
    case Reason::StandardAnswer:
        return say("cli", "malformed reply (%1)").arg(tries);
    }
    // Reached only by a reason outside the cases above. With no default in the switch, a compiler
    // can warn when a Reason is added without a text.
    return {};
}

// The test on kind keeps out a failed port or Ctrl-C, whose reason says nothing. A reply from
// another address is left out too, while an Echo verdict counts as garbled.
bool garbled(const Outcome &o)
{
    return o.kind == Outcome::Judged && o.reason != Reason::Believed
           && o.reason != Reason::Exception && o.reason != Reason::NoReply
           && o.reason != Reason::OtherAddress;
}

Bus::Bus(Line &line, int timeoutMs, bool trace)
    : m_line(line), m_timeoutMs(timeoutMs), m_trace(trace),
      m_master(*this, modbus::Strictness::WholeFrame, 1)
{
    // The observer is set here, not in the initialiser list, because the counters and
    // m_echoChanged that its callbacks use are declared after m_master and exist only once the
    // list is done.
    m_master.setObserver(this);
    lineSpeedChanged();
}

Bus::~Bus() = default;

void Bus::lineSpeedChanged()
{
    // The speed is read from the line anew, so this must be called after the line's own speed was
    // set, not before.
    master::LineTiming timing;
    timing.baud = m_line.baud();
    timing.replyTimeout = std::chrono::milliseconds(m_timeoutMs);
    m_master.setTiming(timing);
}

void Bus::setTimeout(int timeoutMs)
{
    // Kept in the member as well, so that a later change of speed passes the same timeout on
    // again.
    m_timeoutMs = timeoutMs;
    lineSpeedChanged();
}

void Bus::setEcho(bool echoes, std::function<std::string(bool)> changed)
{
    m_master.declareEcho(echoes);
    m_echoChanged = std::move(changed);
}

bool Bus::write(const std::uint8_t *bytes, std::size_t n)
{
    return m_line.write(bytes, n);
}

void Bus::expectBytes(std::size_t bytes)
{
    // The cap of 65536 keeps the conversion to int in range whatever count is passed.
    m_awaitedBytes = int(std::min<std::size_t>(bytes, 1u << 16));
}

void Bus::trace(const char *direction, const std::uint8_t *bytes, std::size_t n,
                const std::string &note) const
{
    if (!m_trace)
        return;
    std::string hex = modbus::receivedText(bytes, n);
    std::fprintf(stderr, "%s %s%s%s%s\n", cmdline::localTimeOfDay(cmdline::wallNs()).c_str(),
                 direction, hex.c_str(), note.empty() ? "" : "  ", note.c_str());
}

void Bus::requestSent(const master::Request &request, bool written, master::Time)
{
    // A write that failed is counted too. exchange compares this count before and after its run to
    // find the retries.
    ++m_counts.requests;
    trace(">", request.frame.data(), request.frame.size(), written ? std::string() : "port failed");
}

void Bus::received(const master::Received &r)
{
    // A reply that came and was not believed is a rejected one; the request's own bytes are the
    // adapter's echo, no reply.
    if (r.kind == master::Received::Reply) {
        if (r.verdict.reason == Reason::Echo)
            ++m_echoesHeard;
        else if (r.verdict.reason != Reason::Believed && r.verdict.reason != Reason::Exception)
            ++m_counts.rejected;
    }
    // The first r.echo bytes are the request coming back and get a trace line of their own; the
    // last line of this method shows the rest. With length 15 and echo 8, the two lines hold 8 and
    // 7 bytes.
    if (r.echo > 0)
        trace("<", r.bytes, r.echo, std::string(modbus::traceWord(Reason::Echo)));
    std::string note;
    switch (r.kind) {
    case master::Received::Reply:
        note = modbus::traceWord(r.verdict.reason);
        if (r.late)
            note += note.empty() ? "late" : ", late";
        break;
    case master::Received::LateReply: note = "late reply to an earlier request"; break;
    case master::Received::Trailing:
    case master::Received::Stray: note = "discarded"; break;
    }
    trace("<", r.bytes + r.echo, r.length - r.echo, note);
}

void Bus::noReply(const master::Request &, master::Time)
{
    trace("<", nullptr, 0, std::string(modbus::traceWord(Reason::NoReply)));
}

void Bus::echoChanged(bool echoes, master::Time)
{
    if (m_echoChanged)
        std::fprintf(stderr, "vr2750k: %s\n", m_echoChanged(echoes).c_str());
}

Outcome Bus::exchange(const modbus::Frame &request, Asked asked, int retries)
{
    master::Request r;
    r.frame = request;
    r.asked = asked;
    r.retries = retries;
    r.askAgainOnEcho = true;
    // The callback writes to this local variable by reference, so the loop must not be left while
    // the master still holds the request: both early exits abandon it first.
    std::optional<master::Outcome> result;
    m_lineFailed = false;
    // Starting points for the retry count below. Three sends of which one met an echo add 3 - 1 -
    // 1 = 1 retry; no send at all would give -1, which is raised to 0.
    const long sentBefore = m_counts.requests, echoesBefore = m_echoesHeard;
    (void)m_master.submit(r, [&result](const master::Outcome &o) { result = o; }, Clock::now());
    std::vector<std::uint8_t> bytes;
    while (!result) {
        if (interrupted()) {
            m_master.abandon(master::GiveUp::Interrupted);
            break;
        }
        const std::optional<master::Time> wake = m_master.nextWake();
        // When the master names no time to wake, the read still ends after a second, so that the
        // loop comes round to look for Ctrl-C.
        const Clock::time_point until = wake ? *wake : Clock::now() + std::chrono::seconds(1);
        // The bytes the master waits for cannot all be here before they have been on the line
        // that long: the loop sleeps until then rather than being woken by each as it comes.
        if (m_awaitedBytes > 1) {
            // For example, 50 awaited bytes at 1000 microseconds each make a sleep of 50 ms, cut
            // short if the master wants to wake sooner.
            const auto onTheLine = Clock::now() + std::chrono::microseconds(
                long(m_awaitedBytes * m_line.characterMicros()));
            std::this_thread::sleep_until(std::min(until, onTheLine));
        }
        // The whole vector is passed to the master below, so the bytes of an earlier round must be
        // gone.
        bytes.clear();
        const int n = m_line.readSome(bytes, until);
        if (n < 0) {
            trace("<", bytes.data(), bytes.size(), "port failed");
            m_lineFailed = true;
            m_master.abandon(master::GiveUp::PortLost);
            break;
        }
        if (n > 0)
            m_master.received(bytes.data(), bytes.size(), Clock::now());
        // Called even when nothing was read, since the passing of time alone can end a wait.
        m_master.advance(Clock::now());
    }
    // Each send after the first is a retry, but for the one that follows the echo found.
    m_counts.retries += std::max(0L, m_counts.requests - sentBefore - 1
                                         - (m_echoesHeard - echoesBefore));
    Outcome o;
    // A lost port is tested before GivenUp, because the request was abandoned in that case as well
    // and would otherwise be reported as Ctrl-C.
    if (m_lineFailed || (result && result->kind == master::Outcome::WriteFailed)) {
        o.kind = Outcome::LineFailed;
        return o;
    }
    if (!result || result->kind == master::Outcome::GivenUp) {
        o.kind = Outcome::Interrupted;
        return o;
    }
    o.attempts = result->attempts;
    o.late = result->late;
    o.echoOnly = result->echoOnly;
    if (result->kind == master::Outcome::NoReply) {
        o.reason = Reason::NoReply;
        return o;
    }
    o.reason = result->verdict.reason;
    // For other reasons the code stays 0, as describe prints it only for these two.
    if (o.reason == Reason::Exception || o.reason == Reason::OtherAddress)
        o.code = result->verdict.code;
    o.reply = result->reply;
    o.responseMs = std::chrono::duration<double, std::milli>(result->response).count();
    return o;
}

} // namespace cli
