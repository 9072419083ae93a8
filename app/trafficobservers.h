#pragma once

#include <vector>

#include "transactions/traffic.h"

// Several observers of the traffic told as one, each in the order they were added: the session
// log and the trend's poll outcomes.
class TrafficObservers final : public transactions::TrafficObserver
{
public:
    void add(transactions::TrafficObserver *observer) { m_observers.push_back(observer); }

    void requestSent(const modbus::Frame &request, transactions::SendOutcome outcome) override;
    void received(const QByteArray &bytes, const transactions::DecodedReply *reply) override;
    void noReply(const modbus::Frame &request) override;

private:
    std::vector<transactions::TrafficObserver *> m_observers;
};
