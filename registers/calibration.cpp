#include "registers/calibration.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "registers/numbertext.h"
#include "registers/refusals.h"

namespace registers {

namespace {

// A finite integral double as digits, a leading minus when negative, never "-0". Integral values
// print without a decimal point, so the C locale's decimal separator plays no part.
std::string integerText(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value + 0.0);
    return text;
}

} // namespace

modbus::Frame probeVoltageRequest(std::uint8_t address)
{
    return modbus::pollRequest(address, modbus::kReadHoldingRegisters,
                               std::uint8_t(kProbeVoltageRow), 1);
}

std::variant<CalibrationTexts, CalibrationRefusal>
computeCalibration(std::string_view lowVoltage, std::string_view highVoltage,
                   std::string_view lowResistance, std::string_view highResistance)
{
    const auto rh = numbertext::parse(highResistance);
    const auto rl = numbertext::parse(lowResistance);
    const auto uh = numbertext::parse(highVoltage);
    const auto ul = numbertext::parse(lowVoltage);
    if (!rh || !rl || !uh || !ul)
        return CalibrationRefusal::NotNumeric;
    const double denominator = *uh - *ul;
    if (denominator == 0)
        return CalibrationRefusal::DivideByZero;
    const double ratio = (*rh - *rl) / denominator;
    const double slope = std::floor(1000000 * ratio);
    const double intercept = *rh - *uh * ratio;
    if (!std::isfinite(slope) || !std::isfinite(intercept) || std::fabs(intercept) > FLT_MAX)
        return CalibrationRefusal::ResultRange;
    const auto d = float(intercept);
    const double scaled = std::floor(100 * double(d));
    if (std::fabs(scaled) > FLT_MAX)
        return CalibrationRefusal::ResultRange;
    return CalibrationTexts{integerText(slope), integerText(double(float(scaled)))};
}

std::string_view refusalText(CalibrationRefusal refusal)
{
    switch (refusal) {
    case CalibrationRefusal::NotNumeric: return refusals::kNotDigits;
    case CalibrationRefusal::DivideByZero: return refusals::kDivideByZero;
    case CalibrationRefusal::ResultRange: return refusals::kResultRange;
    }
    return {};
}

} // namespace registers
