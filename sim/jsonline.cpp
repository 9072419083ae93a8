#include "sim/jsonline.h"

#include <cstdio>

#include "modbus/hextext.h"

namespace sim {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned b = at(i);
    std::size_t n = 0;
    unsigned low = 0x80;   // the range of the second byte
    unsigned high = 0xBF;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + n > s.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    }
    return n;
}

// A JSON string. Bytes that are not well-formed UTF-8 (a path may hold any bytes) each become
// U+FFFD, so the line stays valid JSON.
void appendQuoted(std::string &out, std::string_view s)
{
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
            ++i;
        } else if (const std::size_t n = utf8Length(s, i); n > 0) {
            out.append(s, i, n);
            i += n;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

} // namespace

std::string hexText(const std::uint8_t *data, std::size_t n)
{
    // The echo text without its leading blank.
    std::string s = modbus::receivedText(data, n);
    return s.empty() ? s : s.substr(1);
}

JsonLine &JsonLine::key(std::string_view key)
{
    if (!fields_.empty())
        fields_ += ',';
    appendQuoted(fields_, key);
    fields_ += ':';
    return *this;
}

JsonLine &JsonLine::text(std::string_view k, std::string_view value)
{
    key(k);
    appendQuoted(fields_, value);
    return *this;
}

JsonLine &JsonLine::number(std::string_view k, long long value)
{
    key(k);
    fields_ += std::to_string(value);
    return *this;
}

JsonLine &JsonLine::real(std::string_view k, double value)
{
    key(k);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    fields_ += text;
    return *this;
}

JsonLine &JsonLine::boolean(std::string_view k, bool value)
{
    key(k);
    fields_ += value ? "true" : "false";
    return *this;
}

JsonLine &JsonLine::seconds(std::string_view k, std::int64_t ns)
{
    key(k);
    const char *sign = ns < 0 ? "-" : "";
    const std::uint64_t magnitude = ns < 0 ? std::uint64_t(-(ns + 1)) + 1 : std::uint64_t(ns);
    const std::uint64_t micro = magnitude / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%06llu", sign,
                  static_cast<unsigned long long>(micro / 1000000),
                  static_cast<unsigned long long>(micro % 1000000));
    fields_ += text;
    return *this;
}

JsonLine &JsonLine::hex(std::string_view k, const std::uint8_t *data, std::size_t n)
{
    return text(k, hexText(data, n));
}

JsonLine &JsonLine::numbers(std::string_view k, const std::vector<long long> &values)
{
    key(k);
    fields_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            fields_ += ',';
        fields_ += std::to_string(values[i]);
    }
    fields_ += ']';
    return *this;
}

JsonLine &JsonLine::append(const JsonLine &other)
{
    if (!other.fields_.empty()) {
        if (!fields_.empty())
            fields_ += ',';
        fields_ += other.fields_;
    }
    return *this;
}

} // namespace sim
