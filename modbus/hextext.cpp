/*
 * Turns bytes into upper-case hexadecimal text, with appendHex() writing each byte's digits;
 * requests put the blank after a byte, received bytes before it.
 */
#include "modbus/hextext.h"

namespace modbus {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void appendHex(std::string &out, std::uint8_t b)
{
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
}

} // namespace

std::string FormatHex(std::uint8_t bb)
{
    std::string text;
    appendHex(text, bb);
    return text;
}

std::string requestText(const Frame &frame)
{
    std::string text;
    text.reserve(frame.size() * 3);
    for (const std::uint8_t b : frame) {
        appendHex(text, b);
        text.push_back(' ');
    }
    return text;
}

std::string receivedText(const std::uint8_t *data, std::size_t n)
{
    std::string text;
    text.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(' ');
        appendHex(text, data[i]);
    }
    return text;
}

std::string ShowHex(const std::vector<std::uint8_t> &inx)
{
    return receivedText(inx.data(), inx.size());
}

std::string ShowModbusDateHex(const std::vector<std::uint8_t> &inx)
{
    // Three bytes precede the data and two CRC bytes follow it: 7 bytes show elements 3 and 4.
    // Under 5 bytes the unsigned size() - 5 would wrap to a huge length.
    if (inx.size() < 6)
        return {};
    return receivedText(inx.data() + 3, inx.size() - 5);
}

} // namespace modbus
