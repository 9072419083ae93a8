#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modbus/frame.h"

namespace modbus {

// One byte as two upper-case hexadecimal digits: 10 gives "0A".
std::string FormatHex(std::uint8_t bb);

// The request text: each frame byte's two digits followed by one blank (24 characters).
std::string requestText(const Frame &frame);

// The text of received bytes: one blank before each byte's two digits; empty for no bytes.
std::string receivedText(const std::uint8_t *data, std::size_t n);

// The echo text of a whole byte array.
std::string ShowHex(const std::vector<std::uint8_t> &inx);

// The echo text of elements 3 to size - 3, the data bytes of a read reply; empty below 6 elements.
std::string ShowModbusDateHex(const std::vector<std::uint8_t> &inx);

} // namespace modbus
