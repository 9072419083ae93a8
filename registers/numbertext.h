#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers typed into the window's boxes. One test serves every operation: a text is a number when it
// reads as a decimal number, with blanks (spaces, tabs) allowed around it:
//     [+|-] digits [. [digits]] [e|E [+|-] digits]    or    [+|-] . digits [e|E [+|-] digits]
// The decimal point is always '.', whatever the user's locale. "1e3", " 7 ", ".5", "5." and "+5" are
// numbers; "", "abc", "1,5", "0x10", "nan" and "inf" are not. A number too large for a double reads
// as infinity, one too small as zero, so that every conversion below refuses or accepts it the
// same way as any other value of its size.
namespace numbertext {

// The value of a numeric text, or nothing when the text is not a number.
std::optional<double> parse(std::string_view text);

inline bool isNumeric(std::string_view text) { return parse(text).has_value(); }

// "Rounded down" (toward minus infinity) to a byte: nothing outside 0 to 255.
std::optional<std::uint8_t> floorToByte(double value);

// Rounded to the nearest integer, halves to the even neighbour, then taken as a byte: nothing
// outside 0 to 255 (255.5 rounds to 256 and is refused).
std::optional<std::uint8_t> roundToByte(double value);

// Rounded to the nearest integer, halves to the even neighbour: nothing outside the 32-bit range.
std::optional<std::int32_t> roundToInt32(double value);

// Rounded down to an integer: nothing outside the 32-bit range.
std::optional<std::int32_t> floorToInt32(double value);

} // namespace numbertext
