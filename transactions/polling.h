#pragma once

#include <QObject>

#include "transactions/polltimer.h"

namespace transactions {

class LineNotes;
class Notices;
class Panel;
class Transaction;

// Polling: the single poll of the Modbus settings group, cyclic polling with its timer, and the
// report of a read (a poll or a probe read) that found the port closed, after which ticks send
// nothing until polling is enabled again; so do ticks whose poll is refused for what the boxes
// hold, after one message. A poll only reads (function 3). The poll counter is kept here and
// shown in lblCounter; a poll whose reply has not come yet (more receive events counted than
// polls) holds the next one back. The rows of a poll that got no believed reply are shown as no
// longer current, and the lamp's tooltip says why; "循环" shows while cyclic polling runs.
class Polling : public QObject
{
    Q_OBJECT

public:
    Polling(Transaction &transaction, Panel &panel, Notices &notices, LineNotes &notes,
            PollTimer::Now now = {}, QObject *parent = nullptr);

    void singlePoll();   // comDoOnce "单次"
    void startCyclic();  // cmdOneM "循环"
    void stopCyclic();   // cmdStopOnce "停止"
    void tick();         // each time the poll timer is due

    // A read found the port closed: the closed-port message, the red lamp, and ticks that send
    // nothing until polling is enabled again.
    void portFoundClosed();

    // Whether the ticks of cyclic polling send polls.
    void enable();
    bool isEnabled() const { return m_enabled; }
    // Both counters back to 1, shown.
    void resetCounters();
    qint64 pollCount() const { return m_polls; }

    const PollTimer &pollTimer() const { return m_pollTimer; }
    PollTimer &pollTimer() { return m_pollTimer; }

signals:
    // A run of cyclic polling has ended: "停止", or its ticks send nothing until polling is
    // enabled again (the port found closed, a tick's poll refused for what a box holds).
    void cyclicEnded();

private:
    void poll(bool byTick);
    void setEnabled(bool enabled);
    void showRunning();

    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
    LineNotes &m_notes;
    PollTimer m_pollTimer;
    bool m_enabled = false;
    qint64 m_polls = 0;
};

} // namespace transactions
