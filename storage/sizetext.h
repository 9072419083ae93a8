#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sizes as the technician writes them (--log-limit, log-limit=): a whole number of bytes, or of
// k, M, G or T, powers of 1000 as a disk's size is given ("2G" is 2,000,000,000 bytes), with or
// without a "B" after it; from one byte on.
namespace storage {

std::optional<std::uint64_t> sizeFromText(std::string_view text);

// A size in the shortest of those forms that is exact: "2G", "150M", "1234".
std::string sizeText(std::uint64_t bytes);

} // namespace storage
