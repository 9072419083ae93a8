#include "registers/settingcheck.h"

#include "registers/numbertext.h"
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
    case SettingRefusal::NotNumeric: return "你输入的值有误，请输入0-9的数据，不能含字母！";
    case SettingRefusal::OutOfBound: return "你输入的值有误，正确的值范围为-10到10!";
    case SettingRefusal::WordRange: return "你输入的值超出范围，无法写入设备!";
    case SettingRefusal::BadStation: return "你输入的设备地址格式有误!";
    }
    return {};
}

} // namespace registers
