#include "registers/settingcheck.h"

#include "registers/numbertext.h"
#include "registers/refusals.h"
#include "registers/registermap.h"

namespace registers {

std::variant<SettingWrite, SettingRefusal> checkSettingWrite(int k, std::string_view value,
                                                             std::string_view station)
{
    const auto entered = numbertext::parse(value);
    if (!entered)
        return SettingRefusal::NotNumeric;
    const auto x = toSingle(*entered);
    if (!x)
        return SettingRefusal::WordRange;
    if (!isWithinBound(k, *x))
        return SettingRefusal::OutOfBound;
    const auto word = encodeSetting(k, *x);
    if (!word)
        return SettingRefusal::WordRange;
    const auto stationNumber = numbertext::parse(station);
    const auto address = stationNumber ? numbertext::roundToByte(*stationNumber) : std::nullopt;
    if (!address)
        return SettingRefusal::BadStation;
    return SettingWrite{*address, *word};
}

std::string_view refusalText(SettingRefusal refusal)
{
    switch (refusal) {
    case SettingRefusal::NotNumeric: return refusals::kNotDigits;
    case SettingRefusal::OutOfBound: return refusals::kSettingRange;
    case SettingRefusal::WordRange: return refusals::kWordRange;
    case SettingRefusal::BadStation: return refusals::kBadStation;
    }
    return {};
}

} // namespace registers
