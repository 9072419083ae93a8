#include "registers/addresscheck.h"

#include <cmath>

#include "registers/numbertext.h"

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
    if (newAddress > kHighestAddress)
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
    case AddressRefusal::BadOld: return "你输入的原设备地址格式有误!";
    case AddressRefusal::BadNew: return "你输入的目标设备地址格式有误!";
    case AddressRefusal::Zero: return "请指定正确的设备地址，正确值范围为1-250";
    case AddressRefusal::OutOfRange: return "请指定正确的设备地址，正确值范围为1-250!";
    }
    return {};
}

} // namespace registers
