#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registers/registermap.h"

// The registers by their stable ASCII names (the register map's first column), for scripts: the
// command line's NAME arguments, the keys of its JSON and CSV output and the lines of a settings
// profile.
namespace registers {

// The name of register r: "air_temperature", ..., "co2_display_max".
std::string_view registerName(int r);

// The register index of a name or a caption ("soil_temperature_offset" or "土壤温度偏移").
std::optional<int> registerByName(std::string_view name);

// The header row of every CSV file of values over time (the window's session log, `vr2750k
// monitor --csv`, the trend window's export): "time", then the names of registers 0 to
// count - 1, comma-separated, without a line end: "time,air_temperature,air_humidity,...". The
// same in every language; a writer that adds columns puts them after these.
std::string valuesHeader(int count = kRegisterCount);

} // namespace registers
