#pragma once

#include <optional>
#include <string_view>

// The registers by their stable ASCII names (the register map's first column), for scripts: the
// command line's NAME arguments, the keys of its JSON and CSV output and the lines of a settings
// profile.
namespace registers {

// The name of register r: "air_temperature", ..., "co2_display_max".
std::string_view registerName(int r);

// The register index of a name or a caption ("soil_temperature_offset" or "土壤温度偏移").
std::optional<int> registerByName(std::string_view name);

} // namespace registers
