#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The fields of one JSON object, added one by one and written on one line.
class JsonLine final
{
public:
    // Text as a JSON string; bytes that are not well-formed UTF-8 each become U+FFFD.
    JsonLine &text(std::string_view key, std::string_view value);
    JsonLine &number(std::string_view key, long long value);
    JsonLine &real(std::string_view key, double value);
    JsonLine &boolean(std::string_view key, bool value);
    // Nanoseconds as seconds with six decimals (microseconds).
    JsonLine &seconds(std::string_view key, std::int64_t ns);
    // Bytes as upper-case hex pairs with one blank between them: "01 03 00".
    JsonLine &hex(std::string_view key, const std::uint8_t *data, std::size_t n);
    JsonLine &numbers(std::string_view key, const std::vector<long long> &values);
    // Another object's fields, appended.
    JsonLine &append(const JsonLine &other);

    // The fields without the braces.
    const std::string &fields() const { return fields_; }
    // The whole object: {"key":value,...}
    std::string object() const { return "{" + fields_ + "}"; }

private:
    JsonLine &key(std::string_view key);

    std::string fields_;
};

// Bytes as hex pairs with one blank between them.
std::string hexText(const std::uint8_t *data, std::size_t n);

} // namespace sim
