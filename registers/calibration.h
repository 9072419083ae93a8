#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "modbus/frame.h"
#include "registers/registermap.h"

// The soil-temperature probe: the read of its live voltage, and its calibration, the straight line
// through two reference points, resistance over voltage. The slope, scaled by 10^6 and rounded
// down, is the text for the slope's box (row 7); the intercept, rounded to single precision,
// scaled by 100 and rounded down, the text for the intercept's box (row 8).
namespace registers {

inline constexpr int kProbeVoltageRow = registerWith(Role::ProbeVoltage);        // 10
inline constexpr int kSlopeRow = registerWith(Role::CalibrationSlope);           // 7
inline constexpr int kInterceptRow = registerWith(Role::CalibrationIntercept);   // 8

// The read of the probe voltage alone from the device at `address`.
modbus::Frame probeVoltageRequest(std::uint8_t address);

enum class CalibrationRefusal {
    NotNumeric,    // one of the four texts is not a number: refusals::kNotDigits
    DivideByZero,  // the two voltages are equal: refusals::kDivideByZero
    ResultRange,   // a result cannot be shown as a number: refusals::kResultRange
};

// The texts the compute puts into the value boxes of kSlopeRow and kInterceptRow.
struct CalibrationTexts {
    std::string slope;
    std::string intercept;
};

// From the four texts of the calibration group: the voltages UL and UH, the resistances RL and RH.
std::variant<CalibrationTexts, CalibrationRefusal>
computeCalibration(std::string_view lowVoltage, std::string_view highVoltage,
                   std::string_view lowResistance, std::string_view highResistance);

// The window's message for a refusal (UTF-8): its source text in the catalogue ("Refusals").
std::string_view refusalText(CalibrationRefusal refusal);

} // namespace registers
