#include "registers/registermap.h"

#include <cfloat>
#include <cmath>

namespace registers {

namespace {

using R = DisplayRule;

// Words above the threshold are negative: the word minus 65536, so that a negative value reads back
// exactly as the write encoding (which adds 65536) stored it.
int wrapped(int v, int threshold)
{
    return v > threshold ? v - 65536 : v;
}

// v / 10^decimals with exactly `decimals` digits after the point and at least one before it.
std::string fixedPoint(int v, int decimals)
{
    const int divisor = decimals == 2 ? 100 : 10000;
    const unsigned magnitude = static_cast<unsigned>(v < 0 ? -v : v);
    std::string fraction = std::to_string(magnitude % divisor);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return (v < 0 ? "-" : "") + std::to_string(magnitude / divisor) + '.' + fraction;
}

} // namespace

std::string displayText(int r, std::uint16_t word)
{
    return valueText(r, word == 0xFFFF ? 0 : word);
}

std::string valueText(int r, std::uint16_t word)
{
    const int v = word;
    switch (registerInfo(r).rule) {
    case R::HundredthsWrap20000:
        return fixedPoint(wrapped(v, 20000), 2);
    case R::HundredthsWrap32768:
        return fixedPoint(wrapped(v, 32768), 2);
    case R::TenThousandths:
        return fixedPoint(v, 4);
    case R::Whole:
        break;
    }
    return std::to_string(v);
}

bool isWithinBound(int setting, float x)
{
    const float bound = registerInfo(setting + kFirstSetting).bound;
    return bound == kNoBound || (x >= -bound && x <= bound);
}

std::optional<float> toSingle(double entered)
{
    if (!std::isfinite(entered) || std::fabs(entered) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(entered);
}

std::optional<std::uint16_t> encodeSetting(int setting, float x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const int scale = registerInfo(setting + kFirstSetting).writeScale;
    float word = x * static_cast<float>(scale);
    // A negative word is wrapped once, as a signed 16-bit word: one below -32768 would wrap into
    // the positive half as the word of another value, so none is made of it.
    if (word < 0.0f) {
        if (std::nearbyint(word) < -32768.0f)
            return std::nullopt;
        word = word + 65536.0f;
    }
    word = std::nearbyint(word);  // the default rounding mode: nearest, ties to even
    if (!(word >= 0.0f && word <= 65535.0f))
        return std::nullopt;
    return static_cast<std::uint16_t>(word);
}

} // namespace registers
