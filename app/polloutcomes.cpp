#include "app/polloutcomes.h"

#include <algorithm>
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

// A poll goes out: the one before it whose outcome is still open never got its reply. The
// request just recorded is what the transaction takes the next reply as.
void PollOutcomes::requestSent(const modbus::Frame &request, transactions::SendOutcome outcome)
{
    if (m_transaction.replyKind() != ReplyKind::Poll)
        return;
    if (m_pending)
        settle(nullptr);
    const bool inRun = m_polling.pollTimer().isActive() && m_polling.isEnabled();
    m_pending = Pending{request, inRun};
    if (outcome != transactions::SendOutcome::Written)
        settle(nullptr);
}

void PollOutcomes::received(const QByteArray &bytes, const transactions::DecodedReply *reply)
{
    if (!m_pending)
        return;
    if (reply && reply->kind == ReplyKind::Poll && reply->believed()) {
        const trend::Measurement measurement = measurementOf(m_pending->request, bytes, *reply);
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

void PollOutcomes::runEnded()
{
    if (m_pending)
        m_stopAfterPending = true;
    else
        m_feed.stopped();
}

trend::Measurement measurementOf(const modbus::Frame &request, const QByteArray &bytes,
                                 const transactions::DecodedReply &reply)
{
    trend::Measurement measurement;
    const auto *r = reinterpret_cast<const std::uint8_t *>(bytes.constData()) + reply.adapterEcho;
    const qsizetype length = bytes.size() - reply.adapterEcho;
    if (length < 3)
        return measurement;
    const int start = request[2] << 8 | request[3];
    const int words = std::min<int>(r[2], int(length) - 3) / 2;
    for (int i = 0; i < words; ++i) {
        const int row = start + i;
        if (row >= 0 && row < trend::kSeries)
            measurement.set(row, std::uint16_t(r[3 + 2 * i] << 8 | r[4 + 2 * i]));
    }
    return measurement;
}
