#pragma once

#include <optional>

namespace sim {

// The speed in baud that the tool has set on its end of the pseudo-terminal: the output speed of
// the terminal's settings, which the master side of the pair reads as well. Nothing when the
// settings cannot be read.
std::optional<int> terminalSpeed(int fd);

} // namespace sim
