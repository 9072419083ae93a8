#include "transactions/transaction.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QCoreApplication>

#include "modbus/adapterecho.h"
#include "modbus/hextext.h"
#include "serial/commcontrol.h"
#include "serial/diagnostics.h"
#include "serial/portnames.h"
#include "serial/settingsfile.h"
#include "transactions/traffic.h"

namespace transactions {

namespace {

QByteArray bytesOf(const modbus::Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), int(frame.size()));
}

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The whole reply the board sends to a request, for the time it is due: a read reply of the
// registers asked, or the answer to a write (the standard echo, the longest form a board gives).
int replyBytes(ReplyKind kind, const modbus::Frame &request)
{
    constexpr int kWriteAnswer = 8;
    if (kind == ReplyKind::Poll || request[1] == modbus::kReadHoldingRegisters)
        return modbus::readReplyLength(request[5]);
    return kWriteAnswer;
}

} // namespace

Transaction::Transaction(serial::CommControl &comm, Panel &panel, Now now)
    : m_comm(comm)
    , m_panel(panel)
    , m_now(now ? std::move(now) : Now(&Clock::now))
    , m_byHand(bool(now))
{
    m_lineTimer.setSingleShot(true);
    m_lineTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_lineTimer, &QTimer::timeout, &m_lineTimer, [this] { lineTimeUp(); });
}

// Discards a late reply to an earlier request and keeps receive events off while a request is built.
void Transaction::prepareLine()
{
    (void)m_comm.discardInput();  // nothing to discard is as good
    m_comm.expectReply(0);
}

void Transaction::record(ReplyKind kind, const modbus::Frame &request)
{
    m_replyKind = kind;
    m_request = request;
}

Submitted Transaction::guardedSend(ReplyKind kind, const modbus::Frame &request, Done done)
{
    return submit({kind, request, modbus::readReplyLength(request[5]), true, std::move(done)});
}

Submitted Transaction::plainSend(ReplyKind kind, const modbus::Frame &request,
                                 int expectedBytes, Done done)
{
    return submit({kind, request, expectedBytes, false, std::move(done)});
}

// Tells the sender what became of its request, with the phrase the tooltips give for it.
void Transaction::tell(const Done &done, RequestOutcome outcome) const
{
    if (!done)
        return;
    outcome.phrase = unconfirmedPhrase(outcome, serial::portName(m_comm.portNumber()));
    done(outcome);
}

Submitted Transaction::submit(Request request)
{
    giveUpIfDue();
    sendWaiting();
    if (!m_comm.isOpen()) {
        // Nothing waits while the port is closed: the plain send shows the request at once.
        if (request.guarded)
            return Submitted::PortClosed;
        sendNow(std::move(request));
        return Submitted::Sent;
    }
    if (!m_waiting.empty() || replyHolds(request.kind, false) || inFrameGap()) {
        // A poll waiting for the frame gap alone is replaced by the next, as it would have been
        // on the line.
        if (request.kind == ReplyKind::Poll && !m_waiting.empty() && m_waiting.back().replaces) {
            request.replaces = true;
            m_waiting.back() = std::move(request);
            return Submitted::Waiting;
        }
        if (int(m_waiting.size()) >= kMostWaiting)
            return Submitted::Full;
        request.replaces = m_waiting.empty() && !replyHolds(request.kind, false);
        m_waiting.push_back(std::move(request));
        armLineTimer();
        return Submitted::Waiting;
    }
    sendNow(std::move(request));
    return Submitted::Sent;
}

// Whether the reply due holds back a request of `kind`. A poll may replace a poll, unless it has
// waited its turn behind others: then it waits for the poll's reply too, so that requests pressed
// one after the other each get their answer.
bool Transaction::replyHolds(ReplyKind kind, bool waitedItsTurn) const
{
    return m_awaited
        && (m_awaited->kind != ReplyKind::Poll || kind != ReplyKind::Poll || waitedItsTurn);
}

// Whether the line has not yet been silent for the frame gap since the last byte heard.
bool Transaction::inFrameGap() const
{
    const Clock::time_point heard = m_comm.lastReceived();
    return heard != Clock::time_point{} && m_now() < heard + m_timing.frameGap();
}

void Transaction::sendNow(Request request)
{
    if (request.guarded)
        writeGuarded(request);
    else
        writePlain(request);
}

void Transaction::writeGuarded(const Request &request)
{
    m_panel.showLamp(Lamp::ImgYellow);
    prepareLine();
    m_comm.expectReply(request.expectedBytes + modbus::echoBytes(lineEchoes()));
    record(request.kind, request.frame);
    const bool written = m_comm.write(bytesOf(request.frame));
    tellSent(request.frame, written ? SendOutcome::Written : SendOutcome::WriteFailed);
    m_panel.showRequest(latin1(modbus::requestText(request.frame)));
    if (written)
        awaitReply(request);
    else
        tell(request.done, {RequestOutcome::WriteFailed});
}

void Transaction::writePlain(const Request &request)
{
    m_panel.showEcho(QString(), QString());
    prepareLine();
    record(request.kind, request.frame);
    m_comm.expectReply(request.expectedBytes + modbus::echoBytes(lineEchoes()));
    m_panel.showRequest(latin1(modbus::requestText(request.frame)));
    if (!m_comm.isOpen()) {
        m_panel.showLamp(Lamp::imgNotConnected);
        tellSent(request.frame, SendOutcome::PortClosed);
        tell(request.done, {RequestOutcome::PortClosed});
        return;
    }
    m_panel.showLamp(Lamp::imgConnected);
    const bool written = m_comm.write(bytesOf(request.frame));
    tellSent(request.frame, written ? SendOutcome::Written : SendOutcome::WriteFailed);
    if (written)
        awaitReply(request);
    else
        tell(request.done, {RequestOutcome::WriteFailed});
}

// Its reply is due from now, the request written.
void Transaction::awaitReply(const Request &request)
{
    modbus::LineTiming timing = m_timing;
    timing.echoes = lineEchoes();
    const auto due = timing.replyDue(int(request.frame.size()),
                                     replyBytes(request.kind, request.frame));
    m_awaited = Awaited{request.kind, request.frame, m_now() + due, request.done};
    armLineTimer();
}

void Transaction::tellSent(const modbus::Frame &request, SendOutcome outcome)
{
    if (m_observer)
        m_observer->requestSent(request, outcome);
}

// A reply whose time is up will not be waited for any longer. The lamp stays as the send left it.
void Transaction::giveUpIfDue()
{
    if (!m_awaited || m_now() < m_awaited->due)
        return;
    const Awaited missed = *std::exchange(m_awaited, std::nullopt);
    if (m_observer)
        m_observer->noReply(missed.frame);
    tell(missed.done, {RequestOutcome::NoReply});
}

// The reply due has come, believed or not: `reply` is what its bytes were decoded into.
void Transaction::replyIn(const DecodedReply &reply)
{
    if (!m_awaited)
        return;
    const Awaited answered = *std::exchange(m_awaited, std::nullopt);
    RequestOutcome outcome{reply.believed() ? RequestOutcome::Answered : RequestOutcome::Rejected};
    outcome.reply = &reply;
    tell(answered.done, outcome);
}

// The requests that wait go out while the line is free for them: one, as a rule, since each then
// awaits its reply.
void Transaction::sendWaiting()
{
    while (!m_waiting.empty()) {
        if (!m_comm.isOpen()) {
            abandon(GiveUp::PortLost);
            return;
        }
        const Request &next = m_waiting.front();
        if (replyHolds(next.kind, !next.replaces) || inFrameGap())
            return;
        Request request = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_panel.showEcho(QString(), QString());
        sendNow(std::move(request));
    }
}

void Transaction::lineTimeUp()
{
    giveUpIfDue();
    sendWaiting();
    armLineTimer();
}

// Wakes the line when its next moment comes: the time of the reply due, or else the end of the
// frame gap for what waits.
void Transaction::armLineTimer()
{
    if (m_byHand)
        return;
    Clock::time_point next;
    if (m_awaited)
        next = m_awaited->due;
    else if (!m_waiting.empty())
        next = m_comm.lastReceived() + m_timing.frameGap();
    else {
        m_lineTimer.stop();
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - m_now());
    m_lineTimer.start(int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
}

bool Transaction::lineEchoes() const
{
    return m_echoDeclared || m_echoingPorts.count(m_comm.portNumber()) > 0;
}

// A read's bytes began with its request on a port not known to echo: from now on it does.
void Transaction::echoFound()
{
    m_echoingPorts.insert(m_comm.portNumber());
    serial::reportDiagnostic(
        QStringLiteral("vr2750k-tool: ")
        + QCoreApplication::translate(
              "Transaction",
              "串口 %1（%2）的适配器会回送发出的请求：此后先去掉回送，再判断回复。"
              "请在设置文件 %3 中写一行 echo=%1，或用选项 --echo %1 启动。")
              .arg(serial::portName(m_comm.portNumber()), m_comm.device(),
                   serial::settingsFilePath()));
}

bool Transaction::holdsPolls() const
{
    return !m_waiting.empty() || (m_awaited && m_awaited->kind != ReplyKind::Poll);
}

void Transaction::dropWaiting()
{
    if (m_waiting.empty())
        return;
    const std::deque<Request> dropped = std::exchange(m_waiting, {});
    armLineTimer();
    m_panel.showRequest(QString());
    for (const Request &request : dropped)
        tell(request.done, {RequestOutcome::GivenUp, nullptr, false, GiveUp::Stopped});
}

void Transaction::abandon(GiveUp why)
{
    const std::deque<Request> dropped = std::exchange(m_waiting, {});
    const std::optional<Awaited> awaited = std::exchange(m_awaited, std::nullopt);
    m_lineTimer.stop();
    if (dropped.empty() && !awaited)
        return;
    m_panel.showRequest(QString());
    if (awaited)
        tell(awaited->done, {RequestOutcome::GivenUp, nullptr, true, why});
    for (const Request &request : dropped)
        tell(request.done, {RequestOutcome::GivenUp, nullptr, false, why});
}

void Transaction::resetReceiveCount()
{
    m_receiveCount = 1;
    m_panel.showReceiveCount(m_receiveCount);
}

void Transaction::rewindReceiveCount(qint64 polls)
{
    m_receiveCount = int(std::max<qint64>(qint64(m_receiveCount) - polls, 0));
    m_panel.showReceiveCount(m_receiveCount);
}

void Transaction::dispatch(const QByteArray &received)
{
    m_receiveCount = m_receiveCount == INT_MAX ? INT_MIN : m_receiveCount + 1;
    m_panel.showReceiveCount(m_receiveCount);
    std::optional<DecodedReply> reply;
    if (!received.isEmpty()) {
        reply = decodeReply(m_replyKind, received, m_request, lineEchoes());
        if (reply->reason == modbus::Reason::Echo)
            echoFound();
        show(*reply);
        m_panel.showLamp(Lamp::imgConnected);
    }
    if (m_observer)
        m_observer->received(received, reply ? &*reply : nullptr);
    if (reply)  // an event without bytes answers nothing: the reply due may still come
        replyIn(*reply);
    sendWaiting();
    armLineTimer();
}

void Transaction::show(const DecodedReply &reply)
{
    m_panel.showEcho(reply.echo, rejectionReason(reply, serial::portName(m_comm.portNumber())));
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

} // namespace transactions
