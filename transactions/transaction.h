#pragma once

#include <QString>

#include <cstdint>

#include "modbus/frame.h"
#include "transactions/panel.h"

namespace serial {
class CommControl;
}

namespace transactions {

// What the next received bytes are taken as.
enum ReplyKind : int {
    NoReply = 0,
    PollReply = 1,
    ProbeLowReply = 3,
    ProbeHighReply = 4,
    AddressChangeReply = 5,
    AddressOrWriteReply = 6,
};

// A step under per-step error suppression: when it fails it has had no effect, and the next step
// runs. Spelled out at each such step so that a reader sees which failures are let pass.
inline void tolerate(bool /*succeeded*/) {}

// The one outstanding request: what was sent, what its reply is to be taken as, and the two send
// sequences that write a request to the line. Also the reply side: decoding the received bytes by
// the recorded kind.
class Transaction
{
public:
    Transaction(serial::CommControl &comm, Panel &panel);

    // The guarded send of polls and probe reads. Returns false, having done nothing, when the port
    // is closed; the caller reports that.
    [[nodiscard]] bool guardedSend(ReplyKind kind, const modbus::Frame &request);

    // The plain send of setting writes and address operations: records the request and shows it
    // whether or not the port is open; writes it only when it is.
    void plainSend(ReplyKind kind, const modbus::Frame &request, int replyLength, int threshold);

    // Empties the request text, as the operations do before a guarded send.
    void clearCmdText() { m_cmdText.clear(); }

    // The handler of the control's communication event.
    void dispatch();

    // The count of communication events shown in lblErrCounter.
    int RecvCount() const { return m_recvCount; }
    void setRecvCount(int count) { m_recvCount = count; }

    int ReplyKind() const { return m_replyKind; }
    int ReplyLength() const { return m_replyLength; }
    const QString &CmdText() const { return m_cmdText; }
    const modbus::CrcBytes &crc() const { return m_crc; }

private:
    void preparePort();
    void record(transactions::ReplyKind kind, const modbus::Frame &request);
    void decode(const std::uint8_t *r, std::size_t n);

    serial::CommControl &m_comm;
    Panel &m_panel;

    int m_replyKind = NoReply;
    int m_replyLength = 0;
    QString m_cmdText;
    modbus::CrcBytes m_crc;
    std::uint8_t m_sentAddress = 0;   // whom the reply must come from to be decoded
    std::uint8_t m_sentFunction = 0;
    int m_recvCount = 0;
};

} // namespace transactions
