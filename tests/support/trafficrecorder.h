#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "transactions/traffic.h"

// A traffic observer that writes down what it is told: one entry per request and per receive
// event, with its hex bytes and its verdict as a log line would give them.
class TrafficRecorder final : public transactions::TrafficObserver
{
public:
    struct Entry
    {
        bool request = false;
        QByteArray bytes;
        QString verdict;  // sendOutcomeText or verdictText; "no reply" (reasonText) with the request's bytes
    };

    void requestSent(const modbus::Frame &request, transactions::SendOutcome outcome) override
    {
        entries.append({true,
                        QByteArray(reinterpret_cast<const char *>(request.data()),
                                   qsizetype(request.size())),
                        transactions::sendOutcomeText(outcome)});
    }
    void received(const QByteArray &bytes, const transactions::DecodedReply *reply) override
    {
        // An echoing adapter's echo is an entry of its own, as the session log gives it.
        const int echo = reply ? reply->adapterEcho : 0;
        if (echo > 0)
            entries.append({false, bytes.first(echo),
                            transactions::reasonText(modbus::Reason::Echo)});
        entries.append({false, bytes.sliced(echo), transactions::verdictText(reply)});
    }
    void noReply(const modbus::Frame &request) override
    {
        entries.append({false,
                        QByteArray(reinterpret_cast<const char *>(request.data()),
                                   qsizetype(request.size())),
                        transactions::reasonText(modbus::Reason::NoReply)});
    }

    QList<Entry> entries;
};
