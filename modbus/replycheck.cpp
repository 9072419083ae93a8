#include "modbus/replycheck.h"

#include <algorithm>
#include <array>

namespace modbus {

namespace {

constexpr std::size_t kExceptionLength = 5;
constexpr std::size_t kShortWriteLength = 6;
constexpr std::size_t kWriteEchoLength = 8;

bool crcHolds(const std::uint8_t *data, std::size_t length)
{
    const std::uint16_t crc = crc16(data, length - 2);
    return data[length - 2] == (crc & 0xFFu) && data[length - 1] == (crc >> 8);
}

bool isRead(Asked asked)
{
    return asked == Asked::Read || asked == Asked::VoltageRead || asked == Asked::AddressRead;
}

Verdict rejected(Reason reason, std::size_t length, int code = 0)
{
    return {reason, false, length, code};
}

Verdict believed(std::size_t length)
{
    return {Reason::Believed, false, length, 0};
}

// A read reply's frame fault, as a reason; Whole is none.
Reason frameReason(ReadFrame::Kind kind)
{
    switch (kind) {
    case ReadFrame::Whole: return Reason::Believed;
    case ReadFrame::Incomplete: return Reason::Short;
    case ReadFrame::OtherFunction: return Reason::OtherFunction;
    case ReadFrame::BadCount: return Reason::BadCount;
    case ReadFrame::Exception:  // from the device asked, taken as an exception before this
    case ReadFrame::BadCrc: return Reason::BadCrc;
    }
    return Reason::BadCrc;
}

// ----- the board's form ----------------------------------------------------------------------

// An exception reply to `function` from `address`, as far as its bytes came: its code, or -1
// when it was cut off before it.
bool exceptionFrom(const std::uint8_t *r, std::size_t n, std::uint8_t address,
                   std::uint8_t function, int &code)
{
    if (n < 2 || r[0] != address || r[1] != (function | 0x80u))
        return false;
    code = n >= 3 ? r[2] : -1;
    return true;
}

Verdict exception(std::size_t n, int code)
{
    return rejected(Reason::Exception, std::min(n, kExceptionLength), code);
}

// A read's reply from the device asked, named as another device's before its frame is looked at.
Verdict boardRead(Asked asked, const Frame &request, const std::uint8_t *r, std::size_t n)
{
    const bool fromDevice = n >= 1 && r[0] == request[0];
    const ReadFrame frame = checkReadFrame(r, n, request[1], kAnnouncedByteCount);
    int code = 0;
    if (fromDevice && frame.kind == ReadFrame::Whole) {
        if (asked == Asked::VoltageRead && r[2] < 2)
            return rejected(Reason::NoData, frame.length);
        return believed(frame.length);
    }
    if (exceptionFrom(r, n, request[0], request[1], code))
        return exception(n, code);
    if (n < 5)
        return rejected(Reason::Short, n);
    if (!fromDevice)
        return rejected(Reason::OtherAddress, n, r[0]);
    return rejected(frameReason(frame.kind), frame.kind == ReadFrame::BadCrc ? frame.length : n);
}

// The address read's answer: one register read from any device address there can be.
Verdict boardAddressRead(const Frame &request, const std::uint8_t *r, std::size_t n)
{
    int code = 0;
    if (n >= 1 && exceptionFrom(r, n, r[0], request[1], code))
        return exception(n, code);
    if (n < 3)
        return rejected(Reason::Short, n);
    const ReadFrame frame = checkReadFrame(r, n, request[1], 2);
    if (frame.kind != ReadFrame::Whole)
        return rejected(frameReason(frame.kind), frame.kind == ReadFrame::BadCrc ? frame.length : n);
    if (r[0] < 1 || r[0] > kHighestAddress)
        return rejected(Reason::BadAddress, frame.length);
    return believed(frame.length);
}

// A setting write's answer: the request's address, function and register, as far as they go.
Verdict boardSettingWrite(const Frame &request, const std::uint8_t *r, std::size_t n)
{
    int code = 0;
    if (exceptionFrom(r, n, request[0], request[1], code))
        return exception(n, code);
    if (n < 4)
        return rejected(Reason::Short, n);
    if (r[0] != request[0])
        return rejected(Reason::OtherAddress, n, r[0]);
    if (r[1] != request[1])
        return rejected(Reason::OtherFunction, n);
    if (r[2] != request[2] || r[3] != request[3])
        return rejected(Reason::OtherRegister, n);
    return believed(n);
}

// An address change's answer: D 06 0B D and the CRC of those four bytes, D the new address.
Verdict boardAddressChange(const Frame &request, const std::uint8_t *r, std::size_t n)
{
    const std::uint8_t newAddress = request[5];
    int code = 0;
    if (exceptionFrom(r, n, request[0], request[1], code))
        return exception(n, code);
    if (n < kShortWriteLength)
        return rejected(Reason::Short, n);
    if (std::equal(r, r + kShortWriteLength, request.begin()))
        return rejected(Reason::StandardAnswer, std::min(n, kWriteEchoLength));
    if (r[1] != kWriteSingleRegister)
        return rejected(Reason::OtherFunction, n);
    if (r[2] != kAddressRegisterHigh)
        return rejected(Reason::OtherRegister, n);
    if (r[0] != newAddress || r[3] != newAddress)
        return rejected(Reason::OtherAddress, n, r[0] != newAddress ? r[0] : r[3]);
    if (!crcHolds(r, kShortWriteLength))
        return rejected(Reason::BadCrc, kShortWriteLength);
    return believed(kShortWriteLength);
}

// ----- whole frames ----------------------------------------------------------------------------

// The addresses a whole frame may come from; none: any.
struct Senders {
    std::array<std::uint8_t, 2> addresses{};
    std::size_t count = 0;

    bool admit(std::uint8_t address) const
    {
        return count == 0
               || std::find(addresses.begin(), addresses.begin() + std::ptrdiff_t(count), address)
                      != addresses.begin() + std::ptrdiff_t(count);
    }
};

Senders sendersFor(Asked asked, const Frame &request)
{
    switch (asked) {
    case Asked::AddressRead: return {};
    case Asked::AddressChange: return {{request[0], request[5]}, 2};
    default: return {{request[0], 0}, 1};
    }
}

// A whole frame of `length` bytes: its CRC, then its sender.
Verdict wholeFrame(const Senders &from, const std::uint8_t *r, std::size_t length, Reason good)
{
    if (!crcHolds(r, length))
        return rejected(Reason::BadCrc, length);
    if (!from.admit(r[0]))
        return rejected(Reason::OtherAddress, length, r[0]);
    return {good, false, length, good == Reason::Exception ? r[2] : 0};
}

Verdict wholeRead(const Frame &request, const Senders &from, const std::uint8_t *r, std::size_t n)
{
    const int registers = request[4] << 8 | request[5];
    const ReadFrame frame = checkReadFrame(r, n, request[1], 2 * registers);
    switch (frame.kind) {
    case ReadFrame::Incomplete: return rejected(Reason::Short, n);
    case ReadFrame::OtherFunction: return rejected(Reason::OtherFunction, n);
    case ReadFrame::BadCount: return rejected(Reason::BadCount, n);
    case ReadFrame::BadCrc: return rejected(Reason::BadCrc, frame.length);
    case ReadFrame::Exception:
    case ReadFrame::Whole: break;
    }
    if (!from.admit(r[0]))
        return rejected(Reason::OtherAddress, frame.length, r[0]);
    if (frame.kind == ReadFrame::Exception)
        return rejected(Reason::Exception, frame.length, r[2]);
    return believed(frame.length);
}

// The 8-byte echo or the board's 6-byte frame, whichever the bytes are.
Verdict wholeWrite(const Frame &request, const Senders &from, const std::uint8_t *r, std::size_t n)
{
    const std::uint8_t function = request[1];
    if (n < 2)
        return rejected(Reason::Short, n);
    if (r[1] == (function | 0x80u)) {
        if (n < kExceptionLength)
            return rejected(Reason::Short, n);
        return wholeFrame(from, r, kExceptionLength, Reason::Exception);
    }
    if (r[1] != function)
        return rejected(Reason::OtherFunction, n);

    const bool shortFrame = n >= kShortWriteLength && r[2] == request[2]
                            && crcHolds(r, kShortWriteLength);
    if (n >= kWriteEchoLength) {
        const Verdict echo = wholeFrame(from, r, kWriteEchoLength, Reason::Believed);
        if (echo.believed() || !shortFrame)
            return echo;
    }
    if (shortFrame) {
        Verdict frame = wholeFrame(from, r, kShortWriteLength, Reason::Believed);
        frame.mayGrow = frame.believed() && n < kWriteEchoLength;
        return frame;
    }
    return rejected(Reason::Short, n);
}

// The words of each reason, in any order: each row names its reason.
constexpr ReasonWords kWords[] = {
    {Reason::Believed, "ok", ""},
    {Reason::NoRequest, "no request", ""},
    {Reason::NoReply, "no reply", "no reply"},
    {Reason::Short, "short", "incomplete"},
    {Reason::OtherAddress, "other address", "other address"},
    {Reason::Exception, "exception", "exception"},
    {Reason::OtherFunction, "other function", "malformed"},
    {Reason::BadCrc, "bad CRC", "bad CRC"},
    {Reason::NoData, "no data", ""},
    {Reason::OtherRegister, "other register", ""},
    {Reason::BadCount, "bad byte count", "malformed"},
    {Reason::BadAddress, "bad address", ""},
    {Reason::Echo, "echo", "echo"},
    {Reason::StandardAnswer, "standard answer", ""},
};

constexpr bool eachReasonOnce()
{
    for (int reason = 0; reason < kReasonCount; ++reason) {
        int rows = 0;
        for (const ReasonWords &w : kWords)
            rows += int(w.reason) == reason;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(std::size(kWords) == kReasonCount && eachReasonOnce(),
              "every reason has its one row of words");

} // namespace

ReadFrame checkReadFrame(const std::uint8_t *data, std::size_t n, std::uint8_t function,
                         int byteCount)
{
    if (n < 2)
        return {};
    if (data[1] != function) {
        if (data[1] != (function | 0x80u))
            return {ReadFrame::OtherFunction, 0};
        if (n < kExceptionLength)
            return {};
        return {crcHolds(data, kExceptionLength) ? ReadFrame::Exception : ReadFrame::BadCrc,
                kExceptionLength};
    }
    if (n < 3)
        return {};
    if (byteCount != kAnnouncedByteCount && data[2] != byteCount)
        return {ReadFrame::BadCount, 0};
    const std::size_t length = 5 + std::size_t{data[2]};
    if (n < length)
        return {};
    return {crcHolds(data, length) ? ReadFrame::Whole : ReadFrame::BadCrc, length};
}

Verdict judgeReply(Asked asked, const Frame &request, Strictness strictness,
                   const std::uint8_t *data, std::size_t n)
{
    if (asked == Asked::Nothing)
        return rejected(Reason::NoRequest, n);
    if (strictness == Strictness::WholeFrame) {
        const Senders from = sendersFor(asked, request);
        return isRead(asked) ? wholeRead(request, from, data, n)
                             : wholeWrite(request, from, data, n);
    }
    switch (asked) {
    case Asked::Read:
    case Asked::VoltageRead: return boardRead(asked, request, data, n);
    case Asked::AddressRead: return boardAddressRead(request, data, n);
    case Asked::SettingWrite: return boardSettingWrite(request, data, n);
    case Asked::AddressChange: return boardAddressChange(request, data, n);
    case Asked::Nothing: break;
    }
    return rejected(Reason::NoRequest, n);
}

const ReasonWords &wordsFor(Reason reason)
{
    for (const ReasonWords &w : kWords)
        if (w.reason == reason)
            return w;
    return kWords[0];  // not reached: every reason has its row
}

} // namespace modbus
