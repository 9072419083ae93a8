#include "sim/measurements.h"

#include <algorithm>
#include <cmath>

#include "registers/calibration.h"

namespace sim {

namespace {

using registers::DisplayRule;

// The registers the simulation singles out, by their names in the register map.
constexpr int kAirTemperature = registers::registerNamed("air_temperature");
constexpr int kAirHumidity = registers::registerNamed("air_humidity");
constexpr int kIrradiance = registers::registerNamed("irradiance");
constexpr int kSoilTemperature = registers::registerNamed("soil_temperature");
constexpr int kSoilMoisture = registers::registerNamed("soil_moisture");
constexpr int kCarbonDioxide = registers::registerNamed("co2");
constexpr int kSoilTemperatureVoltage = registers::kProbeVoltageRow;
constexpr int kSoilMoistureVoltage = registers::registerNamed("soil_moisture_voltage");
constexpr int kCarbonDioxideVoltage = registers::registerNamed("co2_voltage");
static_assert(kAirTemperature >= 0 && kAirHumidity >= 0 && kIrradiance >= 0
                  && kSoilTemperature >= 0 && kSoilMoisture >= 0 && kCarbonDioxide >= 0
                  && kSoilMoistureVoltage >= 0 && kCarbonDioxideVoltage >= 0,
              "every register the simulation names is in the register map");

// The drift keeps 98 % of its offset per sample and takes the rest as fresh randomness, so that it
// wanders with the channel's spread as its standard deviation.
constexpr double kDriftMemory = 0.98;

bool isSigned(DisplayRule rule)
{
    return rule == DisplayRule::HundredthsWrap20000 || rule == DisplayRule::HundredthsWrap32768;
}

double scaleOf(DisplayRule rule)
{
    switch (rule) {
    case DisplayRule::HundredthsWrap20000:
    case DisplayRule::HundredthsWrap32768:
        return 100.0;
    case DisplayRule::TenThousandths:
        return 10000.0;
    case DisplayRule::Whole:
        break;
    }
    return 1.0;
}

// The soil-temperature probe gives about 2352 at 20 degrees and 352 at 50 degrees.
double soilTemperatureVoltage(double celsius) { return 2352.0 - (celsius - 20.0) * 2000.0 / 30.0; }
double soilMoistureVoltage(double percent) { return 400.0 + percent * 24.0; }
double carbonDioxideVoltage(double ppm) { return 400.0 + ppm * 0.32; }

} // namespace

std::uint16_t wordOf(int r, double value)
{
    const DisplayRule rule = registers::registerMap()[static_cast<std::size_t>(r)].rule;
    const double scaled = std::round(value * scaleOf(rule));
    if (isSigned(rule)) {
        const long v = std::lround(std::clamp(scaled, -32768.0, 32767.0));
        return static_cast<std::uint16_t>(v < 0 ? v + 65536 : v);
    }
    return static_cast<std::uint16_t>(std::lround(std::clamp(scaled, 0.0, 65534.0)));
}

double valueOf(int r, std::uint16_t word)
{
    const DisplayRule rule = registers::registerMap()[static_cast<std::size_t>(r)].rule;
    const int v = isSigned(rule) && word >= 32768 ? int(word) - 65536 : int(word);
    return v / scaleOf(rule);
}

Measurements::Measurements(std::uint64_t seed, bool cold)
    : channels_{{
          // register          typical              spread noise  low     high
          {kAirTemperature,     cold ? -5.0 : 20.0,  2.0,   0.05,  -40.0,  80.0},
          {kAirHumidity,        50.0,                5.0,   0.2,   0.0,    100.0},
          {kIrradiance,         350.0,               80.0,  5.0,   0.0,    1400.0},
          {kSoilTemperature,    cold ? -0.5 : 18.5,  1.5,   0.03,  -30.0,  70.0},
          {kSoilMoisture,       32.0,                3.0,   0.1,   0.0,    100.0},
          {kCarbonDioxide,      600.0,               80.0,  5.0,   350.0,  5000.0},
      }},
      rng_(seed)
{
}

RegisterWords Measurements::typicalWords(bool cold)
{
    RegisterWords words{};
    const Measurements typical(0, cold);
    for (const Channel &c : typical.channels_)
        words[static_cast<std::size_t>(c.reg)] = wordOf(c.reg, c.typical);

    // Default settings, the register map's: no calibration offsets, unit coefficients, the probes'
    // usual ranges.
    for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r)
        words[static_cast<std::size_t>(r)] = registers::registerInfo(r).defaultWord;
    const auto measured = [&words](int r) {
        return valueOf(r, words[static_cast<std::size_t>(r)]);
    };
    words[kSoilTemperatureVoltage] =
        wordOf(kSoilTemperatureVoltage, soilTemperatureVoltage(measured(kSoilTemperature)));
    words[kSoilMoistureVoltage] =
        wordOf(kSoilMoistureVoltage, soilMoistureVoltage(measured(kSoilMoisture)));
    words[kCarbonDioxideVoltage] =
        wordOf(kCarbonDioxideVoltage, carbonDioxideVoltage(measured(kCarbonDioxide)));
    return words;
}

void Measurements::centreOn(const RegisterWords &words)
{
    for (Channel &c : channels_)
        c.typical = valueOf(c.reg, words[static_cast<std::size_t>(c.reg)]);
}

void Measurements::step(RegisterWords &words)
{
    std::normal_distribution<double> unit(0.0, 1.0);
    const double renewal = std::sqrt(1.0 - kDriftMemory * kDriftMemory);
    std::array<double, registers::kRegisterCount> value{};  // by register
    for (Channel &c : channels_) {
        c.drift = c.drift * kDriftMemory + c.spread * renewal * unit(rng_);
        const double v = std::clamp(c.typical + c.drift + c.noise * unit(rng_), c.low, c.high);
        value[static_cast<std::size_t>(c.reg)] = v;
        words[static_cast<std::size_t>(c.reg)] = wordOf(c.reg, v);
    }
    words[kSoilTemperatureVoltage] =
        wordOf(kSoilTemperatureVoltage, soilTemperatureVoltage(value[kSoilTemperature]));
    words[kSoilMoistureVoltage] =
        wordOf(kSoilMoistureVoltage, soilMoistureVoltage(value[kSoilMoisture]));
    words[kCarbonDioxideVoltage] =
        wordOf(kCarbonDioxideVoltage, carbonDioxideVoltage(value[kCarbonDioxide]));
}

} // namespace sim
