#include "storage/sizetext.h"

#include <limits>

namespace storage {

namespace {

constexpr struct {
    char unit;
    std::uint64_t bytes;
} kUnits[] = {
    {'T', 1'000'000'000'000}, {'G', 1'000'000'000}, {'M', 1'000'000}, {'k', 1'000},
};

} // namespace

std::optional<std::uint64_t> sizeFromText(std::string_view text)
{
    std::uint64_t number = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const std::uint64_t digit = std::uint64_t(text[at] - '0');
        if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    if (at == 0)
        return std::nullopt;
    std::uint64_t scale = 1;
    if (at < text.size()) {
        // Either case: "2g" is "2G".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        for (const auto &u : kUnits) {
            if (lower(text[at]) == lower(u.unit)) {
                scale = u.bytes;
                ++at;
                break;
            }
        }
    }
    if (at < text.size() && (text[at] == 'B' || text[at] == 'b'))
        ++at;
    if (at != text.size() || number == 0)
        return std::nullopt;
    if (number > std::numeric_limits<std::uint64_t>::max() / scale)
        return std::nullopt;
    return number * scale;
}

std::string sizeText(std::uint64_t bytes)
{
    for (const auto &u : kUnits) {
        if (bytes >= u.bytes && bytes % u.bytes == 0)
            return std::to_string(bytes / u.bytes) + u.unit;
    }
    return std::to_string(bytes);
}

} // namespace storage
