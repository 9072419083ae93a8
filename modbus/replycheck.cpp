#include "modbus/replycheck.h"

#include <algorithm>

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

bool expectedFrom(const Expectation &e, std::uint8_t address)
{
    return e.from.empty() || std::find(e.from.begin(), e.from.end(), address) != e.from.end();
}

// A whole frame of `length` bytes with a right CRC: from the right address or not.
Verdict whole(const Expectation &e, const std::uint8_t *data, std::size_t length, Verdict::Kind good)
{
    if (!crcHolds(data, length))
        return {Verdict::BadCrc, length, 0};
    if (!expectedFrom(e, data[0]))
        return {Verdict::OtherAddress, length, data[0]};
    return {good, length, good == Verdict::Exception ? data[2] : 0};
}

} // namespace

Expectation expectRead(std::uint8_t address, int count)
{
    return {kReadHoldingRegisters, count, 0, {address}};
}

Expectation expectReadFromAny(int count)
{
    return {kReadHoldingRegisters, count, 0, {}};
}

Expectation expectWrite(const Frame &request, std::vector<std::uint8_t> from)
{
    return {kWriteSingleRegister, 0, request[2], std::move(from)};
}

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

Verdict judge(const Expectation &e, const std::uint8_t *data, std::size_t n, bool ended)
{
    if (!e.isWrite()) {
        const ReadFrame frame = checkReadFrame(data, n, e.function, 2 * e.registers);
        switch (frame.kind) {
        case ReadFrame::Incomplete:
            return {};
        case ReadFrame::OtherFunction:
        case ReadFrame::BadCount:
            return {Verdict::Malformed, n, 0};
        case ReadFrame::BadCrc:
            return {Verdict::BadCrc, frame.length, 0};
        case ReadFrame::Exception:
        case ReadFrame::Whole:
            break;
        }
        if (!expectedFrom(e, data[0]))
            return {Verdict::OtherAddress, frame.length, data[0]};
        if (frame.kind == ReadFrame::Exception)
            return {Verdict::Exception, frame.length, data[2]};
        return {Verdict::Good, frame.length, 0};
    }

    if (n < 2)
        return {};
    if (data[1] == (e.function | 0x80u)) {
        if (n < kExceptionLength)
            return {};
        return whole(e, data, kExceptionLength, Verdict::Exception);
    }
    if (data[1] != e.function)
        return {Verdict::Malformed, n, 0};

    const bool shortFrame = n >= kShortWriteLength && data[2] == e.registerHigh
                            && crcHolds(data, kShortWriteLength);
    if (n >= kWriteEchoLength) {
        const Verdict echo = whole(e, data, kWriteEchoLength, Verdict::Good);
        if (echo.kind == Verdict::Good || !shortFrame)
            return echo;
    }
    if (shortFrame) {
        const Verdict frame = whole(e, data, kShortWriteLength, Verdict::Good);
        if (frame.kind == Verdict::Good && !ended && n < kWriteEchoLength)
            return {Verdict::MaybeComplete, kShortWriteLength, 0};
        return frame;
    }
    return {};
}

} // namespace modbus
