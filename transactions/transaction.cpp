#include "transactions/transaction.h"

#include <algorithm>
#include <climits>

#include "modbus/hextext.h"
#include "serial/commcontrol.h"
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

} // namespace

Transaction::Transaction(serial::CommControl &comm, Panel &panel) : m_comm(comm), m_panel(panel) {}

// Discards a late reply to an earlier request and keeps receive events off while a request is built.
void Transaction::preparePort()
{
    tolerate(m_comm.setInBufferCount(0));
    m_comm.setInputLen(0);
    m_comm.setInputMode(serial::CommControl::comInputModeBinary);
    m_comm.setRThreshold(0);
}

void Transaction::record(ReplyKind kind, const modbus::Frame &request)
{
    m_replyKind = kind;
    m_request = request;
}

bool Transaction::guardedSend(ReplyKind kind, const modbus::Frame &request)
{
    if (!m_comm.PortOpen())
        return false;
    m_panel.showLamp(Lamp::ImgYellow);
    preparePort();
    m_comm.setRThreshold(modbus::readReplyLength(request[5]));
    record(kind, request);
    const bool written = m_comm.Output(bytesOf(request));
    tolerate(written);
    tellSent(request, written ? SendOutcome::Written : SendOutcome::WriteFailed);
    m_cmdText = latin1(modbus::requestText(request));
    m_panel.showRequest(m_cmdText);
    return true;
}

void Transaction::plainSend(ReplyKind kind, const modbus::Frame &request, int replyLength)
{
    m_panel.showEcho(QString(), QString());
    preparePort();
    record(kind, request);
    m_cmdText = latin1(modbus::requestText(request));
    m_comm.setRThreshold(replyLength);
    m_panel.showRequest(m_cmdText);
    if (m_comm.PortOpen()) {
        m_panel.showLamp(Lamp::imgConnected);
        const bool written = m_comm.Output(bytesOf(request));
        tolerate(written);
        tellSent(request, written ? SendOutcome::Written : SendOutcome::WriteFailed);
    } else {
        m_panel.showLamp(Lamp::imgNotConnected);
        tellSent(request, SendOutcome::PortClosed);
    }
}

void Transaction::tellSent(const modbus::Frame &request, SendOutcome outcome)
{
    if (m_observer)
        m_observer->requestSent(request, outcome);
}

void Transaction::resetRecvCount()
{
    m_recvCount = 1;
    m_panel.showReceiveCount(m_recvCount);
}

void Transaction::rewindRecvCount(qint64 polls)
{
    m_recvCount = int(std::max<qint64>(qint64(m_recvCount) - polls, 0));
    m_panel.showReceiveCount(m_recvCount);
}

void Transaction::dispatch(const QByteArray &received)
{
    m_recvCount = m_recvCount == INT_MAX ? INT_MIN : m_recvCount + 1;
    m_panel.showReceiveCount(m_recvCount);
    if (received.isEmpty()) {
        if (m_observer)
            m_observer->received(received, nullptr);
        return;
    }
    const DecodedReply reply = decodeReply(m_replyKind, received, m_request);
    show(reply);
    m_panel.showLamp(Lamp::imgConnected);
    if (m_observer)
        m_observer->received(received, &reply);
}

void Transaction::show(const DecodedReply &reply)
{
    m_panel.showEcho(reply.echo, rejectionReason(reply));
    if (!reply.believed())
        return;
    switch (reply.kind) {
    case ReplyKind::Poll:
        m_panel.showValues(reply.values);
        break;
    case ReplyKind::ProbeLow:
    case ReplyKind::ProbeHigh:
        m_panel.showVoltage(reply.kind == ReplyKind::ProbeLow ? ProbePoint::Low : ProbePoint::High,
                            reply.voltage);
        break;
    case ReplyKind::AddressChange:
    case ReplyKind::AddressOrWrite:
        m_panel.showAddress(reply.address);
        break;
    case ReplyKind::None:
        break;
    }
}

} // namespace transactions
