#include "registers/addresscheck.h"

#include <cmath>

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "registers/refusals.h"

namespace registers {

std::variant<AddressChange, AddressRefusal> checkAddressChange(std::string_view oldText,
                                                               std::string_view newText)
{
    const auto oldNumber = numbertext::parse(oldText);
    if (!oldNumber)
        return AddressRefusal::BadOld;
    const auto newNumber = numbertext::parse(newText);
    if (!newNumber)
        return AddressRefusal::BadNew;
    const double oldAddress = std::floor(*oldNumber);
    const double newAddress = std::floor(*newNumber);
    if (oldAddress == 0 || newAddress == 0)
        return AddressRefusal::Zero;
    if (newAddress > modbus::kHighestAddress)
        return AddressRefusal::OutOfRange;
    const auto oldByte = numbertext::floorToByte(oldAddress);
    const auto newByte = numbertext::floorToByte(newAddress);
    if (!oldByte || !newByte)
        return AddressRefusal::OutOfRange;
    return AddressChange{*oldByte, *newByte};
}

std::string_view refusalText(AddressRefusal refusal)
{
    switch (refusal) {
    case AddressRefusal::BadOld: return refusals::kBadOldAddress;
    case AddressRefusal::BadNew: return refusals::kBadNewAddress;
    case AddressRefusal::Zero: return refusals::kAddressZero;
    case AddressRefusal::OutOfRange: return refusals::kAddressRange;
    }
    return {};
}

} // namespace registers
