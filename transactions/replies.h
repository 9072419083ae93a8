#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "modbus/frame.h"

namespace transactions {

// What the next received bytes are taken as: the reply to the request last sent.
enum class ReplyKind {
    None = 0,            // nothing sent yet
    Poll = 1,
    ProbeLow = 3,
    ProbeHigh = 4,
    AddressChange = 5,
    AddressOrWrite = 6,  // the address read, and the echo of a setting write
};

// Why received bytes were not believed.
enum class Rejection {
    None,           // believed
    NoRequest,      // nothing was sent that they could answer
    Short,          // fewer bytes than the reply announces or needs
    OtherAddress,   // from another device than the one asked
    Exception,      // the device refused the request: an exception reply
    OtherFunction,  // a reply to another function
    BadCrc,         // whole, but the CRC is wrong
    NoData,         // a checked probe reply without the two bytes of a voltage
};

// The received bytes as the window shows them.
struct DecodedReply
{
    ReplyKind kind = ReplyKind::None;
    Rejection rejection = Rejection::None;
    int exceptionCode = 0;  // with Rejection::Exception: the code the device gave, -1 when cut off
    QString echo;           // every received byte in hex, for txtState
    QStringList values;     // ReplyKind::Poll: the texts of txtValue(0) on
    QString voltage;        // ReplyKind::ProbeLow, ProbeHigh
    QString address;        // ReplyKind::AddressChange, AddressOrWrite

    bool believed() const { return rejection == Rejection::None; }
};

// A rejection in a few words, for a log line: "bad CRC", "exception 2", "other address".
QString rejectionText(Rejection rejection, int exceptionCode = 0);

// Decodes `bytes`, received as the reply of `kind` to `request`. Poll and probe replies are
// awaited whole, so they are checked before they are believed: a reply corrupted on the line, an
// exception reply or another device's reply is rejected. The address replies are taken as they
// come (an address read is answered from another address by design); only bytes too few for the
// address are rejected. No state, no panel: the same bytes give the same reply.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request);

} // namespace transactions
