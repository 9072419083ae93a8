#pragma once

#include <string_view>

// The texts of the refusals that the checks of registers/ give (UTF-8), as the technician reads
// them in the window. The window and the command line both show them from here.
namespace registers::refusals {

inline constexpr std::string_view kNotDigits = "你输入的值有误，请输入0-9的数据，不能含字母！";
inline constexpr std::string_view kSettingRange = "你输入的值有误，正确的值范围为-10到10!";
inline constexpr std::string_view kWordRange = "你输入的值超出范围，无法写入设备!";
inline constexpr std::string_view kBadStation = "你输入的设备地址格式有误!";
inline constexpr std::string_view kBadOldAddress = "你输入的原设备地址格式有误!";
inline constexpr std::string_view kBadNewAddress = "你输入的目标设备地址格式有误!";
inline constexpr std::string_view kAddressZero = "请指定正确的设备地址，正确值范围为1-250";
inline constexpr std::string_view kAddressRange = "请指定正确的设备地址，正确值范围为1-250!";
inline constexpr std::string_view kDivideByZero = "除数不能为零";
inline constexpr std::string_view kResultRange = "计算结果超出范围!";

} // namespace registers::refusals
