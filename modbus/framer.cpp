#include "modbus/framer.h"

namespace modbus {

namespace {

bool crcHolds(const std::uint8_t *data, std::size_t length)
{
    const std::uint16_t crc = crc16(data, length - 2);
    return data[length - 2] == (crc & 0xFFu) && data[length - 1] == (crc >> 8);
}

Framing needMore(std::size_t more)
{
    return {Framing::NeedMore, more > 0 ? more : 1};
}

// A frame of `length` bytes, when they have all come: whole with its CRC, or a bad one.
Framing ofLength(const std::uint8_t *data, std::size_t n, std::size_t length)
{
    if (n < length)
        return needMore(length - n);
    if (!crcHolds(data, length))
        return {Framing::Invalid, length, Reason::BadCrc};
    return {Framing::Whole, length};
}

// A write's answer: eight bytes, or the six-byte form when its own CRC holds over its first four.
Framing writeAnswer(const std::uint8_t *data, std::size_t n)
{
    if (n < kShortWriteLength)
        return needMore(kShortWriteLength - n);
    const bool shortForm = crcHolds(data, kShortWriteLength);
    if (n >= kWriteAnswerLength && crcHolds(data, kWriteAnswerLength))
        return {Framing::Whole, kWriteAnswerLength};
    if (shortForm)
        return {Framing::Whole, kShortWriteLength, Reason::Short, n < kWriteAnswerLength};
    return ofLength(data, n, kWriteAnswerLength);
}

} // namespace

Framing frameReply(Asked asked, const Frame &request, const std::uint8_t *data, std::size_t n)
{
    if (asked == Asked::Nothing)
        return {Framing::Invalid, n, Reason::NoRequest};
    if (n < 2)
        return needMore(expectedReplyLength(asked, request) - n);
    const std::uint8_t function = request[1];
    if (data[1] == (function | 0x80u)) {
        Framing framing = ofLength(data, n, kExceptionLength);
        framing.exception = framing.kind == Framing::Whole;
        return framing;
    }
    if (data[1] != function)
        return {Framing::Invalid, n, Reason::OtherFunction};
    if (function == kWriteSingleRegister)
        return writeAnswer(data, n);
    if (n < 3)
        return needMore(expectedReplyLength(asked, request) - n);
    return ofLength(data, n, 5 + std::size_t{data[2]});
}

} // namespace modbus
