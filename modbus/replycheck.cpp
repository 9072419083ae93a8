#include "modbus/replycheck.h"

#include <algorithm>

namespace modbus {

namespace {

Verdict rejected(Reason reason, std::size_t length, int code = 0)
{
    return {reason, 0, false, length, code};
}

Verdict believed(std::size_t length, bool mayGrow = false)
{
    return {Reason::Believed, 0, mayGrow, length, 0};
}

// Whether `sender` may answer: the device asked, any device for the address read, and the old or
// the new address for an address change held to whole frames.
bool admits(Asked asked, const Frame &request, Strictness strictness, std::uint8_t sender)
{
    if (asked == Asked::AddressRead)
        return true;
    if (asked == Asked::AddressChange && strictness == Strictness::WholeFrame)
        return sender == request[0] || sender == request[5];
    return sender == request[0];
}

// A whole read reply: its sender and its byte count.
Verdict confirmRead(Asked asked, const Frame &request, Strictness strictness,
                    const std::uint8_t *r, std::size_t length)
{
    const std::size_t byteCount = r[2];
    const std::size_t asks = 2 * std::size_t(request[4] << 8 | request[5]);
    if (asked == Asked::AddressRead) {
        if (byteCount != asks)
            return rejected(Reason::BadCount, length);
        if (strictness == Strictness::BoardForm && (r[0] < 1 || r[0] > kHighestAddress))
            return rejected(Reason::BadAddress, length);
        return believed(length);
    }
    if (!admits(asked, request, strictness, r[0]))
        return rejected(Reason::OtherAddress, length, r[0]);
    if (strictness == Strictness::WholeFrame && byteCount != asks)
        return rejected(Reason::BadCount, length);
    if (asked == Asked::VoltageRead && byteCount < 2)
        return rejected(Reason::NoData, length);
    return believed(length);
}

// A whole write answer: its sender, its register and, in the eight-byte form, its value; an
// address change's in the board's form names the new address.
Verdict confirmWrite(Asked asked, const Frame &request, Strictness strictness,
                     const std::uint8_t *r, const Framing &frame)
{
    const std::size_t length = frame.length;
    const bool standard = length == kWriteAnswerLength;
    if (asked == Asked::AddressChange && strictness == Strictness::BoardForm) {
        const std::uint8_t newAddress = request[5];
        if (standard && std::equal(r, r + kWriteAnswerLength, request.begin()))
            return rejected(Reason::StandardAnswer, length);
        if (r[2] != kAddressRegisterHigh)
            return rejected(Reason::OtherRegister, length);
        if (standard || r[0] != newAddress || r[3] != newAddress)
            return rejected(Reason::OtherAddress, length, r[0] != newAddress ? r[0] : r[3]);
        return believed(length);
    }
    if (!admits(asked, request, strictness, r[0]))
        return rejected(Reason::OtherAddress, length, r[0]);
    if (r[2] != request[2] || (standard && r[3] != request[3]))
        return rejected(Reason::OtherRegister, length);
    if (standard && asked == Asked::SettingWrite && (r[4] != request[4] || r[5] != request[5]))
        return rejected(Reason::OtherValue, length);
    return believed(length, frame.mayGrow);
}

// Bytes that ended before they made a frame: an exception from the device asked is one, in the
// board's form, however few of its bytes came; and the board's six bytes of an address change,
// which the standard answer from the old address cannot begin like, have a bad CRC.
Verdict endedShort(Asked asked, const Frame &request, Strictness strictness,
                   const std::uint8_t *r, std::size_t n)
{
    if (strictness == Strictness::BoardForm) {
        const bool exception = n >= 2 && r[1] == (request[1] | 0x80u)
            && (asked == Asked::AddressRead || r[0] == request[0]);
        if (exception)
            return rejected(Reason::Exception, n, n >= 3 ? r[2] : -1);
        const std::uint8_t newAddress = request[5];
        if (asked == Asked::AddressChange && n >= kShortWriteLength && r[0] == newAddress
            && r[1] == kWriteSingleRegister && r[2] == kAddressRegisterHigh && r[3] == newAddress
            && newAddress != request[0])
            return rejected(Reason::BadCrc, kShortWriteLength);
    }
    return rejected(Reason::Short, n);
}

} // namespace

Verdict judgeReply(Asked asked, const Frame &request, Strictness strictness,
                   const std::uint8_t *data, std::size_t n, bool ended)
{
    if (asked == Asked::Nothing)
        return rejected(Reason::NoRequest, n);
    const Framing frame = frameReply(asked, request, data, n);
    switch (frame.kind) {
    case Framing::NeedMore:
        if (!ended)
            return {Reason::Short, frame.length, false, n, 0};
        return endedShort(asked, request, strictness, data, n);
    case Framing::Invalid:
        return rejected(frame.reason, frame.length);
    case Framing::Whole:
        break;
    }
    if (frame.exception) {
        if (!admits(asked, request, strictness, data[0]))
            return rejected(Reason::OtherAddress, frame.length, data[0]);
        return rejected(Reason::Exception, frame.length, data[2]);
    }
    return isRead(asked) ? confirmRead(asked, request, strictness, data, frame.length)
                         : confirmWrite(asked, request, strictness, data, frame);
}

std::string_view sessionWord(Reason reason)
{
    switch (reason) {
    case Reason::Believed: return "ok";
    case Reason::NoRequest: return "no request";
    case Reason::NoReply: return "no reply";
    case Reason::Short: return "short";
    case Reason::OtherAddress: return "other address";
    case Reason::Exception: return "exception";
    case Reason::OtherFunction: return "other function";
    case Reason::BadCrc: return "bad CRC";
    case Reason::NoData: return "no data";
    case Reason::OtherRegister: return "other register";
    case Reason::OtherValue: return "other value";
    case Reason::BadCount: return "bad byte count";
    case Reason::BadAddress: return "bad address";
    case Reason::Echo: return "echo";
    case Reason::StandardAnswer: return "standard answer";
    }
    return {};
}

std::string_view traceWord(Reason reason)
{
    switch (reason) {
    case Reason::Believed: return "";
    case Reason::NoRequest: return "no request";
    case Reason::NoReply: return "no reply";
    case Reason::Short: return "incomplete";
    case Reason::OtherAddress: return "other address";
    case Reason::Exception: return "exception";
    case Reason::OtherFunction:
    case Reason::BadCount:
    case Reason::OtherRegister:
    case Reason::OtherValue:
    case Reason::NoData:
    case Reason::BadAddress:
    case Reason::StandardAnswer: return "malformed";
    case Reason::BadCrc: return "bad CRC";
    case Reason::Echo: return "echo";
    }
    return {};
}

} // namespace modbus
