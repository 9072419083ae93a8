#include "cli/bus.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "modbus/adapterecho.h"
#include "modbus/hextext.h"

namespace cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

// How many bytes a reply that has begun as `bytes` still needs, once its header tells: a read
// reply announces its byte count in its third byte, a write's answer is at least the board's six
// bytes. 0 while that cannot be told yet (an exception reply is five bytes, for instance).
std::size_t bytesStillComing(Asked asked, const std::uint8_t *bytes, std::size_t n)
{
    constexpr std::size_t kBoardWriteAnswer = 6;
    if (n < 3 || (bytes[1] & 0x80))
        return 0;
    std::size_t whole = 0;
    if (asked == Asked::Read || asked == Asked::VoltageRead || asked == Asked::AddressRead)
        whole = 3 + std::size_t(bytes[2]) + 2;
    else if (asked == Asked::SettingWrite || asked == Asked::AddressChange)
        whole = kBoardWriteAnswer;
    return whole > n ? whole - n : 0;
}

std::string attemptsText(int attempts)
{
    return attempts == 1 ? say("cli", "1 attempt") : say("cli", "%1 attempts").arg(attempts);
}

} // namespace

bool interrupted()
{
    return g_interrupted != 0;
}

void installInterruptHandlers()
{
    struct sigaction action{};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait ends at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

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
        return say("cli", "malformed reply (%1)").arg(tries);
    }
    return {};
}

bool garbled(const Outcome &o)
{
    return o.kind == Outcome::Judged && o.reason != Reason::Believed
           && o.reason != Reason::Exception && o.reason != Reason::NoReply
           && o.reason != Reason::OtherAddress;
}

Clock::duration Bus::quietGap() const
{
    // 3.5 characters end a frame on the line; a terminal's own scheduling needs a few ms more.
    const auto gap = std::chrono::microseconds(long(3.5 * m_line.characterMicros()));
    return std::max<Clock::duration>(gap, std::chrono::milliseconds(5));
}

void Bus::trace(const char *direction, const std::uint8_t *bytes, std::size_t n,
                const std::string &note) const
{
    if (!m_trace)
        return;
    std::string hex = modbus::echoText(bytes, n);
    std::fprintf(stderr, "%s %s%s%s%s\n", cmdline::localTimeOfDay(cmdline::wallNs()).c_str(), direction, hex.c_str(),
                 note.empty() ? "" : "  ", note.c_str());
}

Outcome Bus::exchange(const modbus::Frame &request, Asked asked, int retries)
{
    Outcome o;
    int sent = 0;
    // Each attempt counted: a reply that came and was not believed is a rejected one.
    const auto counted = [this](const Outcome &a) {
        ++m_counts.requests;
        if (a.kind == Outcome::Judged && !a.answered() && !a.is(Reason::NoReply)
            && !a.is(Reason::Echo))
            ++m_counts.rejected;
    };
    for (int tries = 1; tries <= 1 + retries; ++tries) {
        o = attempt(request, asked);
        o.attempts = ++sent;
        counted(o);
        if (tries > 1)
            ++m_counts.retries;
        // The attempt that finds the adapter echoing is not counted: the request is asked again
        // at once, its echo now expected.
        if (o.is(Reason::Echo)) {
            o = attempt(request, asked);
            o.attempts = ++sent;
            counted(o);
        }
        if (o.answered() || o.kind != Outcome::Judged)
            break;
    }
    return o;
}

void Bus::waitQuiet(Clock::time_point deadline)
{
    std::vector<std::uint8_t> late;
    // Ends at the deadline even when bytes keep coming (noise on the line).
    while (Clock::now() < deadline && !interrupted()) {
        const auto until = std::min(deadline, Clock::now() + quietGap());
        const int n = m_line.readSome(late, until);
        if (n < 0 || (n == 0 && Clock::now() >= until))
            break;
    }
    if (!late.empty())
        trace("<", late.data(), late.size(), "discarded");
}

Outcome Bus::attempt(const modbus::Frame &request, Asked asked)
{
    Outcome o;
    m_line.discardInput();
    trace(">", request.data(), request.size());
    const auto start = Clock::now();
    if (!m_line.write(request.data(), request.size())) {
        o.kind = Outcome::LineFailed;
        return o;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::vector<std::uint8_t> bytes;
    modbus::Verdict v;
    modbus::EchoSplit echo;
    // The reply: the bytes after the adapter's echo.
    const auto reply = [&] { return bytes.data() + echo.echo; };
    const auto replyLength = [&] { return bytes.size() - echo.echo; };
    const auto traceEcho = [&] {
        if (echo.echo > 0)
            trace("<", bytes.data(), echo.echo, std::string(modbus::wordsFor(Reason::Echo).trace));
    };
    for (;;) {
        if (interrupted()) {
            o.kind = Outcome::Interrupted;
            return o;
        }
        const auto until = v.mayGrow ? std::min(deadline, Clock::now() + quietGap()) : deadline;
        const int n = m_line.readSome(bytes, until);
        if (n < 0) {
            trace("<", bytes.data(), bytes.size(), "port failed");
            o.kind = Outcome::LineFailed;
            return o;
        }
        const bool ended = n == 0 && Clock::now() >= until;
        echo = modbus::splitEcho(asked, request, m_echoes, bytes.data(), bytes.size());
        if (echo.kind == modbus::EchoSplit::Unexpected) {
            // The adapter echoes: these bytes are no reply, and from now on the echo is expected.
            m_echoes = true;
            if (const auto found = std::exchange(m_echoFound, {}))
                std::fprintf(stderr, "vr2750k: %s\n", found().c_str());
            o.reason = Reason::Echo;
            trace("<", bytes.data(), bytes.size(), std::string(modbus::wordsFor(o.reason).trace));
            waitQuiet(deadline);
            return o;
        }
        v = echo.needsMore()
            ? modbus::Verdict{}
            : modbus::judgeReply(asked, request, modbus::Strictness::WholeFrame, reply(),
                                 replyLength());
        if ((v.reason == Reason::Short || v.mayGrow) && !ended) {
            // The rest of a reply whose length is known is not waited for byte by byte: it is on
            // the line for so many characters, and then read at once.
            const std::size_t coming =
                v.reason == Reason::Short && !echo.needsMore()
                    ? bytesStillComing(asked, reply(), replyLength())
                    : 0;
            if (coming > 0) {
                const auto onTheLine = std::chrono::microseconds(
                    long(double(coming) * m_line.characterMicros()));
                std::this_thread::sleep_until(std::min(until, Clock::now() + onTheLine));
            }
            continue;
        }
        if (v.reason == Reason::Short) {  // the deadline has passed
            // The echo alone is no reply: nothing came from the board.
            o.reason = replyLength() == 0 || echo.needsMore() ? Reason::NoReply : Reason::Short;
            if (echo.needsMore())
                trace("<", bytes.data(), bytes.size(), std::string(modbus::wordsFor(o.reason).trace));
            else {
                traceEcho();
                trace("<", reply(), replyLength(), std::string(modbus::wordsFor(o.reason).trace));
            }
            return o;
        }
        break;  // a verdict; a 6-byte write reply followed by a quiet line is judged whole
    }
    o.responseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    o.reason = v.reason;
    if (v.reason == Reason::Exception || v.reason == Reason::OtherAddress)
        o.code = v.code;
    o.reply.assign(reply(), reply() + std::ptrdiff_t(std::min(v.length, replyLength())));
    traceEcho();
    trace("<", reply(), replyLength(), std::string(modbus::wordsFor(v.reason).trace));
    if (!o.answered())
        waitQuiet(deadline);
    else if (replyLength() > v.length)
        trace("<", reply() + v.length, replyLength() - v.length, "discarded");
    return o;
}

} // namespace cli
