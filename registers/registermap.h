#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "i18n/textmark.h"

namespace registers {

// How a register word becomes the text of its value box.
enum class DisplayRule {
    HundredthsWrap20000,  // v / 100, "#0.00"; words above 20000 are negative
    HundredthsWrap32768,  // v / 100, "#0.00"; words above 32768 are negative
    TenThousandths,       // v / 10000, "#0.0000"; never negative
    Whole,                // v in decimal digits
};

// What a register is to the jobs that single it out; most registers are nothing in particular.
enum class Role {
    None,
    ProbeVoltage,          // the soil-temperature probe's live voltage: the probe read asks for it
    CalibrationSlope,      // the probe calibration's slope goes into this row's box
    CalibrationIntercept,  // and its intercept into this one
};

inline constexpr int kNoSetting = -1;
inline constexpr float kNoBound = 0.0f;

// Everything about one register, in one row.
struct RegisterInfo {
    std::string_view name;     // stable ASCII name, for scripts: "air_temperature", ...
    std::string_view caption;  // the text beside the value box, the Chinese source text ...
    std::string_view unit;     // ... and the unit, measurements only (empty for settings); both
                               // marked for the catalogue, context "Registers", and translated
                               // where they are shown
    DisplayRule rule;
    int setting;               // setting index k, or kNoSetting for a measurement
    int writeScale;            // the entered value is multiplied by this before it is written
    float bound;               // the entered value must lie within -bound to bound; kNoBound: any
    bool windowWrites;         // the window writes it: a setting whose write button is shown
    bool live;                 // a setting row holding a reading the board makes itself
    std::uint16_t defaultWord; // the word of a board fresh from the factory (settings only)
    Role role;
};

namespace table {

using R = DisplayRule;
constexpr float kTen = 10.0f;
constexpr std::uint16_t kMeasured = 0;  // no default: the word is what the board measures

// clang-format off
// The board's registers, indexed by register index r: the rows of the value grid.
inline constexpr RegisterInfo kRegisters[] = {
    // name, caption (the text beside the value box), unit
    //       display rule            k           scale  bound     write  live   default    role
    {"air_temperature", VR_TEXT("Registers", "温度值"), VR_TEXT("Registers", "℃"),
         R::HundredthsWrap20000, kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"air_humidity", VR_TEXT("Registers", "湿度值"), VR_TEXT("Registers", "%Rh"),
         R::HundredthsWrap20000, kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"irradiance", VR_TEXT("Registers", "辐照度"), VR_TEXT("Registers", "W/M2"),
         R::Whole,               kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"soil_temperature", VR_TEXT("Registers", "土壤温度"), VR_TEXT("Registers", "℃"),
         R::HundredthsWrap32768, kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"soil_moisture", VR_TEXT("Registers", "土壤水分"), VR_TEXT("Registers", "%"),
         R::HundredthsWrap32768, kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"co2", VR_TEXT("Registers", "二氧化碳"), VR_TEXT("Registers", "ppm"),
         R::Whole,               kNoSetting, 0,     kNoBound, false, false, kMeasured, Role::None},
    {"air_temperature_calibration", VR_TEXT("Registers", "环境温度校准"), "",
         R::HundredthsWrap32768, 0,          100,   kTen,     true,  false, 0,         Role::None},
    {"air_humidity_calibration", VR_TEXT("Registers", "环境湿度校准"), "",
         R::HundredthsWrap32768, 1,          100,   kTen,     true,  false, 0,         Role::CalibrationSlope},
    {"soil_temperature_coefficient", VR_TEXT("Registers", "土壤温度系数"), "",
         R::TenThousandths,      2,          10000, kNoBound, true,  false, 10000,     Role::CalibrationIntercept},
    {"soil_temperature_offset", VR_TEXT("Registers", "土壤温度偏移"), "",
         R::Whole,               3,          1,     kNoBound, true,  false, 0,         Role::None},
    {"soil_temperature_voltage", VR_TEXT("Registers", "土壤温度电压实时值"), "",
         R::Whole,               4,          1,     kNoBound, false, true,  kMeasured, Role::ProbeVoltage},
    {"soil_temperature_voltage_max", VR_TEXT("Registers", "土壤温度电压最大值"), "",
         R::Whole,               5,          1,     kNoBound, true,  false, 3300,      Role::None},
    {"soil_moisture_coefficient", VR_TEXT("Registers", "土壤水分系数"), "",
         R::TenThousandths,      6,          10000, kNoBound, true,  false, 10000,     Role::None},
    {"soil_moisture_offset", VR_TEXT("Registers", "土壤水分偏移值"), "",
         R::Whole,               7,          1,     kNoBound, true,  false, 0,         Role::None},
    {"soil_moisture_voltage", VR_TEXT("Registers", "土壤水分电压实时值"), "",
         R::Whole,               8,          1,     kNoBound, false, true,  kMeasured, Role::None},
    {"soil_moisture_voltage_min", VR_TEXT("Registers", "土壤水分电压最小值"), "",
         R::Whole,               9,          1,     kNoBound, true,  false, 400,       Role::None},
    {"soil_moisture_voltage_max", VR_TEXT("Registers", "土壤水分电压最大值"), "",
         R::Whole,               10,         1,     kNoBound, true,  false, 2800,      Role::None},
    {"soil_moisture_display_min", VR_TEXT("Registers", "土壤水分显示最小值"), "",
         R::Whole,               11,         1,     kNoBound, true,  false, 0,         Role::None},
    {"soil_moisture_display_max", VR_TEXT("Registers", "土壤水分显示最大值"), "",
         R::Whole,               12,         1,     kNoBound, true,  false, 100,       Role::None},
    {"co2_voltage", VR_TEXT("Registers", "二氧化碳电压实时值"), "",
         R::Whole,               13,         1,     kNoBound, true,  true,  kMeasured, Role::None},
    {"co2_voltage_min", VR_TEXT("Registers", "二氧化碳电压最小值"), "",
         R::Whole,               14,         1,     kNoBound, true,  false, 400,       Role::None},
    {"co2_voltage_max", VR_TEXT("Registers", "二氧化碳电压最大值"), "",
         R::Whole,               15,         1,     kNoBound, true,  false, 2000,      Role::None},
    {"co2_display_min", VR_TEXT("Registers", "二氧化碳显示最小值"), "",
         R::Whole,               16,         1,     kNoBound, true,  false, 0,         Role::None},
    {"co2_display_max", VR_TEXT("Registers", "二氧化碳显示最大值"), "",
         R::Whole,               17,         1,     kNoBound, true,  false, 5000,      Role::None},
};
// clang-format on

} // namespace table

inline constexpr int kRegisterCount = int(std::size(table::kRegisters));  // 24, all polled at once

namespace table {

// The checks of the table, made as it compiles.

constexpr int firstSetting()
{
    int r = 0;
    while (r < kRegisterCount && kRegisters[r].setting == kNoSetting)
        ++r;
    return r;
}

// Measurements first, then settings 0, 1, ... in register order, with a write scale each; a
// register the window writes or the simulator presets is a setting, and a live one is not preset.
constexpr bool isWellFormed()
{
    for (int r = 0; r < kRegisterCount; ++r) {
        const RegisterInfo &i = kRegisters[r];
        const bool setting = r >= firstSetting();
        if (setting ? i.setting != r - firstSetting() || i.writeScale <= 0 || !i.unit.empty()
                    : i.setting != kNoSetting || i.windowWrites || i.defaultWord != 0
                          || i.bound != kNoBound)
            return false;
        if (i.live && i.defaultWord != 0)
            return false;
    }
    return true;
}

// Every register named and captioned, no name or caption twice: scripts and the profile find a
// register by either.
constexpr bool hasDistinctNames()
{
    for (int r = 0; r < kRegisterCount; ++r) {
        if (kRegisters[r].name.empty() || kRegisters[r].caption.empty())
            return false;
        for (int q = 0; q < r; ++q) {
            const RegisterInfo &a = kRegisters[q], &b = kRegisters[r];
            if (a.name == b.name || a.caption == b.caption)
                return false;
        }
    }
    return true;
}

constexpr int countOf(Role role)
{
    int n = 0;
    for (const RegisterInfo &i : kRegisters)
        n += i.role == role ? 1 : 0;
    return n;
}

} // namespace table

inline constexpr int kFirstSetting = table::firstSetting();            // settings 0 to 17 are ...
inline constexpr int kSettingCount = kRegisterCount - kFirstSetting;  // ... registers 6 to 23

static_assert(table::isWellFormed(), "measurements first, then the settings in order");
static_assert(table::hasDistinctNames(), "one name and one caption for each register");
static_assert(table::countOf(Role::ProbeVoltage) == 1
                  && table::countOf(Role::CalibrationSlope) == 1
                  && table::countOf(Role::CalibrationIntercept) == 1,
              "each role belongs to one register");

// The register map, indexed by register index r: every row.
constexpr const RegisterInfo (&registerMap())[kRegisterCount]
{
    return table::kRegisters;
}

// Register r's row; std::out_of_range unless 0 <= r < kRegisterCount.
constexpr const RegisterInfo &registerInfo(int r)
{
    if (r < 0 || r >= kRegisterCount)
        throw std::out_of_range("registers::registerInfo");
    return table::kRegisters[r];
}

// The register with the role (one of those that belong to one register).
constexpr int registerWith(Role role)
{
    int r = 0;
    while (r < kRegisterCount - 1 && table::kRegisters[r].role != role)
        ++r;
    return r;
}

// The register named `name` ("soil_moisture"), or -1.
constexpr int registerNamed(std::string_view name)
{
    for (int r = 0; r < kRegisterCount; ++r) {
        if (table::kRegisters[r].name == name)
            return r;
    }
    return -1;
}

// Whether a write of register r is carried out and then held, so that reading it back verifies it:
// a setting that is no live reading (the board overwrites rows 10, 14 and 19 with what it
// measures). The command line writes only these, since it verifies every write; the window writes
// row 19 all the same.
constexpr bool holdsWhatIsWritten(int r)
{
    return registerInfo(r).setting != kNoSetting && !registerInfo(r).live;
}

// How many steps of a value's last digit make one under `rule`: 100 for "#0.00", 10000 for
// "#0.0000", 1 for whole numbers.
constexpr int stepsPerUnit(DisplayRule rule)
{
    switch (rule) {
    case DisplayRule::HundredthsWrap20000:
    case DisplayRule::HundredthsWrap32768: return 100;
    case DisplayRule::TenThousandths: return 10000;
    case DisplayRule::Whole: break;
    }
    return 1;
}

// The value the word stands for under `rule`, as a whole number of its last digit's steps: under
// HundredthsWrap20000 the word 12345 is 12345 (123.45) and 20001 is -45535 (-455.35): words above
// the rule's threshold are negative, the word minus 65536, so that a negative value reads back
// exactly as the write encoding (which adds 65536) stored it. valueText writes this number.
constexpr int valueSteps(DisplayRule rule, std::uint16_t word)
{
    const int v = word;
    switch (rule) {
    case DisplayRule::HundredthsWrap20000: return v > 20000 ? v - 65536 : v;
    case DisplayRule::HundredthsWrap32768: return v > 32768 ? v - 65536 : v;
    case DisplayRule::TenThousandths:
    case DisplayRule::Whole: break;
    }
    return v;
}

// The word as the value boxes show it: 0xFFFF as zero, every other word as it is.
constexpr std::uint16_t shownWord(std::uint16_t word)
{
    return word == 0xFFFF ? 0 : word;
}

// The text shown in value box r for the register word `word`. The word 0xFFFF shows as zero.
std::string displayText(int r, std::uint16_t word);

// The number that displayText(r, word) writes, in steps of its last digit (stepsPerUnit of row
// r's rule): what value box r shows as a number, 0xFFFF as zero.
constexpr int displaySteps(int r, std::uint16_t word)
{
    return valueSteps(registerInfo(r).rule, shownWord(word));
}

// The value the word stands for by register r's display rule, 0xFFFF included: -0.01, 6.5535 or
// 65535, where the window shows zero; every other word reads as displayText has it. For a setting
// this is the text its write encoding turns back into the same word, wherever that write can
// reach the word at all.
std::string valueText(int r, std::uint16_t word);

// Whether x lies within setting k's bound (settings 0 and 1 take only -10 to 10, both included),
// tested on the single-precision value.
bool isWithinBound(int setting, float x);

// The register word that setting k carries for the entered value x: scaled in single precision,
// negative results wrapped by 65536, rounded to the nearest integer with ties to even. Nothing when x
// is not finite, the scaled value rounds below -32768 (it would wrap twice: -65535 is no word 1),
// or the word falls outside 0 to 65535 (so -0.5 unscaled, which wraps to 65535.5 and rounds to
// 65536, is refused as well).
std::optional<std::uint16_t> encodeSetting(int setting, float x);

// The entered number in single precision, or nothing when it is not finite or beyond single
// precision (1e39).
std::optional<float> toSingle(double entered);

} // namespace registers
