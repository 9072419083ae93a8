#include "master/master.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "modbus/adapterecho.h"

namespace master {

namespace {

using modbus::Asked;
using modbus::Reason;
using modbus::Verdict;

// A verdict the bytes that come after it cannot change: a reply believed, or an exception.
bool isFinal(const Verdict &verdict)
{
    return (verdict.believed() && !verdict.mayGrow) || verdict.reason == Reason::Exception;
}

constexpr int kRequestBytes = int(std::tuple_size<modbus::Frame>::value);
// Reads in a row whose replies come without the echo that make the line count as not echoing.
constexpr int kEvidenceAgainstEcho = 2;
// The most bytes held while nobody awaits them (noise on the line): past this they are taken as
// stray without waiting for the line to fall quiet.
constexpr std::size_t kMostHeld = 512;

Outcome givenUp(GiveUp why, bool sent, int sends)
{
    Outcome outcome;
    outcome.kind = Outcome::GivenUp;
    outcome.why = why;
    outcome.sent = sent;
    outcome.attempts = sends;
    return outcome;
}

} // namespace

Master::Master(Port &port, modbus::Strictness strictness, int mostWaiting)
    : m_port(port), m_strictness(strictness), m_mostWaiting(mostWaiting)
{
}

void Master::declareEcho(bool echoes)
{
    m_echoes = echoes;
    m_againstEcho = 0;
}

std::size_t Master::echoBytes() const
{
    return std::size_t(modbus::echoBytes(m_echoes));
}

bool Master::submit(const Request &request, Done done, Time now)
{
    advance(now);
    if (request.replaceable && !m_waiting.empty() && m_waiting.back().request.replaceable) {
        Pending replaced =
            std::exchange(m_waiting.back(), Pending{request, std::move(done), 0, 0, now});
        if (replaced.done)
            replaced.done(givenUp(GiveUp::Replaced, false, replaced.sends));
        return true;
    }
    if (int(m_waiting.size()) >= m_mostWaiting)
        return false;
    m_waiting.push_back({request, std::move(done), 0, 0, now});
    pump(now);
    return true;
}

// Whether a request may go out now: none awaited, nothing heard left to take, and the line quiet
// for the frame gap.
bool Master::lineFree(Time now) const
{
    return !m_current && m_heard.empty() && now >= m_lastHeard + m_timing.frameGap();
}

// The time a request's reply is given from its write.
Duration Master::replyTime(const Request &request) const
{
    const int replyBytes = int(modbus::expectedReplyLength(request.asked, request.frame));
    return m_timing.replyDue(kRequestBytes, replyBytes, int(echoBytes()));
}

// Whether the request first in line may go out now: on a free line, or on one that has not
// fallen quiet while it waited its reply's time.
bool Master::mayGo(const Pending &next, Time now) const
{
    return !m_current && (lineFree(now) || now >= next.since + replyTime(next.request));
}

void Master::pump(Time now)
{
    while (!m_waiting.empty() && mayGo(m_waiting.front(), now)) {
        if (!m_heard.empty())
            flushHeard(now);  // the noise so far, taken as stray
        Pending next = std::move(m_waiting.front());
        m_waiting.pop_front();
        send(std::move(next), now);
    }
}

void Master::send(Pending pending, Time now)
{
    m_heard.clear();
    m_trailing = false;
    m_settleWhenQuiet = false;
    const modbus::Frame &frame = pending.request.frame;
    const bool written = m_port.write(frame.data(), frame.size());
    if (m_observer)
        m_observer->requestSent(pending.request, written, now);
    const int replyBytes =
        int(modbus::expectedReplyLength(pending.request.asked, pending.request.frame));
    const Time due = now + replyTime(pending.request);
    m_current = Sent{std::move(pending.request), std::move(pending.done), pending.attempts + 1,
                     pending.sends + 1, now, due};
    if (!written) {
        Outcome outcome;
        outcome.kind = Outcome::WriteFailed;
        settle(std::move(outcome), now);
        return;
    }
    // The shortest whole reply first (an exception's five bytes), then what the frame says is
    // still missing: two wake-ups for a reply, however long.
    holdBack(echoBytes() + std::min<std::size_t>(std::size_t(replyBytes), modbus::kExceptionLength));
}

void Master::received(const std::uint8_t *bytes, std::size_t n, Time now)
{
    if (n == 0)
        return;
    // Bytes after the line fell quiet follow no reply: the trailing bytes have ended.
    if (!m_current && m_heard.empty() && now >= m_lastHeard + m_timing.frameGap())
        m_trailing = false;
    m_lastHeard = now;
    m_heard.insert(m_heard.end(), bytes, bytes + n);
    if (m_current)
        judge(now, false);
    else if (m_heard.size() >= kMostHeld)
        flushHeard(now);
    pump(now);
}

void Master::advance(Time now)
{
    if (m_current) {
        const Time due = m_current->dueAt;
        if (now >= due && !m_current->pastDue) {
            holdBack(1);  // whatever the port holds back comes now
            m_current->pastDue = true;
            m_current->loweredAt = now;
        }
        if (m_heard.empty()) {
            if (now >= quietFrom() + m_timing.guard() && now >= due + m_timing.guard())
                noReply(now, false);
        } else {
            const auto quiet = now - quietFrom();
            // Bytes not believed are taken once the line is quiet, and on a line that does not
            // fall quiet (noise) once the reply's time and the guard are over.
            const bool cut = now >= due + m_timing.guard();
            if ((m_settleWhenQuiet && (quiet >= m_timing.frameGap() || cut))
                || (m_current->echoFound && cut) || (now >= due && quiet >= m_timing.guard()))
                judge(now, true);
        }
    }
    if (!m_current && !m_heard.empty() && now >= m_lastHeard + m_timing.frameGap())
        flushHeard(now);
    pump(now);
}

std::optional<Time> Master::nextWake() const
{
    if (m_current) {
        if (m_settleWhenQuiet)
            return std::min(quietFrom() + m_timing.frameGap(),
                            m_current->dueAt + m_timing.guard());
        // At its time the port is told to hold nothing back; the guard's quiet follows.
        if (!m_current->pastDue)
            return m_current->dueAt;
        if (m_current->echoFound)
            return m_current->dueAt + m_timing.guard();
        return std::max(m_current->dueAt, quietFrom()) + m_timing.guard();
    }
    if (!m_waiting.empty()) {
        const Pending &next = m_waiting.front();
        return std::min(m_lastHeard + m_timing.frameGap(), next.since + replyTime(next.request));
    }
    if (!m_heard.empty())
        return m_lastHeard + m_timing.frameGap();
    return std::nullopt;
}

// The bytes heard since the request went out, judged as its reply. A verdict that more bytes
// cannot change settles it at once; bytes not believed are taken once the line falls quiet, so
// that all of them are shown; before the bytes have `ended`, a frame not whole yet waits for the
// rest.
void Master::judge(Time now, bool ended)
{
    m_settleWhenQuiet = false;
    const Request &request = m_current->request;
    if (m_current->echoFound)
        return echoFound(now, ended);
    const modbus::EchoSplit split =
        modbus::splitEcho(request.asked, request.frame, m_echoes, m_heard.data(), m_heard.size());
    if (split.needsMore()) {
        if (!ended) {
            holdBack(modbus::kEchoLength - m_heard.size() + modbus::kExceptionLength);
            return;
        }
        noReply(now, false);  // the echo cut short, and nothing after it
        return;
    }
    if (split.kind == modbus::EchoSplit::Unexpected) {
        // A read's bytes that begin with the request itself: the adapter echoes.
        m_current->echoFound = true;
        noteEchoEvidence(true, now);
        return echoFound(now, ended);
    }

    const std::size_t echo = split.echo;
    const std::uint8_t *reply = m_heard.data() + echo;
    const std::size_t length = m_heard.size() - echo;
    if (ended && length == 0) {
        // Only the echo came: on a write, that may as well have been the board's answer.
        noReply(now, !modbus::isRead(request.asked));
        return;
    }
    const Verdict verdict =
        modbus::judgeReply(request.asked, request.frame, m_strictness, reply, length, ended);
    if (verdict.needsMore()) {
        // Until a reply has begun it may still be an exception's five bytes.
        holdBack(length < modbus::kExceptionLength
                     ? std::min(verdict.more, modbus::kExceptionLength - length)
                     : verdict.more);
        return;
    }
    if (!verdict.answered() && m_givenUp) {
        const LateReply late = takeLateReply(now, ended);
        if (late == LateReply::Taken && !m_heard.empty())
            judge(now, ended);  // what follows it is the reply awaited, or part of it
        if (late != LateReply::None)
            return;
    }
    if (!ended && !isFinal(verdict)) {
        m_settleWhenQuiet = true;
        holdBack(1);  // every byte, to see the line fall quiet
        return;
    }
    if (modbus::isRead(request.asked) && verdict.believed())
        noteEchoEvidence(split.kind == modbus::EchoSplit::Dropped, now);

    const bool late = m_lastHeard > m_current->dueAt;  // its bytes came after its time
    // A reply taken is its frame, what follows it trailing; bytes not believed are all shown.
    const std::size_t taken = isFinal(verdict) ? std::min(verdict.length, length) : length;
    report(Received::Reply, &request, taken, echo, verdict, late, now);
    Outcome outcome;
    outcome.kind = verdict.believed() ? Outcome::Answered : Outcome::Rejected;
    outcome.verdict = verdict;
    outcome.reply.assign(reply, reply + std::ptrdiff_t(taken));
    outcome.late = late;
    outcome.response = std::chrono::duration_cast<Duration>(m_lastHeard - m_current->writtenAt);
    // What follows the reply until the line falls quiet is its trailing bytes.
    m_heard.erase(m_heard.begin(), m_heard.begin() + std::ptrdiff_t(echo + taken));
    m_trailing = true;
    if (!outcome.answered() && again(now))
        return;
    settle(std::move(outcome), now);
}

// The request's bytes came back, unexpected: no reply is taken from them. The board's reply may
// follow the echo, with pauses of its own, so what is heard until the reply's time and the guard
// are over is all shown as the echo; then the request is asked again when it asks for that, on a
// line that no reply to its first sending can still reach.
void Master::echoFound(Time now, bool ended)
{
    if (!ended) {
        holdBack(1);
        return;
    }
    const Request &request = m_current->request;
    const Verdict echo{Reason::Echo, 0, false, m_heard.size(), 0};
    report(Received::Reply, &request, m_heard.size(), 0, echo, m_lastHeard > m_current->dueAt, now);
    m_heard.clear();
    if (request.askAgainOnEcho) {
        putBack(m_current->attempts - 1, now);  // not counted as a retry
        return;
    }
    Outcome outcome;
    outcome.kind = Outcome::Rejected;
    outcome.verdict = echo;
    settle(std::move(outcome), now);
}

// A reply whole and valid for the request given up before the one awaited now, at the front of
// the bytes heard, is that request's late reply: reported and taken out.
Master::LateReply Master::takeLateReply(Time now, bool ended)
{
    const Request &earlier = *m_givenUp;
    const bool itsFunction = m_heard.size() >= 2 && (m_heard[1] & 0x7Fu) == earlier.frame[1]
        && (earlier.asked == Asked::AddressRead || m_heard[0] == earlier.frame[0]);
    // Its echo, come late, is no answer of it.
    const bool itsEcho = m_echoes
        && modbus::splitEcho(earlier.asked, earlier.frame, true, m_heard.data(), m_heard.size())
               .kind != modbus::EchoSplit::None;
    if (!itsFunction || itsEcho)
        return LateReply::None;
    const Verdict verdict = modbus::judgeReply(earlier.asked, earlier.frame, m_strictness,
                                               m_heard.data(), m_heard.size(), ended);
    if (verdict.needsMore()) {
        holdBack(verdict.more);
        return LateReply::Coming;
    }
    if (!verdict.answered())
        return LateReply::None;
    report(Received::LateReply, &earlier, verdict.length, 0, verdict, true, now);
    m_heard.erase(m_heard.begin(),
                  m_heard.begin() + std::ptrdiff_t(std::min(verdict.length, m_heard.size())));
    m_givenUp.reset();
    return LateReply::Taken;
}

// Nothing came in the request's time, or only its echo.
void Master::noReply(Time now, bool echoOnly)
{
    if (m_observer)
        m_observer->noReply(m_current->request, now);
    m_heard.clear();
    if (!echoOnly && again(now))
        return;
    Outcome outcome;
    outcome.kind = Outcome::NoReply;
    outcome.echoOnly = echoOnly;
    settle(std::move(outcome), now);
}

// The request on the line goes out again, first of those waiting, while it has retries left;
// true when it will.
bool Master::again(Time now)
{
    if (m_current->attempts > m_current->request.retries)
        return false;
    putBack(m_current->attempts, now);
    return true;
}

// The request on the line is no longer awaited and goes out again, first of those waiting, with
// `attempts` counted against its retries.
void Master::putBack(int attempts, Time now)
{
    holdBack(1);
    Sent sent = std::move(*m_current);
    m_current.reset();
    m_waiting.push_front({std::move(sent.request), std::move(sent.done), attempts, sent.sends, now});
}

void Master::settle(Outcome outcome, Time now)
{
    (void)now;
    Sent settled = std::move(*m_current);
    m_current.reset();
    m_settleWhenQuiet = false;
    holdBack(1);  // every byte, to keep the gap
    outcome.attempts = settled.sends;
    if (outcome.kind == Outcome::NoReply)
        m_givenUp = settled.request;
    else if (outcome.believed())
        m_givenUp.reset();
    if (settled.done)
        settled.done(outcome);
}

// Bytes heard while no reply was awaited, the line quiet after them (or too many of them): the
// trailing bytes of a reply, a late reply of the request given up before, or stray.
void Master::flushHeard(Time now)
{
    const Verdict stray{Reason::NoRequest, 0, false, m_heard.size(), 0};
    if (m_trailing) {
        report(Received::Trailing, nullptr, m_heard.size(), 0, {}, false, now);
    } else if (m_givenUp) {
        // On an echoing line the request's own bytes, come late, are its echo and no answer.
        const Request &earlier = *m_givenUp;
        const modbus::EchoSplit split = modbus::splitEcho(earlier.asked, earlier.frame, m_echoes,
                                                          m_heard.data(), m_heard.size());
        const std::size_t echo = split.kind == modbus::EchoSplit::Dropped ? split.echo : 0;
        const Verdict verdict =
            modbus::judgeReply(earlier.asked, earlier.frame, m_strictness, m_heard.data() + echo,
                               m_heard.size() - echo, true);
        if (m_heard.size() > echo && verdict.answered()) {
            report(Received::LateReply, &earlier, m_heard.size() - echo, echo, verdict, true, now);
            m_givenUp.reset();
        } else if (echo > 0 && m_heard.size() == echo) {
            report(Received::Stray, nullptr, 0, echo, {Reason::Echo, 0, false, 0, 0}, false, now);
        } else {
            report(Received::Stray, nullptr, m_heard.size(), 0, stray, false, now);
        }
    } else {
        report(Received::Stray, nullptr, m_heard.size(), 0, stray, false, now);
    }
    m_heard.clear();
    m_trailing = false;
}

void Master::report(Received::Kind kind, const Request *request, std::size_t length,
                    std::size_t echo, const Verdict &verdict, bool late, Time at)
{
    if (!m_observer)
        return;
    Received received;
    received.kind = kind;
    received.request = request;
    received.bytes = m_heard.data();
    received.length = std::min(m_heard.size(), echo + length);
    received.echo = echo;
    received.verdict = verdict;
    received.late = late;
    received.at = at;
    m_observer->received(received);
}

// A read's bytes showed whether the adapter echoes: it does at once when its request came back;
// it does not once that many reads in a row had replies without it.
void Master::noteEchoEvidence(bool echoSeen, Time now)
{
    if (echoSeen) {
        m_againstEcho = 0;
        if (m_echoes)
            return;
        m_echoes = true;
    } else {
        if (!m_echoes || ++m_againstEcho < kEvidenceAgainstEcho)
            return;
        m_echoes = false;
        m_againstEcho = 0;
    }
    if (m_observer)
        m_observer->echoChanged(m_echoes, now);
}

void Master::dropWaiting(GiveUp why)
{
    std::deque<Pending> dropped = std::exchange(m_waiting, {});
    for (Pending &pending : dropped) {
        if (pending.done)
            pending.done(givenUp(why, pending.sends > 0, pending.sends));
    }
}

void Master::abandon(GiveUp why)
{
    std::optional<Sent> current = std::exchange(m_current, std::nullopt);
    holdBack(1);
    m_heard.clear();
    // The port closed or opened anew is a line of its own: what was heard on the old one holds
    // nothing up.
    if (why != GiveUp::Stopped && why != GiveUp::Replaced)
        m_lastHeard = {};
    m_trailing = false;
    m_settleWhenQuiet = false;
    if (current && current->done)
        current->done(givenUp(why, true, current->sends));
    dropWaiting(why);
}

// Since when the line has been quiet as far as the master can tell: its last byte, or, past a
// reply's time, the moment the port was told to hold nothing back, whichever is later.
Time Master::quietFrom() const
{
    return m_current && m_current->pastDue ? std::max(m_lastHeard, m_current->loweredAt)
                                           : m_lastHeard;
}

// Asks the port to hold back fewer than `bytes`, when that changes; past a reply's time, and
// while no count of bytes is awaited, every byte comes as it comes.
void Master::holdBack(std::size_t bytes)
{
    if (m_current && m_current->pastDue)
        bytes = 1;
    bytes = std::max<std::size_t>(bytes, 1);
    if (bytes == m_heldBack)
        return;
    m_heldBack = bytes;
    m_port.expectBytes(bytes);
}

Master::State Master::state(Time now) const
{
    if (m_current)
        return now < m_current->writtenAt + m_timing.bytes(kRequestBytes) ? State::Sending
                                                                           : State::AwaitingReply;
    if (!lineFree(now))
        return State::KeepingGap;
    return State::Idle;
}

bool Master::waitingAny(const std::function<bool(const Request &)> &which) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&which](const Pending &pending) { return which(pending.request); });
}

} // namespace master
