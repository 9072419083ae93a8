#pragma once

#include <QObject>

#include "modbus/frame.h"
#include "transactions/polltimer.h"
#include "transactions/replies.h"

namespace transactions {

class Notices;
class Panel;
class Transaction;

// Polling: the single poll of the Modbus settings group, cyclic polling with its timer, and the
// guarded send with its report of a closed port, after which ticks send nothing until polling is
// enabled again; so do ticks whose poll is refused for what the boxes hold, after one message. The
// poll counter is kept here and shown in lblCounter; a poll whose reply has not come yet (more
// receive events counted than polls) holds the next one back.
class Polling : public QObject
{
    Q_OBJECT

public:
    Polling(Transaction &transaction, Panel &panel, Notices &notices,
            PollTimer::Now now = {}, QObject *parent = nullptr);

    void singlePoll();   // comDoOnce "单次"
    void startCyclic();  // cmdOneM "循环"
    void stopCyclic();   // cmdStopOnce "停止"
    void tick();         // Timer2

    // Sends a poll or a probe read, or has it wait for the line; a closed port is reported, shown
    // red, and stops ticks.
    void guardedSend(ReplyKind kind, const modbus::Frame &request);

    void enable() { m_pollEnabled = true; }
    bool PollEnabled() const { return m_pollEnabled; }
    // Both counters back to 1, shown.
    void resetCounters();
    qint64 pollCount() const { return m_polls; }

    const PollTimer &Timer2() const { return m_timer2; }
    PollTimer &Timer2() { return m_timer2; }

private:
    void poll(bool byTick);

    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
    PollTimer m_timer2;
    bool m_pollEnabled = false;
    qint64 m_polls = 0;
};

} // namespace transactions
