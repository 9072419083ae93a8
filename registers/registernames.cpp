#include "registers/registernames.h"

#include <array>

#include "registers/registermap.h"

namespace registers {

namespace {

constexpr std::array<std::string_view, kRegisterCount> kNames{
    "air_temperature",              // 0
    "air_humidity",                 // 1
    "irradiance",                   // 2
    "soil_temperature",             // 3
    "soil_moisture",                // 4
    "co2",                          // 5
    "air_temperature_calibration",  // 6, setting 0
    "air_humidity_calibration",     // 7
    "soil_temperature_coefficient", // 8
    "soil_temperature_offset",      // 9
    "soil_temperature_voltage",     // 10, live value
    "soil_temperature_voltage_max", // 11
    "soil_moisture_coefficient",    // 12
    "soil_moisture_offset",         // 13
    "soil_moisture_voltage",        // 14, live value
    "soil_moisture_voltage_min",    // 15
    "soil_moisture_voltage_max",    // 16
    "soil_moisture_display_min",    // 17
    "soil_moisture_display_max",    // 18
    "co2_voltage",                  // 19, live value
    "co2_voltage_min",              // 20
    "co2_voltage_max",              // 21
    "co2_display_min",              // 22
    "co2_display_max",              // 23
};

} // namespace

std::string_view registerName(int r)
{
    return kNames.at(static_cast<std::size_t>(r));
}

std::optional<int> registerByName(std::string_view name)
{
    for (int r = 0; r < kRegisterCount; ++r) {
        if (kNames[std::size_t(r)] == name || registerMap()[std::size_t(r)].caption == name)
            return r;
    }
    return std::nullopt;
}

} // namespace registers
