/*
 * Hands the window's requests to the master and turns the master's callbacks into what the panel
 * shows and the traffic observer hears. Both sends meet in submit(), and the master writes through
 * Line. Bytes go in by bytesReceived() and come back decoded through received(), which keeps the
 * result in m_lastReply, where the request's outcome points. Submitting, receiving and waking can
 * each move the master's next deadline, so each ends by rearming the one timer. All of it runs by
 * direct calls, so a callback runs before the call that caused it returns.
 */
#include "transactions/transaction.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QCoreApplication>

#include "modbus/hextext.h"
#include "serial/commcontrol.h"
#include "serial/diagnostics.h"
#include "serial/portnames.h"
#include "transactions/traffic.h"

namespace transactions {

namespace {

// Makes a deep copy, so the result stays valid once the caller's buffer is gone.
QByteArray bytesOf(const std::uint8_t *bytes, std::size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(n));
}

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The guarded send's requests: polls and probe reads.
bool isGuarded(ReplyKind kind)
{
    return kind == ReplyKind::Poll || kind == ReplyKind::ProbeLow || kind == ReplyKind::ProbeHigh;
}

Taken takenAs(master::Received::Kind kind)
{
    switch (kind) {
    case master::Received::Reply: return Taken::Reply;
    case master::Received::LateReply: return Taken::LateReply;
    case master::Received::Trailing: return Taken::Trailing;
    case master::Received::Stray: return Taken::Stray;
    }
    // Reached only by a value outside the enumerators above; it then counts as bytes that answer
    // nothing.
    return Taken::Stray;
}

} // namespace

// The serial control as the master's port: its writes, and its receive threshold.
class Transaction::Line final : public master::Port
{
public:
    explicit Line(serial::CommControl &comm) : m_comm(comm) {}

    bool write(const std::uint8_t *bytes, std::size_t n) override
    {
        return m_comm.write(bytesOf(bytes, n));
    }
    // Capped before the cast, since a count above INT_MAX would not fit the int that holdBack() is
    // given.
    void expectBytes(std::size_t bytes) override { m_comm.holdBack(int(std::min<std::size_t>(bytes, INT_MAX))); }

private:
    serial::CommControl &m_comm;
};

// m_line is declared before m_master in the class, so it exists when the master is given a
// reference to it and outlives it on destruction. `now` is copied, not moved, into m_now, because
// m_byHand still tests it afterwards.
Transaction::Transaction(serial::CommControl &comm, Panel &panel, QString settingsFilePath,
                         Now now)
    : m_comm(comm)
    , m_panel(panel)
    , m_now(now ? now : Now(&Clock::now))
    , m_byHand(bool(now))
    , m_line(std::make_unique<Line>(comm))
    , m_master(*m_line, modbus::Strictness::BoardForm, kMostWaiting)
    , m_settingsFilePath(std::move(settingsFilePath))
{
    m_master.setObserver(this);
    m_lineTimer.setSingleShot(true);
    // Qt's default coarse timer may be some percent off, too loose for gaps of a few milliseconds.
    m_lineTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_lineTimer, &QTimer::timeout, &m_lineTimer, [this] { lineTimeUp(); });
}

// Defined here because unique_ptr needs the complete Line to delete it, and the header only
// declares that class.
Transaction::~Transaction() = default;

Submitted Transaction::guardedSend(ReplyKind kind, const modbus::Frame &request, Done done)
{
    if (!m_comm.isOpen())
        return Submitted::PortClosed;
    return submit(kind, request, std::move(done));
}

// On a closed port nothing waits: the request is shown at once, and not sent.
Submitted Transaction::plainSend(ReplyKind kind, const modbus::Frame &request, Done done)
{
    if (m_comm.isOpen())
        return submit(kind, request, std::move(done));
    m_replyKind = kind;
    m_panel.showReceived(QString(), QString());
    m_panel.showRequest(latin1(modbus::requestText(request)));
    m_panel.showLamp(Lamp::imgNotConnected);
    tellSent(request, SendOutcome::PortClosed);
    // `done` runs before plainSend() returns, so the caller must be ready for it by then. The Sent
    // returned below doesn't mean written: only the outcome says that the port was closed.
    if (done) {
        RequestOutcome outcome;
        outcome.kind = RequestOutcome::PortClosed;
        outcome.phrase = unconfirmedPhrase(outcome);
        done(outcome);
    }
    return Submitted::Sent;
}

Submitted Transaction::submit(ReplyKind kind, const modbus::Frame &request, Done done)
{
    master::Request r;
    r.frame = request;
    r.asked = askedBy(kind);
    r.replaceable = kind == ReplyKind::Poll;
    // The kind travels through the master as a plain int; requestSent(), received() and
    // holdsPolls() cast it back.
    r.tag = int(kind);
    // The outcome points into m_lastReply, which the next receive event overwrites, so a `done`
    // that needs the reply later must copy it.
    const auto told = [this, done = std::move(done)](const master::Outcome &outcome) {
        if (done)
            done(outcomeOf(outcome, &m_lastReply));
    };
    const bool accepted = m_master.submit(r, told, m_now());
    armLineTimer();
    if (!accepted)
        return Submitted::Full;
    // Accepted but no longer in the queue means it has gone out. The match is by kind and frame,
    // so an equal request queued earlier also counts as waiting.
    const bool waits = m_master.waitingAny([&r](const master::Request &waiting) {
        return waiting.tag == r.tag && waiting.frame == r.frame;
    });
    return waits ? Submitted::Waiting : Submitted::Sent;
}

RequestOutcome Transaction::outcomeOf(const master::Outcome &outcome,
                                      const DecodedReply *reply) const
{
    RequestOutcome told;
    switch (outcome.kind) {
    case master::Outcome::Answered: told.kind = RequestOutcome::Answered; break;
    case master::Outcome::Rejected: told.kind = RequestOutcome::Rejected; break;
    case master::Outcome::NoReply: told.kind = RequestOutcome::NoReply; break;
    case master::Outcome::WriteFailed:
        // The port is looked at when the outcome is told: a write that failed because the port has
        // closed is reported as PortClosed.
        told.kind = m_comm.isOpen() ? RequestOutcome::WriteFailed : RequestOutcome::PortClosed;
        break;
    case master::Outcome::GivenUp: told.kind = RequestOutcome::GivenUp; break;
    }
    // For the other outcomes m_lastReply belongs to some earlier event, so no reply is attached.
    if (told.kind == RequestOutcome::Answered || told.kind == RequestOutcome::Rejected)
        told.reply = reply;
    told.sent = outcome.sent;
    told.why = outcome.why;
    told.echoOnly = outcome.echoOnly;
    told.late = outcome.late;
    // Comes last, since the phrase is built from the fields filled in above.
    told.phrase = unconfirmedPhrase(told, echoAdvice());
    return told;
}

void Transaction::bytesReceived(const QByteArray &bytes)
{
    m_master.received(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      std::size_t(bytes.size()), m_now());
    armLineTimer();
}

// What the port has brought is taken in before the clock is looked at: a reply that has come is
// never given up for a byte not read yet.
void Transaction::lineTimeUp()
{
    m_comm.readPending();
    m_master.advance(m_now());
    armLineTimer();
}

// Wakes the line when the master asked to be woken.
void Transaction::armLineTimer()
{
    if (m_byHand)
        return;
    const std::optional<master::Time> next = m_master.nextWake();
    if (!next) {
        m_lineTimer.stop();
        return;
    }
    // Rounded up so the timer doesn't fire before the deadline: with 1.2 ms left it waits 2 ms,
    // where 1 ms would wake the master too soon. A deadline already past gives a negative count,
    // raised to 0, which fires on the next turn of the event loop.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - m_now());
    m_lineTimer.start(int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
}

void Transaction::portOpened(bool echoDeclared)
{
    // Looked up by the control's current port number, so the control must already be on the new
    // port when this is called.
    m_master.declareEcho(echoDeclared || m_echoingPorts.count(m_comm.portNumber()) > 0);
}

bool Transaction::holdsPolls() const
{
    const master::Request *current = m_master.current();
    // A poll on the line with nothing waiting gives false; the same poll with one write queued
    // behind it gives true.
    return m_master.waitingCount() > 0 || (current && ReplyKind(current->tag) != ReplyKind::Poll);
}

void Transaction::dropWaiting()
{
    // With nothing waiting the send box still shows the request last sent, so it is left alone.
    if (m_master.waitingCount() == 0)
        return;
    m_master.dropWaiting(GiveUp::Stopped);
    armLineTimer();
    m_panel.showRequest(QString());
}

void Transaction::abandon(GiveUp why)
{
    // Read before abandon(), which empties what is being asked about.
    const bool any = m_master.awaiting() || m_master.waitingCount() > 0;
    m_master.abandon(why);
    m_lineTimer.stop();
    if (any)
        m_panel.showRequest(QString());
}

void Transaction::resetReceiveCount()
{
    m_receiveCount = 1;
    m_panel.showReceiveCount(m_receiveCount);
}

void Transaction::rewindReceiveCount(qint64 polls)
{
    // Worked out in 64 bits so the subtraction cannot overflow an int: 120 less 100 gives 20, 5
    // less 8 gives 0, and a count that has wrapped below zero also becomes 0.
    m_receiveCount = int(std::max<qint64>(qint64(m_receiveCount) - polls, 0));
    m_panel.showReceiveCount(m_receiveCount);
}

// A request goes out: the send box shows it, the receive box is cleared, and the lamp shows
// yellow while a read awaits its reply, green after a write.
void Transaction::requestSent(const master::Request &request, bool written, master::Time)
{
    const ReplyKind kind = ReplyKind(request.tag);
    m_replyKind = kind;
    m_panel.showReceived(QString(), QString());
    m_panel.showLamp(isGuarded(kind) ? Lamp::ImgYellow : Lamp::imgConnected);
    tellSent(request.frame, written ? SendOutcome::Written : SendOutcome::WriteFailed);
    m_panel.showRequest(latin1(modbus::requestText(request.frame)));
}

// A receive event: counted, shown and decoded by the kind of the request it answers. The
// trailing bytes of a reply are logged, not shown.
void Transaction::received(const master::Received &received)
{
    const QByteArray bytes = bytesOf(received.bytes, received.length);
    // Bytes that answer no request are decoded as None with an empty frame, so show() gives their
    // text but no values.
    const ReplyKind kind = received.request ? ReplyKind(received.request->tag) : ReplyKind::None;
    const modbus::Frame request = received.request ? received.request->frame : modbus::Frame{};
    // Only what follows the echo is decoded, while the observer gets everything: of 16 bytes with
    // an echo of 8, decoding starts at the ninth. The echo must not be longer than the bytes.
    DecodedReply reply =
        decodeReply(kind, QByteArrayView(bytes).sliced(qsizetype(received.echo)), request,
                    received.verdict);
    reply.taken = takenAs(received.kind);
    reply.late = received.late;
    reply.adapterEcho = int(received.echo);
    if (reply.taken != Taken::Trailing) {
        // Wrapped by hand, as overflow of a signed int is undefined: 2147483647 is followed by
        // -2147483648.
        m_receiveCount = m_receiveCount == INT_MAX ? INT_MIN : m_receiveCount + 1;
        m_panel.showReceiveCount(m_receiveCount);
        show(reply);
        m_panel.showLamp(Lamp::imgConnected);
    }
    if (m_observer)
        m_observer->received(bytes, &reply);
    // Moved only after the panel and the observer have used it; `reply` is spent from here on.
    m_lastReply = std::move(reply);
}

void Transaction::noReply(const master::Request &request, master::Time)
{
    // The panel is left as it is.
    if (m_observer)
        m_observer->noReply(request.frame);
}

EchoAdvice Transaction::echoAdvice() const
{
    return {serial::portName(m_comm.portNumber()), m_settingsFilePath};
}

// The master found the current port echoing, or, declared so, not echoing after all: standard
// error says it, once each time.
void Transaction::echoChanged(bool echoes, master::Time)
{
    if (echoes) {
        m_echoingPorts.insert(m_comm.portNumber());
        serial::reportDiagnostic(QStringLiteral("vr2750k-tool: ")
                                 + echoFoundText(echoAdvice(), m_comm.device()));
        return;
    }
    // Forgotten, so the next opening of this port goes by its declaration alone unless an echo is
    // found again.
    m_echoingPorts.erase(m_comm.portNumber());
    m_echoGone = echoGoneText(echoAdvice(), m_comm.device());
    serial::reportDiagnostic(QStringLiteral("vr2750k-tool: ") + m_echoGone);
}

void Transaction::show(const DecodedReply &reply)
{
    const QString rejection = rejectionReason(reply, echoAdvice());
    // The notice that the echo is gone is handed over and cleared only with a reply that has no
    // rejection text; a rejected one shows its own reason and leaves the notice for later.
    m_panel.showReceived(reply.hexText, rejection,
                         rejection.isEmpty() ? std::exchange(m_echoGone, QString()) : QString());
    // Values, voltage and address on the panel keep their last believed state when a reply is
    // rejected.
    if (!reply.believed())
        return;
    switch (reply.kind) {
    case ReplyKind::Poll:
        m_panel.showValues(reply.firstRow, reply.values);
        break;
    case ReplyKind::ProbeLow:
    case ReplyKind::ProbeHigh:
        m_panel.showVoltage(reply.kind == ReplyKind::ProbeLow ? ProbePoint::Low : ProbePoint::High,
                            reply.voltage);
        break;
    case ReplyKind::AddressChange:
    case ReplyKind::AddressRead:
    case ReplyKind::SettingWrite:
        m_panel.showAddress(reply.address);
        break;
    case ReplyKind::None:
        break;
    }
}

void Transaction::tellSent(const modbus::Frame &request, SendOutcome outcome)
{
    // Shared by requestSent() and the closed-port path of plainSend(), so the observer hears of
    // requests that were never written too.
    if (m_observer)
        m_observer->requestSent(request, outcome);
}

} // namespace transactions
