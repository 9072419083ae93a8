/*
 * Turns the raw bytes of a receive event into the texts the window shows. The overload that takes
 * echoExpected splits off the adapter's echo, has the rest judged, and passes bytes and verdict to
 * the other overload, which picks the fields out by request kind. Neither keeps state between
 * calls.
 */
#include "transactions/replies.h"

#include <algorithm>

#include "modbus/adapterecho.h"
#include "modbus/hextext.h"
#include "registers/registermap.h"

namespace transactions {

namespace {

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

modbus::Asked askedBy(ReplyKind kind)
{
    switch (kind) {
    case ReplyKind::None: return modbus::Asked::Nothing;
    case ReplyKind::Poll: return modbus::Asked::Read;
    case ReplyKind::ProbeLow:
    case ReplyKind::ProbeHigh: return modbus::Asked::VoltageRead;
    case ReplyKind::AddressChange: return modbus::Asked::AddressChange;
    case ReplyKind::AddressRead: return modbus::Asked::AddressRead;
    case ReplyKind::SettingWrite: return modbus::Asked::SettingWrite;
    }
    return modbus::Asked::Nothing;
}

DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request,
                         bool echoExpected)
{
    const auto *r = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const auto n = std::size_t(bytes.size());
    const modbus::EchoSplit split = modbus::splitEcho(askedBy(kind), request, echoExpected, r, n);
    // The judgement below starts at the same offset, so the verdict and the hex text describe the
    // same bytes.
    const QByteArrayView reply = bytes.sliced(qsizetype(split.echo));
    modbus::Verdict verdict;
    if (split.kind == modbus::EchoSplit::Unexpected || split.needsMore()) {
        // The echo alone, or a read's bytes behind an echo nobody expected: no reply in them.
        verdict.reason = split.needsMore() ? modbus::Reason::Short : modbus::Reason::Echo;
        verdict.length = n;
    } else {
        verdict = modbus::judgeReply(askedBy(kind), request, modbus::Strictness::BoardForm,
                                     r + split.echo, n - split.echo);
    }
    DecodedReply decoded = decodeReply(kind, reply, request, verdict);
    // Set afterwards, because the overload called above sees the bytes without the echo and cannot
    // know its length.
    decoded.adapterEcho = int(split.echo);
    return decoded;
}

// The verdict must have been made on these same bytes: for a believed reply the fields below are
// read by fixed index, with no further check of the length.
DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request,
                         const modbus::Verdict &verdict)
{
    const auto *r = reinterpret_cast<const std::uint8_t *>(bytes.data());
    DecodedReply reply;
    reply.kind = kind;
    reply.hexText = latin1(modbus::receivedText(r, std::size_t(bytes.size())));
    reply.reason = verdict.reason;
    if (verdict.reason == modbus::Reason::Exception)
        reply.exceptionCode = verdict.code;
    // Bytes not believed stop here with their hex text and reason, before any index into them.
    if (!reply.believed())
        return reply;

    switch (kind) {
    case ReplyKind::Poll: {
        // Register pairs as far as the byte count reaches: word i of a read from register s is
        // register s + i's, for the boxes there are.
        const int start = request[2] << 8 | request[3];
        const int byteCount = r[2];
        // A read that starts beyond the last row is held to kRegisterCount; the loop then adds no
        // values.
        reply.firstRow = std::min(start, registers::kRegisterCount);
        // A byte count of 4 takes the words at i = 3 and 5. With an odd count of 5 the limit is 6,
        // so the same two are taken and the last byte is left out.
        for (int i = 3, reg = start; i <= byteCount + 1 && reg < registers::kRegisterCount;
             i += 2, ++reg) {
            const auto word = std::uint16_t(r[i] << 8 | r[i + 1]);
            reply.values.append(latin1(registers::displayText(reg, word)));
            reply.words.append(word);
        }
        break;
    }
    case ReplyKind::ProbeLow:
    case ReplyKind::ProbeHigh:
        // High byte first: 0x01 and 0x2C give "300".
        reply.voltage = QString::number(r[3] << 8 | r[4]);
        break;
    case ReplyKind::AddressChange:
        reply.address = QString::number(r[3]);
        break;
    case ReplyKind::AddressRead:
    case ReplyKind::SettingWrite:
        // Here the address is the byte the reply begins with, that of the device that answered.
        reply.address = QString::number(r[0]);
        break;
    case ReplyKind::None:
        break;
    }
    return reply;
}

} // namespace transactions
