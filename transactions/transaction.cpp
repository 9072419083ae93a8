#include "transactions/transaction.h"

#include <climits>

#include "modbus/hextext.h"
#include "registers/registermap.h"
#include "serial/commcontrol.h"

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

void Transaction::record(transactions::ReplyKind kind, const modbus::Frame &request)
{
    m_replyKind = kind;
    m_crc = {request[6], request[7]};
    m_sentAddress = request[0];
    m_sentFunction = request[1];
}

bool Transaction::guardedSend(transactions::ReplyKind kind, const modbus::Frame &request)
{
    if (!m_comm.PortOpen())
        return false;
    m_panel.bringToFront(Lamp::ImgYellow);
    preparePort();
    m_replyLength = modbus::readReplyLength(request[5]);
    m_comm.setRThreshold(m_replyLength);
    record(kind, request);
    tolerate(m_comm.Output(bytesOf(request)));
    m_cmdText = latin1(modbus::requestText(request));
    m_panel.setText(Control::txtCommand, m_cmdText);
    return true;
}

void Transaction::plainSend(transactions::ReplyKind kind, const modbus::Frame &request, int replyLength,
                            int threshold)
{
    m_replyKind = kind;
    m_cmdText.clear();
    m_panel.setText(Control::txtState, QString());
    preparePort();
    record(kind, request);
    m_replyLength = replyLength;
    m_cmdText = latin1(modbus::requestText(request));
    m_comm.setRThreshold(threshold);
    m_panel.setText(Control::txtCommand, m_cmdText);
    if (m_comm.PortOpen()) {
        m_panel.bringToFront(Lamp::imgConnected);
        tolerate(m_comm.Output(bytesOf(request)));
    } else {
        m_panel.bringToFront(Lamp::imgNotConnected);
    }
}

void Transaction::dispatch()
{
    m_recvCount = m_recvCount == INT_MAX ? INT_MIN : m_recvCount + 1;
    m_panel.setText(Control::lblErrCounter, QString::number(m_recvCount));
    if (m_comm.CommEvent() != serial::CommControl::comEvReceive)
        return;
    const QByteArray received = m_comm.Input();
    if (received.isEmpty())
        return;  // an earlier event already took these bytes
    tolerate(m_comm.setInBufferCount(0));
    const auto *r = reinterpret_cast<const std::uint8_t *>(received.constData());
    const auto n = std::size_t(received.size());
    m_panel.setText(Control::txtState, latin1(modbus::echoText(r, n)));
    decode(r, n);
    m_panel.bringToFront(Lamp::imgConnected);
}

// Polls and probe reads await their whole reply, so it is checked before it is believed: a reply
// corrupted on the line, an exception reply or another device's reply changes no box. The address
// replies are taken as they come: they are handled before the whole reply has arrived, and the
// address read is answered from another address by design.
void Transaction::decode(const std::uint8_t *r, std::size_t n)
{
    switch (m_replyKind) {
    case PollReply: {
        if (!modbus::isReadReplyFrom(r, n, m_sentAddress, m_sentFunction))
            return;
        const int byteCount = r[2];
        for (int i = 3, reg = 0; i <= byteCount + 1 && reg < registers::kRegisterCount; i += 2, ++reg) {
            const auto word = std::uint16_t(r[i] << 8 | r[i + 1]);
            m_panel.setText(Control::txtValue, latin1(registers::displayText(reg, word)), reg);
            m_panel.setValueTextBlack(reg);
        }
        return;
    }
    case ProbeLowReply:
    case ProbeHighReply: {
        if (!modbus::isReadReplyFrom(r, n, m_sentAddress, m_sentFunction) || r[2] < 2)
            return;
        const QString voltage = QString::number(r[3] << 8 | r[4]);
        m_panel.setText(m_replyKind == ProbeLowReply ? Control::txtVoltageL : Control::txtVoltageH, voltage);
        return;
    }
    case AddressChangeReply:
    case AddressOrWriteReply: {
        const std::size_t position = m_replyKind == AddressChangeReply ? 3 : 0;
        if (n <= position)
            return;
        const QString address = QString::number(r[position]);
        m_panel.setText(Control::txtSetID, address, 0);
        m_panel.setText(Control::txtStationID, address);
        return;
    }
    default:
        return;
    }
}

} // namespace transactions
