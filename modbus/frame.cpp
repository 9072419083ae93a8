/*
 * Builds the eight-byte requests: each builder lays out bytes 0 to 5 with two zero placeholders
 * behind them, and closed() overwrites those with the CRC, computed through a table made at
 * compile time.
 */
#include "modbus/frame.h"


namespace modbus {

namespace {

// Entry b is what eight shift steps make of b alone, so crc16() takes a whole byte per lookup;
// entry 1 is 0xC0C1.
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        std::uint16_t crc = static_cast<std::uint16_t>(b);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                             : static_cast<std::uint16_t>(crc >> 1);
        table[b] = crc;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

Frame closed(Frame frame)
{
    closeFrame(frame);
    return frame;
}

} // namespace

std::uint16_t crc16(const std::uint8_t *data, std::size_t n)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFFu]);
    return crc;
}

CrcBytes closeFrame(Frame &frame)
{
    // Six bytes only: the CRC's own places stay out of the sum, so closing a frame again after
    // changing an operand is right too.
    const CrcBytes crc = crcBytes(crc16(frame.data(), 6));
    frame[6] = crc.low;
    frame[7] = crc.high;
    return crc;
}

Frame pollRequest(std::uint8_t address, std::uint8_t function, std::uint8_t start, std::uint8_t count)
{
    return closed({address, function, 0, start, 0, count, 0, 0});
}

Frame settingWriteRequest(std::uint8_t address, std::uint8_t setting, std::uint16_t value)
{
    // High byte first: value 300 (0x012C) goes out as 01, 2C.
    return closed({address, kWriteSingleRegister, kSettingBlockHigh, setting,
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFFu), 0, 0});
}

Frame addressChangeRequest(std::uint8_t oldAddress, std::uint8_t newAddress)
{
    return closed({oldAddress, kWriteSingleRegister, kAddressRegisterHigh, 0, 0, newAddress, 0, 0});
}

Frame addressReadRequest()
{
    return closed({kAddressReadStation, kReadHoldingRegisters, 0, 0, 0, 1, 0, 0});
}


} // namespace modbus
