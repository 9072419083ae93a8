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

// The received bytes as the window shows them.
struct DecodedReply
{
    ReplyKind kind = ReplyKind::None;
    modbus::Reason reason = modbus::Reason::Believed;  // why the bytes were not believed, if so
    int exceptionCode = 0;  // with Reason::Exception: the code the device gave, -1 when cut off
    QString echo;           // the reply's bytes in hex, for txtState: every byte received but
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

// Decodes `bytes`, received as the reply of `kind` to `request`. Every reply is judged in the
// board's form (modbus::Strictness::BoardForm) before it is believed: a reply corrupted on the
// line, an exception reply, another device's reply or bytes left over from an earlier exchange
// are rejected with the reason. A believed reply is turned into the texts the window shows. With
// `echoExpected` (the port echoes) the request's bytes at the front are dropped first, as
// modbus::splitEcho tells; without it, a read's bytes that begin with its request are rejected as
// the adapter's echo (Reason::Echo). No state, no panel: the same bytes give the same reply.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request,
                         bool echoExpected = false);

} // namespace transactions
