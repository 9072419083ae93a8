#pragma once

#include <string>
#include <string_view>

#include "sim/registerwords.h"

namespace sim {

// Sets words from text of "REGISTER VALUE" lines: register 0 to 23, value 0 to 65535 (decimal or
// 0x hex) or -32768 to -1 (stored as two's complement); blank lines and text after # are skipped.
// False, with the line and reason in `error`, on the first line that is not of that form; the
// words are then unchanged.
[[nodiscard]] bool parseRegisterText(std::string_view text, RegisterWords &words,
                                     std::string &error);

// The same for a file's contents.
[[nodiscard]] bool readRegisterFile(const std::string &path, RegisterWords &words,
                                    std::string &error);

} // namespace sim
