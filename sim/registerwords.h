#pragma once

#include <array>
#include <cstdint>

#include "registers/registermap.h"

namespace sim {

// The words of the board's registers 0 to 23, as they go on the line.
using RegisterWords = std::array<std::uint16_t, registers::kRegisterCount>;

} // namespace sim
