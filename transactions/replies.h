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
    AddressOrWrite = 6,  // the address read, and a setting write: the request sent tells which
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
    OtherRegister,  // a write's answer about another register than the one written
    BadCount,       // an address read's answer whose byte count is not that of one register
    BadAddress,     // an address read's answer naming no device address (0, or above 250)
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

// Decodes `bytes`, received as the reply of `kind` to `request`. Every reply is checked before it
// is believed, as well as its length allows: a reply corrupted on the line, an exception reply,
// another device's reply or bytes left over from an earlier exchange are rejected with the reason.
// - Poll and probe replies are awaited whole: address, function, byte count and CRC.
// - A setting write's answer: its first four bytes are the request's (address, function 6,
//   register). Its length is the board's, so nothing after them is looked at.
// - An address read's answer: a whole read reply of one register (function 3, byte count 2, CRC)
//   from any address from 1 to 250; that address is the answer.
// - An address change's answer: the board's six bytes D 06 0B D and their CRC, D the new address
//   asked for.
// No state, no panel: the same bytes give the same reply.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request);

} // namespace transactions
