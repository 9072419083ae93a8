#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

#include "modbus/frame.h"
#include "transactions/traffic.h"
#include "trend/pollfeed.h"

namespace transactions {
class Polling;
class Transaction;
}

// The outcome of each poll, from what went over the line, told to the trend's feed: a believed
// reply with the measurements it carried (word i of a read from register s is register s + i's),
// a poll without a believed reply (none came in its time, its bytes were not believed, its write
// failed, or it was given up when the port closed or changed), and the end of a run of cyclic
// polling, told once the run's last poll has its outcome. A poll made outside cyclic polling
// ("单次" on its own) stands alone: polling stopped after it. The late reply of a poll already
// given up is no poll's outcome: that poll was missed, and the poll now on the line waits for its
// own reply.
class PollOutcomes final : public QObject, public transactions::TrafficObserver
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `clock`, of the outcomes' times: by default the system clock.
    PollOutcomes(trend::PollFeed &feed, const transactions::Transaction &transaction,
                 const transactions::Polling &polling, Clock clock = {});

    void requestSent(const modbus::Frame &request, transactions::SendOutcome outcome) override;
    void received(const QByteArray &bytes, const transactions::DecodedReply *reply) override;
    void noReply(const modbus::Frame &request) override;

private:
    struct Pending  // the poll whose outcome is not known yet
    {
        bool inRun = false;  // made by cyclic polling, or while it ran
    };

    void settle(const trend::Measurement *measurement);
    void runEnded();
    trend::Time now() const;

    trend::PollFeed &m_feed;
    const transactions::Transaction &m_transaction;
    const transactions::Polling &m_polling;
    Clock m_clock;
    std::optional<Pending> m_pending;
    bool m_stopAfterPending = false;
};

// The measurements that a believed poll reply carried, each by its row: word i of the reply is
// register reply.firstRow + i's; a measurement whose row the reply did not reach is not in it.
trend::Measurement measurementOf(const transactions::DecodedReply &reply);
