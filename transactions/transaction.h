#pragma once

#include <QByteArray>
#include <QString>

#include "modbus/frame.h"
#include "transactions/panel.h"
#include "transactions/replies.h"

namespace serial {
class CommControl;
}

namespace transactions {

class TrafficObserver;
enum class SendOutcome;

// A step under per-step error suppression: when it fails it has had no effect, and the next step
// runs. Spelled out at each such step so that a reader sees which failures are let pass.
inline void tolerate(bool /*succeeded*/) {}

// The one outstanding request and the one shared send: what was sent, what its reply is to be
// taken as, and the two send sequences that write a request to the line. Also the reply side:
// each receive event is counted and its bytes decoded by the recorded kind and shown.
class Transaction
{
public:
    Transaction(serial::CommControl &comm, Panel &panel);

    // The guarded send of polls and probe reads. Returns false, having done nothing, when the port
    // is closed; the caller reports that.
    [[nodiscard]] bool guardedSend(ReplyKind kind, const modbus::Frame &request);

    // The plain send of setting writes and address operations: records the request and shows it
    // whether or not the port is open; writes it only when it is. The receive event comes when
    // `replyLength` bytes wait.
    void plainSend(ReplyKind kind, const modbus::Frame &request, int replyLength);

    // Empties the request text, as the jobs do before a guarded send.
    void clearCmdText() { m_cmdText.clear(); }

    // The handler of the control's receive event.
    void dispatch(const QByteArray &received);

    // Told of every request sent and every receive event from now on; nullptr for no one.
    void setObserver(TrafficObserver *observer) { m_observer = observer; }

    // The count of receive events shown in lblErrCounter; it wraps past the largest int.
    int RecvCount() const { return m_recvCount; }
    void resetRecvCount();  // to 1, shown
    // Takes `polls` off the count, not below 0, shown: the poll counter has wrapped by as much.
    void rewindRecvCount(qint64 polls);

    ReplyKind replyKind() const { return m_replyKind; }
    const QString &CmdText() const { return m_cmdText; }

private:
    void preparePort();
    void record(ReplyKind kind, const modbus::Frame &request);
    void show(const DecodedReply &reply);
    void tellSent(const modbus::Frame &request, SendOutcome outcome);

    serial::CommControl &m_comm;
    Panel &m_panel;

    ReplyKind m_replyKind = ReplyKind::None;
    QString m_cmdText;
    modbus::Frame m_request{};  // what the reply must answer to be believed
    int m_recvCount = 0;
    TrafficObserver *m_observer = nullptr;
};

} // namespace transactions
