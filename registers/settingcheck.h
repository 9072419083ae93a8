#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

// The checks a setting write makes before anything is sent, in the order the window makes them:
// the typed text must be a number, within single precision, within -10 to 10 for settings 0 and 1,
// and encodable as a register word; the device address text must round to a byte. The window and
// the command line both write through these, so a value is refused or encoded the same by both.
namespace registers {

enum class SettingRefusal {
    NotNumeric,   // "你输入的值有误，请输入0-9的数据，不能含字母！"
    OutOfBound,   // settings 0 and 1 only: "你输入的值有误，正确的值范围为-10到10!"
    WordRange,    // beyond single precision, or no word from 0 to 65535: "你输入的值超出范围，无法写入设备!"
    BadStation,   // the device address does not round to 0 to 255: "你输入的设备地址格式有误!"
};

// What a setting write puts on the line: the device address byte and the register word.
struct SettingWrite {
    std::uint8_t address = 0;
    std::uint16_t word = 0;
};

// Setting k (0 to 17) with the typed text `value`, to the device whose address is typed as
// `station` (rounded to the nearest byte, ties to even, as the window's write does).
std::variant<SettingWrite, SettingRefusal> checkSettingWrite(int k, std::string_view value,
                                                             std::string_view station);

// The window's message for a refusal (UTF-8).
std::string_view refusalText(SettingRefusal refusal);

} // namespace registers
