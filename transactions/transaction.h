#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "modbus/frame.h"
#include "modbus/linetiming.h"
#include "transactions/panel.h"
#include "transactions/replies.h"
#include "transactions/requestoutcome.h"

namespace serial {
class CommControl;
}

namespace transactions {

class TrafficObserver;
enum class SendOutcome;

// A step under per-step error suppression: when it fails it has had no effect, and the next step
// runs. Spelled out at each such step so that a reader sees which failures are let pass.
inline void tolerate(bool /*succeeded*/) {}

// What became of a request handed to the line.
enum class Submitted {
    Sent,        // written (or, by the plain send on a closed port, shown and not written)
    Waiting,     // waits for the line and goes out in its turn
    PortClosed,  // the guarded send on a closed port: nothing done
    Full,        // as many requests wait already as may: nothing done
};

// The one shared send and the line it goes on: what was sent, what its reply is to be taken as,
// and the two send sequences that write a request. Also the reply side: each receive event is
// counted and its bytes decoded by the recorded kind and shown.
//
// The line is half duplex: while the board answers it hears nothing. So a request goes out only
// when the line is free for it, and waits otherwise, up to kMostWaiting of them in the order they
// came:
// - a poll may replace a poll whose reply is due, as cyclic polling always has, but it waits while
//   any other request's reply is due or anything waits before it;
// - every other request (a setting write, an address change or read, a probe read) waits while
//   any reply is due: until it is in, or its time is up;
// - nothing goes out sooner than the frame gap after the last byte heard.
// A reply is due from the request's write for the time LineTiming gives. Nothing here blocks: the
// waiting requests go out from the receive event or from a timer on the event loop.
//
// A port whose adapter echoes (declared so for the port, or found so in this run) hands over each
// request's own bytes before the reply: the receive event then waits for them too, they are
// dropped, and the reply is what follows. A read's bytes that begin with its request on a port not
// known to echo are no reply: from then on that port counts as echoing, and standard error says so
// once.
class Transaction
{
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr int kMostWaiting = 24;

    // `now`: the clock the line is timed on, for tests; none for the steady clock. With a clock
    // given nothing fires by itself: the test calls lineTimeUp() when it has moved the clock.
    Transaction(serial::CommControl &comm, Panel &panel, Now now = {});

    // Told once what became of a request that was sent or waits: its reply believed or not, no
    // reply in its time, not sent, or given up.
    using Done = std::function<void(const RequestOutcome &)>;

    // The guarded send of polls and probe reads: its reply is the registers the request asks
    // for. PortClosed, having done nothing, when the port is closed; the caller reports that.
    [[nodiscard]] Submitted guardedSend(ReplyKind kind, const modbus::Frame &request,
                                        Done done = {});

    // The plain send of setting writes and address operations: records the request and shows it
    // whether or not the port is open; writes it only when it is. The receive event comes when
    // `expectedBytes` bytes wait. `done` is told what became of it, also when it is not sent
    // (the port closed) or given up; not when it was refused (Full).
    [[nodiscard]] Submitted plainSend(ReplyKind kind, const modbus::Frame &request,
                                      int expectedBytes, Done done = {});

    // The handler of the control's receive event.
    void dispatch(const QByteArray &received);

    // The line's speed, for the times a reply is due and the frame gap.
    void setLineTiming(const modbus::LineTiming &timing) { m_timing = timing; }
    const modbus::LineTiming &lineTiming() const { return m_timing; }

    // Whether the adapter of the port as last opened is declared to echo (the settings file, the
    // window's --echo); told by the port group at each opening.
    void setEchoDeclared(bool declared) { m_echoDeclared = declared; }
    // Whether the current port's adapter echoes: declared so, or found so in this run.
    bool lineEchoes() const;

    // Whether polls are held back: a request other than a poll is on the line awaiting its reply,
    // or requests wait for their turn. Cyclic polling's ticks then send nothing.
    bool holdsPolls() const;
    int waitingCount() const { return int(m_waiting.size()); }

    // Drops the requests that wait, and clears the send box when there were any ("停止").
    void dropWaiting();
    // Drops the requests that wait and forgets the reply due, as when the port is closed, lost or
    // opened anew (`why`); clears the send box when anything was dropped.
    void abandon(GiveUp why);

    // Looks at the line's clock: a reply whose time is up is given up, and what waits goes out
    // when the line is free. Called by the line's own timer; by tests that move the clock.
    void lineTimeUp();

    // Told of every request sent and every receive event from now on; nullptr for no one.
    void setObserver(TrafficObserver *observer) { m_observer = observer; }

    // The count of receive events shown in lblErrCounter; it wraps past the largest int.
    int receiveCount() const { return m_receiveCount; }
    void resetReceiveCount();  // to 1, shown
    // Takes `polls` off the count, not below 0, shown: the poll counter has wrapped by as much.
    void rewindReceiveCount(qint64 polls);

    ReplyKind replyKind() const { return m_replyKind; }

private:
    struct Request
    {
        ReplyKind kind = ReplyKind::None;
        modbus::Frame frame{};
        int expectedBytes = 0;  // the receive event comes when as many wait
        bool guarded = false;
        Done done;
        // A poll that waits for the frame gap alone: it may still replace the poll whose reply is
        // due, as it could when it was pressed.
        bool replaces = false;
    };
    // The request on the line whose reply is due.
    struct Awaited
    {
        ReplyKind kind = ReplyKind::None;
        modbus::Frame frame{};
        Clock::time_point due;
        Done done;
    };

    Submitted submit(Request request);
    bool replyHolds(ReplyKind kind, bool waitedItsTurn) const;
    bool inFrameGap() const;
    void sendNow(Request request);
    void writeGuarded(const Request &request);
    void writePlain(const Request &request);
    void awaitReply(const Request &request);
    void giveUpIfDue();
    void replyIn(const DecodedReply &reply);
    void tell(const Done &done, RequestOutcome outcome) const;
    void sendWaiting();
    void armLineTimer();
    void prepareLine();
    void record(ReplyKind kind, const modbus::Frame &request);
    void show(const DecodedReply &reply);
    void echoFound();
    void tellSent(const modbus::Frame &request, SendOutcome outcome);

    serial::CommControl &m_comm;
    Panel &m_panel;
    Now m_now;
    bool m_byHand;  // a clock was given: the line timer is never armed
    QTimer m_lineTimer;
    modbus::LineTiming m_timing;

    ReplyKind m_replyKind = ReplyKind::None;
    modbus::Frame m_request{};  // what the reply must answer to be believed
    std::optional<Awaited> m_awaited;
    std::deque<Request> m_waiting;
    int m_receiveCount = 0;
    TrafficObserver *m_observer = nullptr;
    bool m_echoDeclared = false;
    std::set<int> m_echoingPorts;  // the ports found echoing in this run
};

} // namespace transactions
