#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "modbus/frame.h"
#include "modbus/replycheck.h"

namespace transactions {

// What the next received bytes are taken as: the reply to the request last sent.
enum class ReplyKind {
    None,           // nothing sent yet
    Poll,
    ProbeLow,
    ProbeHigh,
    AddressChange,
    AddressRead,
    SettingWrite,
};

// How the bytes of a receive event were taken.
enum class Taken {
    Reply,      // as the reply to the request last sent
    LateReply,  // as the late reply to a request given up before
    Stray,      // no request awaited them
    Trailing,   // they followed a reply before the line fell quiet: logged, not shown
};

// The received bytes as the window shows them.
struct DecodedReply
{
    ReplyKind kind = ReplyKind::None;
    Taken taken = Taken::Reply;
    bool late = false;      // a reply that came after its time
    modbus::Reason reason = modbus::Reason::Believed;  // why the bytes were not believed, if so
    int exceptionCode = 0;  // with Reason::Exception: the code the device gave, -1 when cut off
    QString hexText;        // the reply's bytes in hex, for txtState: every byte received but
                            // the adapter's echo dropped before them
    int adapterEcho = 0;    // the bytes at the front that were the request come back from an
                            // echoing adapter, dropped
    int firstRow = 0;       // ReplyKind::Poll: the row of the first value, the read's start
    QStringList values;     // ReplyKind::Poll: the texts of txtValue(firstRow) on, a word each
                            // of the rows the read covers (none beyond the last row)
    QList<quint16> words;   // ReplyKind::Poll: the register words behind `values`
    QString voltage;        // ReplyKind::ProbeLow, ProbeHigh
    QString address;        // ReplyKind::AddressChange, AddressRead, SettingWrite

    bool believed() const { return reason == modbus::Reason::Believed; }
};

// What the window makes of the reply `bytes` of `kind` to `request`, judged as `verdict` (by the
// one judgement, modbus/replycheck.h): a believed reply turned into the texts the window shows, or
// only its hex text and why it was not believed. No state, no panel.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request,
                         const modbus::Verdict &verdict);

// The bytes of one receive event, received as the reply of `kind` to `request`, judged in the
// board's form (modbus::Strictness::BoardForm) as they stand, and decoded as above: a reply
// corrupted on the line, an exception reply, another device's reply or bytes left over from an
// earlier exchange are rejected with the reason. With `echoExpected` (the port echoes) the
// request's bytes at the front are dropped first, as modbus::splitEcho tells; without it, a read's
// bytes that begin with its request are rejected as the adapter's echo (Reason::Echo). The same
// bytes give the same reply.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request,
                         bool echoExpected = false);

// What a reply of `kind` answers, for the judgement.
modbus::Asked askedBy(ReplyKind kind);

} // namespace transactions
