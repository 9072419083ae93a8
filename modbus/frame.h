#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace modbus {

// One request on the line: address, function, two 16-bit operands (high byte first), CRC low, CRC high.
using Frame = std::array<std::uint8_t, 8>;

inline constexpr std::uint8_t kReadHoldingRegisters = 3;
inline constexpr std::uint8_t kWriteSingleRegister = 6;
inline constexpr std::uint8_t kAddressReadStation = 250;  // the address the address read goes to
inline constexpr std::uint8_t kHighestAddress = 250;      // device addresses run from 1 to this
inline constexpr std::uint8_t kSettingBlockHigh = 0x0A;   // settings are written at 0x0A00 + k
inline constexpr std::uint8_t kAddressRegisterHigh = 0x0B; // the device address is written at 0x0B00

// The two bytes of a CRC in the order they go on the line.
struct CrcBytes {
    std::uint8_t low = 0;   // the CRC's low-order byte, sent first (frame byte 6)
    std::uint8_t high = 0;  // its high-order byte, sent second (frame byte 7)
};

// CRC-16/MODBUS (reflected 0xA001, start 0xFFFF, no final xor) over the bytes 0 to n - 1.
std::uint16_t crc16(const std::uint8_t *data, std::size_t n);

// A CRC split into the bytes that go on the line.
constexpr CrcBytes crcBytes(std::uint16_t crc)
{
    return {static_cast<std::uint8_t>(crc & 0xFFu), static_cast<std::uint8_t>(crc >> 8)};
}

// Computes the CRC over bytes 0 to 5 as they stand and stores it in bytes 6 and 7.
CrcBytes closeFrame(Frame &frame);

// The requests, each closed by its CRC. A read of `count` registers from `start` on, the probe
// voltage's alone included, is a poll request.
Frame pollRequest(std::uint8_t address, std::uint8_t function, std::uint8_t start, std::uint8_t count);
Frame settingWriteRequest(std::uint8_t address, std::uint8_t setting, std::uint16_t value);
Frame addressChangeRequest(std::uint8_t oldAddress, std::uint8_t newAddress);
Frame addressReadRequest();

} // namespace modbus
