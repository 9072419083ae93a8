#include "registers/registermap.h"

#include <cfloat>
#include <cmath>

namespace registers {

namespace {

using R = DisplayRule;

constexpr std::array<RegisterInfo, kRegisterCount> kMap{{
    // caption                         unit      display rule            k           scale
    {"温度值",                          "℃",     R::HundredthsWrap20000, kNoSetting, 0},
    {"湿度值",                          "%Rh",    R::HundredthsWrap20000, kNoSetting, 0},
    {"辐照度",                          "W/M2",   R::Whole,               kNoSetting, 0},
    {"土壤温度",                        "℃",     R::HundredthsWrap32768, kNoSetting, 0},
    {"土壤水分",                        "%",      R::HundredthsWrap32768, kNoSetting, 0},
    {"二氧化碳",                        "ppm",    R::Whole,               kNoSetting, 0},
    {"环境温度校准",                    "",       R::HundredthsWrap32768, 0,          100},
    {"环境湿度校准",                    "",       R::HundredthsWrap32768, 1,          100},
    {"土壤温度系数",                    "",       R::TenThousandths,      2,          10000},
    {"土壤温度偏移",                    "",       R::Whole,               3,          1},
    {"土壤温度电压实时值",              "",       R::Whole,               4,          1},
    {"土壤温度电压最大值",              "",       R::Whole,               5,          1},
    {"土壤水分系数",                    "",       R::TenThousandths,      6,          10000},
    {"土壤水分偏移值",                  "",       R::Whole,               7,          1},
    {"土壤水分电压实时值",              "",       R::Whole,               8,          1},
    {"土壤水分电压最小值",              "",       R::Whole,               9,          1},
    {"土壤水分电压最大值",              "",       R::Whole,               10,         1},
    {"土壤水分显示最小值",              "",       R::Whole,               11,         1},
    {"土壤水分显示最大值",              "",       R::Whole,               12,         1},
    {"二氧化碳电压实时值",              "",       R::Whole,               13,         1},
    {"二氧化碳电压最小值",              "",       R::Whole,               14,         1},
    {"二氧化碳电压最大值",              "",       R::Whole,               15,         1},
    {"二氧化碳显示最小值",              "",       R::Whole,               16,         1},
    {"二氧化碳显示最大值",              "",       R::Whole,               17,         1},
}};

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

const std::array<RegisterInfo, kRegisterCount> &registerMap()
{
    return kMap;
}

std::string displayText(int r, std::uint16_t word)
{
    return valueText(r, word == 0xFFFF ? 0 : word);
}

std::string valueText(int r, std::uint16_t word)
{
    const int v = word;
    switch (kMap.at(static_cast<std::size_t>(r)).rule) {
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
    return setting >= 2 || (x >= -10.0f && x <= 10.0f);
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
    const int scale = kMap.at(static_cast<std::size_t>(setting + kFirstSetting)).writeScale;
    float word = x * static_cast<float>(scale);
    if (word < 0.0f)
        word = word + 65536.0f;
    word = std::nearbyint(word);  // the default rounding mode: nearest, ties to even
    if (!(word >= 0.0f && word <= 65535.0f))
        return std::nullopt;
    return static_cast<std::uint16_t>(word);
}

} // namespace registers
