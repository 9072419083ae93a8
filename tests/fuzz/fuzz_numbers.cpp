// Arbitrary texts through the one numeric test and its conversions, and arbitrary words and values
// through the register codec. The oracle for the test is the C library's own reading of the same
// text: both must agree on every text the test accepts.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registers/numbertext.h"
#include "registers/registermap.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto value = numbertext::parse(text);
    if (value) {
        check(!std::isnan(*value));
        std::string trimmed = text;
        while (!trimmed.empty() && isBlank(trimmed.back()))
            trimmed.pop_back();
        std::size_t first = 0;
        while (first < trimmed.size() && isBlank(trimmed[first]))
            ++first;
        trimmed.erase(0, first);
        char *end = nullptr;
        const double expected = std::strtod(trimmed.c_str(), &end);
        check(end == trimmed.c_str() + trimmed.size());
        // A value below the normal range may read as zero.
        check(expected == *value || (std::fabs(expected) < DBL_MIN && *value == 0));

        const double v = *value;
        const auto floored = numbertext::floorToByte(v);
        check(floored.has_value() == (std::floor(v) >= 0 && std::floor(v) <= 255));
        if (floored)
            check(*floored == std::floor(v));
        const auto rounded = numbertext::roundToByte(v);
        check(rounded.has_value() == (std::nearbyint(v) >= 0 && std::nearbyint(v) <= 255));
        (void)numbertext::roundToInt32(v);
        (void)numbertext::floorToInt32(v);

        if (const auto x = registers::toSingle(v)) {
            for (int k = 0; k < registers::kSettingCount; ++k) {
                const auto word = registers::encodeSetting(k, *x);
                (void)word;
                (void)registers::isWithinBound(k, *x);
            }
        }
    }
    if (size >= 2) {
        const auto word = std::uint16_t(data[0] << 8 | data[1]);
        for (int r = 0; r < registers::kRegisterCount; ++r)
            check(!registers::displayText(r, word).empty());
    }
    return 0;
}
