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
    NotNumeric,   // refusals::kNotDigits
    OutOfBound,   // settings 0 and 1 only: refusals::kSettingRange
    WordRange,    // beyond single precision, or no word from -32768 (wrapped once) to 65535:
                  // refusals::kWordRange
    BadStation,   // the device address does not round to 0 to 255: refusals::kBadStation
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

// The window's message for a refusal (UTF-8): its source text in the catalogue ("Refusals").
std::string_view refusalText(SettingRefusal refusal);

} // namespace registers
