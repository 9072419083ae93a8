#pragma once

#include <string_view>

#include "i18n/textmark.h"

// The texts of the refusals that the checks of registers/ give (UTF-8), as the technician reads
// them in the window: the source texts of the catalogue's context "Refusals", translated where
// they are shown. The window and the command line both show them from here.
namespace registers::refusals {

inline constexpr std::string_view kNotDigits =
    VR_TEXT("Refusals", "你输入的值有误，请输入0-9的数据，不能含字母！");
inline constexpr std::string_view kSettingRange =
    VR_TEXT("Refusals", "你输入的值有误，正确的值范围为-10到10!");
inline constexpr std::string_view kWordRange =
    VR_TEXT("Refusals", "你输入的值超出范围，无法写入设备!");
inline constexpr std::string_view kBadStation =
    VR_TEXT("Refusals", "你输入的设备地址格式有误!");
inline constexpr std::string_view kBadOldAddress =
    VR_TEXT("Refusals", "你输入的原设备地址格式有误!");
inline constexpr std::string_view kBadNewAddress =
    VR_TEXT("Refusals", "你输入的目标设备地址格式有误!");
inline constexpr std::string_view kAddressZero =
    VR_TEXT("Refusals", "请指定正确的设备地址，正确值范围为1-250");
inline constexpr std::string_view kAddressRange =
    VR_TEXT("Refusals", "请指定正确的设备地址，正确值范围为1-250!");
inline constexpr std::string_view kDivideByZero =
    VR_TEXT("Refusals", "除数不能为零");
inline constexpr std::string_view kResultRange =
    VR_TEXT("Refusals", "计算结果超出范围!");

} // namespace registers::refusals
