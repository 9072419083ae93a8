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

Verdict judge(const Expectation &e, const std::uint8_t *data, std::size_t n, bool ended)
{
    if (n < 2)
        return {};
    if (data[1] == (e.function | 0x80u)) {
        if (n < kExceptionLength)
            return {};
        return whole(e, data, kExceptionLength, Verdict::Exception);
    }
    if (data[1] != e.function)
        return {Verdict::Malformed, n, 0};

    if (!e.isWrite()) {
        const std::size_t length = std::size_t(readReplyLength(e.registers));
        if (n < 3)
            return {};
        if (data[2] != 2 * e.registers)
            return {Verdict::Malformed, n, 0};
        if (n < length)
            return {};
        return whole(e, data, length, Verdict::Good);
    }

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
