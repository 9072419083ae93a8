#include "cli/bus.h"

#include <csignal>
#include <cstdio>

#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "modbus/hextext.h"

namespace cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

std::string attemptsText(int attempts)
{
    return attempts == 1 ? std::string(" (1 attempt)")
                         : " (" + std::to_string(attempts) + " attempts)";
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
    const std::string tries = attemptsText(o.attempts);
    switch (o.kind) {
    case Outcome::Good:
        return "good reply";
    case Outcome::Exception:
        return "the board refused: exception " + std::to_string(o.code) + " ("
               + exceptionMeaning(o.code) + ")";
    case Outcome::NoReply:
        return "no reply" + tries;
    case Outcome::Short:
        return "incomplete reply" + tries;
    case Outcome::BadCrc:
        return "reply with a bad CRC" + tries;
    case Outcome::OtherAddress:
        return "reply from another address (" + std::to_string(o.code) + ")" + tries;
    case Outcome::Malformed:
        return "malformed reply" + tries;
    case Outcome::LineFailed:
        return "the port failed (adapter unplugged?)";
    case Outcome::Interrupted:
        return "interrupted";
    }
    return {};
}

bool garbled(const Outcome &o)
{
    return o.kind == Outcome::Short || o.kind == Outcome::BadCrc || o.kind == Outcome::Malformed;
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

Outcome Bus::exchange(const modbus::Frame &request, const Expectation &expected, int retries)
{
    Outcome o;
    for (int tries = 1; tries <= 1 + retries; ++tries) {
        o = attempt(request, expected);
        o.attempts = tries;
        if (o.kind == Outcome::Good || o.kind == Outcome::Exception
            || o.kind == Outcome::LineFailed || o.kind == Outcome::Interrupted)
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

Outcome Bus::attempt(const modbus::Frame &request, const Expectation &expected)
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
    Verdict v;
    for (;;) {
        if (interrupted()) {
            o.kind = Outcome::Interrupted;
            return o;
        }
        const bool waitingForMore = v.kind == Verdict::MaybeComplete;
        const auto until = waitingForMore ? std::min(deadline, Clock::now() + quietGap()) : deadline;
        const int n = m_line.readSome(bytes, until);
        if (n < 0) {
            trace("<", bytes.data(), bytes.size(), "port failed");
            o.kind = Outcome::LineFailed;
            return o;
        }
        const bool ended = n == 0 && Clock::now() >= until;
        v = judge(expected, bytes.data(), bytes.size(), ended);
        if ((v.kind == Verdict::Incomplete || v.kind == Verdict::MaybeComplete) && !ended)
            continue;
        if (v.kind == Verdict::Incomplete) {  // the deadline has passed
            o.kind = bytes.empty() ? Outcome::NoReply : Outcome::Short;
            trace("<", bytes.data(), bytes.size(), bytes.empty() ? "no reply" : "incomplete");
            return o;
        }
        break;  // a verdict; a 6-byte write reply followed by a quiet line is judged whole
    }
    o.responseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    switch (v.kind) {
    case Verdict::Good:
        o.kind = Outcome::Good;
        break;
    case Verdict::Exception:
        o.kind = Outcome::Exception;
        o.code = v.code;
        break;
    case Verdict::BadCrc:
        o.kind = Outcome::BadCrc;
        break;
    case Verdict::OtherAddress:
        o.kind = Outcome::OtherAddress;
        o.code = v.code;
        break;
    default:
        o.kind = Outcome::Malformed;
        break;
    }
    static const char *const notes[] = {"", "", "", "exception", "bad CRC", "other address",
                                        "malformed"};
    o.reply.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(v.length, bytes.size())));
    trace("<", bytes.data(), bytes.size(), notes[v.kind]);
    if (o.kind != Outcome::Good && o.kind != Outcome::Exception)
        waitQuiet(deadline);
    else if (bytes.size() > v.length)
        trace("<", bytes.data() + v.length, bytes.size() - v.length, "discarded");
    return o;
}

} // namespace cli
