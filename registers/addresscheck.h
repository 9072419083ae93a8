#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

// The checks an address change makes before anything is sent, in the window's order: the old and
// the new address texts must be numbers; rounded down, neither may be 0 and the new one not above
// 250; both must then fit a byte (an old address above 255 or a negative one is refused too).
namespace registers {

enum class AddressRefusal {
    BadOld,      // "你输入的原设备地址格式有误!"
    BadNew,      // "你输入的目标设备地址格式有误!"
    Zero,        // "请指定正确的设备地址，正确值范围为1-250"
    OutOfRange,  // "请指定正确的设备地址，正确值范围为1-250!"
};

struct AddressChange {
    std::uint8_t oldAddress = 0;
    std::uint8_t newAddress = 0;
};

inline constexpr int kHighestAddress = 250;  // the highest address a board takes

std::variant<AddressChange, AddressRefusal> checkAddressChange(std::string_view oldText,
                                                               std::string_view newText);

// The window's message for a refusal (UTF-8).
std::string_view refusalText(AddressRefusal refusal);

} // namespace registers
