#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "master/master.h"
#include "modbus/frame.h"
#include "transactions/panel.h"
#include "transactions/replies.h"
#include "transactions/requestoutcome.h"

namespace serial {
class CommControl;
}

namespace transactions {

class TrafficObserver;
struct EchoAdvice;
enum class SendOutcome;

// What became of a request handed to the line.
enum class Submitted {
    Sent,        // written (or, by the plain send on a closed port, shown and not written)
    Waiting,     // waits for the line and goes out in its turn
    PortClosed,  // the guarded send on a closed port: nothing done
    Full,        // as many requests wait already as may: nothing done
};

// The window's side of the one master (master/master.h): the two send sequences that hand a
// request to it, what the window shows as a request goes out and as bytes come back, and the line
// woken by the event loop. The master keeps the line's rules: one request on it at a time, the
// others waiting their turn in the order pressed, up to kMostWaiting of them; nothing sooner than
// the frame gap after the last byte heard; a reply awaited until it is whole or its time is up and
// the line has been quiet for the guard. A poll replaces a poll that waits its turn. Received
// bytes are judged in the board's form (modbus::Strictness::BoardForm); each reply, late reply and
// stray bytes is a receive event: counted, shown in txtState and decoded by the kind of the
// request it answers. Nothing here blocks: the serial control hands its bytes over as they come,
// and a single-shot timer on the event loop wakes the master when it asked to be.
//
// A port whose adapter echoes (declared so for the port, or found so in this run) hands over each
// request's own bytes before the reply: the master drops them. A read's bytes that begin with its
// request on a port not known to echo are no reply: from then on that port counts as echoing, and
// standard error says so once; a port declared to echo whose replies come without the echo counts
// as not echoing once two reads in a row have shown it, said once too.
class Transaction final : private master::Observer
{
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr int kMostWaiting = 24;

    // Told once what became of a request that was sent or waits: its reply believed or not, no
    // reply in its time, not sent, or given up.
    using Done = std::function<void(const RequestOutcome &)>;

    // `settingsFilePath`: where the settings file is, for the texts that say what to set in it.
    // `now`: the clock the line is timed on, for tests; none for the steady clock. With a clock
    // given nothing fires by itself: the test calls lineTimeUp() when it has moved the clock.
    Transaction(serial::CommControl &comm, Panel &panel, QString settingsFilePath = {},
                Now now = {});
    ~Transaction() override;

    // The guarded send of polls and probe reads: its reply is the registers the request asks
    // for. PortClosed, having done nothing, when the port is closed; the caller reports that.
    [[nodiscard]] Submitted guardedSend(ReplyKind kind, const modbus::Frame &request,
                                        Done done = {});

    // The plain send of setting writes and address operations: shows the request whether or not
    // the port is open; hands it to the line only when it is. `done` is told what became of it,
    // also when it is not sent (the port closed) or given up; not when it was refused (Full).
    [[nodiscard]] Submitted plainSend(ReplyKind kind, const modbus::Frame &request,
                                      Done done = {});

    // Bytes that came from the line.
    void bytesReceived(const QByteArray &bytes);

    // The line's speed, for the times a reply is due and the frame gap.
    void setLineTiming(const master::LineTiming &timing) { m_master.setTiming(timing); }
    const master::LineTiming &lineTiming() const { return m_master.timing(); }

    // Whether the adapter of the port just opened is declared to echo (the settings file, the
    // window's --echo); told by the port group at each opening. A port found echoing earlier in
    // this run is taken as echoing all the same.
    void portOpened(bool echoDeclared);
    // Whether the current port's adapter echoes: declared so, or found so in this run.
    bool lineEchoes() const { return m_master.echoes(); }

    // Whether polls are held back: a request other than a poll is on the line awaiting its reply,
    // or requests wait for their turn. Cyclic polling's ticks then send nothing.
    bool holdsPolls() const;
    int waitingCount() const { return m_master.waitingCount(); }

    // Drops the requests that wait, and clears the send box when there were any ("停止").
    void dropWaiting();
    // Drops the requests that wait and forgets the reply due, as when the port is closed, lost or
    // opened anew (`why`); clears the send box when anything was dropped.
    void abandon(GiveUp why);

    // Looks at the line's clock: a reply whose time is up is given up, and what waits goes out
    // when the line is free. Called by the line's own timer; by tests that move the clock.
    void lineTimeUp();
    // When the line's own timer fires next; nothing when nothing waits on the clock. For tests
    // that move the clock and call lineTimeUp() as the timer would.
    std::optional<Clock::time_point> nextLineTime() const { return m_master.nextWake(); }

    // Told of every request sent and every receive event from now on; nullptr for no one.
    void setObserver(TrafficObserver *observer) { m_observer = observer; }

    // The count of receive events shown in lblErrCounter; it wraps past the largest int.
    int receiveCount() const { return m_receiveCount; }
    void resetReceiveCount();  // to 1, shown
    // Takes `polls` off the count, not below 0, shown: the poll counter has wrapped by as much.
    void rewindReceiveCount(qint64 polls);

    // The kind of the request last sent, which the next receive event is shown as when it
    // answers nothing.
    ReplyKind replyKind() const { return m_replyKind; }

private:
    // The master's port: the serial control's write and receive threshold.
    class Line;

    Submitted submit(ReplyKind kind, const modbus::Frame &request, Done done);
    void armLineTimer();

    // master::Observer
    void requestSent(const master::Request &request, bool written, master::Time at) override;
    void received(const master::Received &received) override;
    void noReply(const master::Request &request, master::Time at) override;
    void echoChanged(bool echoes, master::Time at) override;

    void show(const DecodedReply &reply);
    void tellSent(const modbus::Frame &request, SendOutcome outcome);
    RequestOutcome outcomeOf(const master::Outcome &outcome, const DecodedReply *reply) const;
    // What the texts about an echoing adapter name: the current port and the settings file.
    EchoAdvice echoAdvice() const;

    serial::CommControl &m_comm;
    Panel &m_panel;
    Now m_now;
    bool m_byHand;  // a clock was given: the line timer is never armed
    QTimer m_lineTimer;
    std::unique_ptr<Line> m_line;
    master::Master m_master;

    ReplyKind m_replyKind = ReplyKind::None;
    int m_receiveCount = 0;
    TrafficObserver *m_observer = nullptr;
    std::set<int> m_echoingPorts;  // the ports found echoing in this run
    // The reply last taken, as the window decoded it: its request's outcome refers to it.
    DecodedReply m_lastReply;
    // That the port's adapter, declared to echo, does not: said in the receive box's tooltip
    // with the next reply shown.
    QString m_echoGone;
    const QString m_settingsFilePath;
};

} // namespace transactions
