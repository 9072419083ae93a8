#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace registers {

inline constexpr int kRegisterCount = 24;  // rows of the value grid, register indexes 0 to 23
inline constexpr int kSettingCount = 18;   // settings 0 to 17 ...
inline constexpr int kFirstSetting = 6;    // ... are registers 6 to 23
inline constexpr int kNoSetting = -1;

// How a register word becomes the text of its value box.
enum class DisplayRule {
    HundredthsWrap20000,  // v / 100, "#0.00"; words above 20000 are negative
    HundredthsWrap32768,  // v / 100, "#0.00"; words above 32768 are negative
    TenThousandths,       // v / 10000, "#0.0000"; never negative
    Whole,                // v in decimal digits
};

struct RegisterInfo {
    std::string_view caption;  // the text beside the value box
    std::string_view unit;     // measurements only; empty for settings
    DisplayRule rule;
    int setting;               // setting index k, or kNoSetting for a measurement
    int writeScale;            // the entered value is multiplied by this before it is written
};

// The register map, indexed by register index r.
const std::array<RegisterInfo, kRegisterCount> &registerMap();

// The text shown in value box r for the register word `word`. The word 0xFFFF shows as zero.
std::string displayText(int r, std::uint16_t word);

// The value the word stands for by register r's display rule, 0xFFFF included: -0.01, 6.5535 or
// 65535, where the window shows zero; every other word reads as displayText has it. For a setting
// this is the text its write encoding turns back into the same word, wherever that write can
// reach the word at all.
std::string valueText(int r, std::uint16_t word);

// Settings 0 and 1 take only -10 to 10, both included, tested on the single-precision value.
bool isWithinBound(int setting, float x);

// The register word that setting k carries for the entered value x: scaled in single precision,
// negative results wrapped by 65536, rounded to the nearest integer with ties to even. Nothing when x
// is not finite or the word falls outside 0 to 65535.
std::optional<std::uint16_t> encodeSetting(int setting, float x);

// The entered number in single precision, or nothing when it is not finite or beyond single
// precision (1e39).
std::optional<float> toSingle(double entered);

} // namespace registers
