#include "transactions/polling.h"

#include <algorithm>
#include <cmath>

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "registers/registermap.h"
#include "transactions/linenotes.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace transactions {

namespace {

constexpr int kMaxPollCount = 30;
constexpr double kMinInterval = 50;
constexpr double kMaxInterval = 60000;
constexpr qint64 kCounterWrap = 65535;

} // namespace

Polling::Polling(Transaction &transaction, Panel &panel, Notices &notices, LineNotes &notes,
                 PollTimer::Now now, QObject *parent)
    : QObject(parent)
    , m_transaction(transaction)
    , m_panel(panel)
    , m_notices(notices)
    , m_notes(notes)
    , m_pollTimer(std::move(now))
{
    connect(&m_pollTimer, &PollTimer::timeout, this, &Polling::tick);
}

void Polling::resetCounters()
{
    m_polls = 1;
    m_panel.showPollCount(m_polls);
    m_transaction.resetReceiveCount();
}

void Polling::portFoundClosed()
{
    m_notices.showPortClosed();
    m_panel.showLamp(Lamp::imgNotConnected);
    setEnabled(false);
    emit cyclicEnded();
}

void Polling::enable()
{
    setEnabled(true);
}

void Polling::setEnabled(bool enabled)
{
    m_enabled = enabled;
    showRunning();
}

// "循环" shows cyclic polling running while its ticks send polls.
void Polling::showRunning()
{
    m_panel.showCyclicPolling(m_enabled && m_pollTimer.isActive());
}

void Polling::singlePoll()
{
    poll(false);
}

// One poll request from the Modbus settings group. A value that cannot go on the wire as typed is
// refused before anything is counted or sent; a tick so refused also pauses cyclic polling, before
// its message, so that the message comes once and not at every tick.
void Polling::poll(bool byTick)
{
    using namespace messages;
    const auto refused = [this, byTick](bool refuse, const Message &message) {
        if (refuse && byTick) {
            setEnabled(false);
            emit cyclicEnded();
        }
        return m_notices.refused(refuse, message);
    };
    const auto station = enteredNumber(m_panel, Control::txtStationID);
    if (refused(!station, kBadStation))
        return;
    const auto function = enteredNumber(m_panel, Control::txtFunID);
    if (refused(!function, kBadFunction))
        return;
    const auto length = enteredNumber(m_panel, Control::txtDataLength);
    if (refused(!length, kBadLength))
        return;
    const auto start = enteredNumber(m_panel, Control::txtStartID);
    if (refused(!start, kBadStart))
        return;
    if (refused(std::floor(*length) > kMaxPollCount, kLengthRange))
        return;

    const auto address = numbertext::floorToByte(*station);
    if (refused(!address, kBadStation))
        return;
    // A poll reads: any other function would make of the poll a write, sent at every tick.
    const auto functionCode = numbertext::roundToByte(*function);
    if (refused(functionCode != modbus::kReadHoldingRegisters, kBadFunction))
        return;
    const auto count = numbertext::floorToByte(*length);
    if (refused(!count, kLengthRange))
        return;
    const auto startAddress = numbertext::floorToByte(*start);
    if (refused(!startAddress, kBadStart))
        return;

    m_panel.showReceived(QString(), QString());
    ++m_polls;
    m_panel.showPollCount(m_polls);
    // A poll whose reply has not come yet holds the next one back.
    if (m_transaction.receiveCount() > m_polls)
        return;
    // The rows the poll reads, for the boxes there are.
    const int firstRow = std::min<int>(*startAddress, registers::kRegisterCount);
    const int rows = std::min<int>(*count, registers::kRegisterCount - firstRow);
    const Submitted submitted = m_transaction.guardedSend(
        ReplyKind::Poll, modbus::pollRequest(*address, *functionCode, *startAddress, *count),
        [this, firstRow, rows](const RequestOutcome &outcome) {
            if (!outcome.confirmed())
                m_panel.showStale(firstRow, rows);
            m_notes.pollDone(outcome);
        });
    if (m_notices.refusedWhenFull(submitted) || submitted != Submitted::PortClosed)
        return;
    m_panel.showStale(firstRow, rows);
    portFoundClosed();
}

// A start refused for its interval leaves polling as it was, and "循环" showing so.
void Polling::startCyclic()
{
    using namespace messages;
    resetCounters();
    const auto interval = enteredNumber(m_panel, Control::txtTimerSet);
    if (m_notices.refused(!interval, kIntervalNotNumber))
        return showRunning();
    const double floored = std::floor(*interval);
    if (m_notices.refused(floored < kMinInterval || floored > kMaxInterval, kIntervalRange))
        return showRunning();
    m_pollTimer.start(int(std::nearbyint(*interval)));
    setEnabled(true);
}

// Stops the ticks and drops the requests still waiting for the line.
void Polling::stopCyclic()
{
    m_pollTimer.stop();
    showRunning();
    m_transaction.dropWaiting();
    emit cyclicEnded();
}

// One step of cyclic polling. While a message box is open no poll starts, so a refused poll shows
// one box at a time; nor while the line is held for another request (a setting write awaiting
// its answer, say): such a tick sends nothing, counts nothing and says nothing. The receive count
// wraps with the poll counter, by as much, so that the skip rule keeps comparing like with like.
void Polling::tick()
{
    if (!enteredNumber(m_panel, Control::txtDataLength))
        m_panel.setText(Control::txtDataLength, QStringLiteral("1"));
    if (m_polls > kCounterWrap) {
        m_transaction.rewindReceiveCount(m_polls);
        m_polls = 0;
        m_panel.showPollCount(m_polls);
    }
    if (m_enabled && !m_notices.anyOpen() && !m_transaction.holdsPolls())
        poll(true);
}

} // namespace transactions
