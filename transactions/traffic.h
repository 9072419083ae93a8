#pragma once

#include <QByteArray>
#include <QString>

#include "modbus/frame.h"
#include "transactions/replies.h"
#include "transactions/requestoutcome.h"

namespace transactions {

// What became of a request when it was sent.
enum class SendOutcome {
    Written,      // handed to the line
    PortClosed,   // shown, not sent: the port is closed
    WriteFailed,  // the port refused the bytes
};

// Someone who wants to know what went over the line: told of each request as it is sent and of
// each receive event after the window has shown it. Told on the user-interface thread, inside the
// send or the receive handler; it must not send or show anything itself.
class TrafficObserver
{
public:
    virtual ~TrafficObserver() = default;

    virtual void requestSent(const modbus::Frame &request, SendOutcome outcome) = 0;
    // `reply` is what the received bytes were decoded into; nullptr for an event without bytes.
    virtual void received(const QByteArray &bytes, const DecodedReply *reply) = 0;
    // The reply to `request` did not come in its time.
    virtual void noReply(const modbus::Frame &request) = 0;
};

// A request's outcome in a word or two, for a log line: "sent", "port closed", "write failed".
QString sendOutcomeText(SendOutcome outcome);

// A reason in the session log's words: "ok", "bad CRC", "exception 2" (with the code the device
// gave, "exception" when it was cut off), "other address", "short", "no reply", ...
QString reasonText(modbus::Reason reason, int exceptionCode = 0);

// What the received bytes were taken as, for a log line: the reason of the reply they were
// decoded into ("ok" for a reply checked and believed, "ok, late" for one that came after its
// time, before the line was given up, "ok, too late" for the reply of a request given up before
// it came), "no request" for stray bytes, "echo" for a late echo alone, "trailing" for bytes
// after a reply before the line fell quiet; "not checked" for an event without bytes.
QString verdictText(const DecodedReply *reply);

// Where the texts about an echoing adapter tell the technician to declare it: the port they
// came on ("COM1") and the settings file.
struct EchoAdvice {
    QString port;
    QString settingsFilePath;
};

// That the adapter of advice.port (standing for `device`) was found to echo each request, or,
// declared to echo, found not to; with what to set for it. For standard error and the receive
// box's tooltip.
QString echoFoundText(const EchoAdvice &advice, const QString &device);
QString echoGoneText(const EchoAdvice &advice, const QString &device);

// Why the received bytes were not believed, as the receive box's tooltip tells the technician;
// empty for bytes that were believed. `advice` is given where the technician is told what to set
// (an echoing adapter).
QString rejectionReason(const DecodedReply &reply, const EchoAdvice &advice = {});

// Why a request was not confirmed, as a phrase for the tooltips that name it: "设备没有回复",
// why its reply was not believed (as rejectionReason says), that it was not sent or given up and
// why. Empty for a request answered.
QString unconfirmedPhrase(const RequestOutcome &outcome, const EchoAdvice &advice = {});

} // namespace transactions
