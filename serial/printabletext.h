#pragma once

#include <string>
#include <string_view>

// Text from outside the tool (another program's command name, a line of the settings file) made
// safe to print on a terminal, for the window and the command line alike. Plain C++.
namespace serial {

// `bytes` with each control character (U+0000 to U+001F, U+007F, U+0080 to U+009F: an escape
// sequence's ESC among them) and each byte that is not part of a well-formed UTF-8 character
// written as \xHH, its bytes in hex; every other character as it is.
std::string printableText(std::string_view bytes);

} // namespace serial
