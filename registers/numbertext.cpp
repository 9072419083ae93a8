#include "registers/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace numbertext {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The parts of a decimal number as the syntax above reads them.
struct Decimal {
    bool negative = false;
    std::string_view mantissa;  // digits and at most one point, without sign
    long exponent = 0;          // clamped far beyond the range of a double
};

std::optional<Decimal> scan(std::string_view s)
{
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        d.negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    d.mantissa = s.substr(start, i - start);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExponent = s[i++] == '-';
        if (i == s.size() || !isDigit(s[i]))
            return std::nullopt;
        for (; i < s.size() && isDigit(s[i]); ++i)
            d.exponent = std::min(d.exponent * 10 + (s[i] - '0'), 1'000'000L);
        if (negativeExponent)
            d.exponent = -d.exponent;
    }
    if (i != s.size())
        return std::nullopt;
    return d;
}

// The power of ten of the leading significant digit, for telling overflow from underflow.
long leadingMagnitude(const Decimal &d)
{
    long position = 0;  // power of ten of the digit before the point
    const std::size_t point = d.mantissa.find('.');
    const std::size_t intDigits = point == std::string_view::npos ? d.mantissa.size() : point;
    position = static_cast<long>(intDigits) - 1;
    for (const char c : d.mantissa) {
        if (c == '.')
            continue;
        if (c != '0')
            return position + d.exponent;
        --position;
    }
    return std::numeric_limits<long>::min() / 2;  // all zeros
}

std::optional<std::int32_t> toInt32(double integral)
{
    if (!(integral >= -2147483648.0 && integral <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(integral);
}

std::optional<std::uint8_t> toByte(double integral)
{
    if (!(integral >= 0.0 && integral <= 255.0))
        return std::nullopt;
    return static_cast<std::uint8_t>(integral);
}

} // namespace

std::optional<double> parse(std::string_view text)
{
    const std::string_view s = trimmed(text);
    const auto decimal = scan(s);
    if (!decimal)
        return std::nullopt;
    // from_chars takes no leading '+', and is independent of the C locale.
    const std::string_view unsigned_ = s.substr(s.front() == '+' || s.front() == '-' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = leadingMagnitude(*decimal) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != unsigned_.data() + unsigned_.size()) {
        return std::nullopt;
    }
    return decimal->negative ? -value : value;
}

std::optional<std::uint8_t> floorToByte(double value) { return toByte(std::floor(value)); }

std::optional<std::uint8_t> roundToByte(double value) { return toByte(std::nearbyint(value)); }

std::optional<std::int32_t> roundToInt32(double value) { return toInt32(std::nearbyint(value)); }

std::optional<std::int32_t> floorToInt32(double value) { return toInt32(std::floor(value)); }

} // namespace numbertext
