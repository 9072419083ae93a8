#include "app/polloutcomes.h"

#include <utility>

#include "transactions/polling.h"
#include "transactions/transaction.h"

using transactions::ReplyKind;

PollOutcomes::PollOutcomes(trend::PollFeed &feed, const transactions::Transaction &transaction,
                           const transactions::Polling &polling, Clock clock)
    : m_feed(feed)
    , m_transaction(transaction)
    , m_polling(polling)
    , m_clock(clock ? std::move(clock) : Clock(&std::chrono::system_clock::now))
{
    connect(&polling, &transactions::Polling::cyclicEnded, this, &PollOutcomes::runEnded);
}

trend::Time PollOutcomes::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock().time_since_epoch())
        .count();
}

// A poll goes out: the one before it whose outcome is still open was given up with the line (the
// port closed, lost or changed) and never got its reply. The request just recorded is what the
// transaction takes the next reply as.
void PollOutcomes::requestSent(const modbus::Frame &, transactions::SendOutcome outcome)
{
    if (m_transaction.replyKind() != ReplyKind::Poll)
        return;
    if (m_pending)
        settle(nullptr);
    const bool inRun = m_polling.pollTimer().isActive() && m_polling.isEnabled();
    m_pending = Pending{inRun};
    if (outcome != transactions::SendOutcome::Written)
        settle(nullptr);
}

// Only a reply taken as the answer to the request on the line settles the poll: a late reply,
// stray bytes and a reply's trailing bytes answer no poll awaited.
void PollOutcomes::received(const QByteArray &, const transactions::DecodedReply *reply)
{
    if (!m_pending || !reply || reply->taken != transactions::Taken::Reply)
        return;
    if (reply->kind == ReplyKind::Poll && reply->believed()) {
        const trend::Measurement measurement = measurementOf(*reply);
        settle(&measurement);
    } else {
        settle(nullptr);
    }
}

void PollOutcomes::noReply(const modbus::Frame &)
{
    if (m_pending)
        settle(nullptr);
}

// The pending poll's outcome: its measurement, or none. Polling stops after it where it stood
// alone or the run ended while its reply was due.
void PollOutcomes::settle(const trend::Measurement *measurement)
{
    const Pending poll = *std::exchange(m_pending, std::nullopt);
    if (measurement)
        m_feed.measured(now(), *measurement);
    else
        m_feed.missed(now());
    const bool runEnded = std::exchange(m_stopAfterPending, false);
    if (!poll.inRun || runEnded)
        m_feed.stopped();
}

// The run's last poll ends it once its reply comes or its time is up; a poll given up with the
// line (the port closed, lost or changed) gets nothing more, and ends it now.
void PollOutcomes::runEnded()
{
    if (!m_pending)
        return m_feed.stopped();
    m_stopAfterPending = true;
    if (!m_transaction.awaitsReply())
        settle(nullptr);
}

trend::Measurement measurementOf(const transactions::DecodedReply &reply)
{
    trend::Measurement measurement;
    for (int i = 0; i < int(reply.words.size()); ++i) {
        const int row = reply.firstRow + i;
        if (row >= trend::kSeries)
            break;
        measurement.set(row, reply.words[i]);
    }
    return measurement;
}
