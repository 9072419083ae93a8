#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

// The checks an address change makes before anything is sent, in the window's order: the old and
// the new address texts must be numbers; rounded down, neither may be 0 and the new one not above
// 250; both must then fit a byte (an old address above 255 or a negative one is refused too).
namespace registers {

enum class AddressRefusal {
    BadOld,      // refusals::kBadOldAddress
    BadNew,      // refusals::kBadNewAddress
    Zero,        // refusals::kAddressZero
    OutOfRange,  // refusals::kAddressRange
};

struct AddressChange {
    std::uint8_t oldAddress = 0;
    std::uint8_t newAddress = 0;
};

std::variant<AddressChange, AddressRefusal> checkAddressChange(std::string_view oldText,
                                                               std::string_view newText);

// The window's message for a refusal (UTF-8): its source text in the catalogue ("Refusals").
std::string_view refusalText(AddressRefusal refusal);

} // namespace registers
