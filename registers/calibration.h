#pragma once

#include <string>
#include <string_view>
#include <variant>

// The soil-temperature probe's calibration: the straight line through two reference points,
// resistance over voltage. Its slope, scaled by 10^6 and rounded down, is the text for box 7; its
// intercept, rounded to single precision, scaled by 100 and rounded down, the text for box 8.
namespace registers {

enum class CalibrationRefusal {
    NotNumeric,    // one of the four texts is not a number: refusals::kNotDigits
    DivideByZero,  // the two voltages are equal: refusals::kDivideByZero
    ResultRange,   // a result cannot be shown as a number: refusals::kResultRange
};

// The texts the compute puts into value boxes 7 and 8.
struct CalibrationTexts {
    std::string slope;      // box 7
    std::string intercept;  // box 8
};

// From the four texts of the calibration group: the voltages UL and UH, the resistances RL and RH.
std::variant<CalibrationTexts, CalibrationRefusal>
computeCalibration(std::string_view lowVoltage, std::string_view highVoltage,
                   std::string_view lowResistance, std::string_view highResistance);

// The window's message for a refusal (UTF-8).
std::string_view refusalText(CalibrationRefusal refusal);

} // namespace registers
