/*
 * Passes each report of the traffic (a request sent, bytes received, a reply that never came) on
 * to the observers added, one after another within the caller's call. The pointers are not owned.
 */
#include "app/trafficobservers.h"

void TrafficObservers::requestSent(const modbus::Frame &request,
                                   transactions::SendOutcome outcome)
{
    for (transactions::TrafficObserver *observer : m_observers)
        observer->requestSent(request, outcome);
}

void TrafficObservers::received(const QByteArray &bytes, const transactions::DecodedReply *reply)
{
    for (transactions::TrafficObserver *observer : m_observers)
        observer->received(bytes, reply);
}

void TrafficObservers::noReply(const modbus::Frame &request)
{
    for (transactions::TrafficObserver *observer : m_observers)
        observer->noReply(request);
}
