#include "registers/registermap.h"

#include <cfloat>
#include <cmath>

namespace registers {

namespace {

// v steps of 1 / divisor with exactly as many digits after the point as the divisor has zeros,
// and at least one before it.
std::string fixedPoint(int v, int divisor)
{
    const unsigned magnitude = static_cast<unsigned>(v < 0 ? -v : v);
    std::size_t decimals = 0;
    for (int d = divisor; d > 1; d /= 10)
        ++decimals;
    std::string fraction = std::to_string(magnitude % static_cast<unsigned>(divisor));
    fraction.insert(0, decimals - fraction.size(), '0');
    return (v < 0 ? "-" : "") + std::to_string(magnitude / static_cast<unsigned>(divisor)) + '.'
        + fraction;
}

} // namespace

std::string displayText(int r, std::uint16_t word)
{
    return valueText(r, shownWord(word));
}

std::string valueText(int r, std::uint16_t word)
{
    const DisplayRule rule = registerInfo(r).rule;
    const int steps = valueSteps(rule, word);
    const int divisor = stepsPerUnit(rule);
    return divisor == 1 ? std::to_string(steps) : fixedPoint(steps, divisor);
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
