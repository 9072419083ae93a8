#include "cli/texts.h"

#include <cstdlib>

namespace cli {

namespace {

template <typename Refusal>
std::string_view localised(Refusal refusal, std::string_view english)
{
    return chineseMessages() ? registers::refusalText(refusal) : english;
}

} // namespace

bool chineseMessages()
{
    static const bool chinese = [] {
        for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char *value = std::getenv(variable);
            if (value && *value)
                return std::string_view(value).substr(0, 2) == "zh";
        }
        return false;
    }();
    return chinese;
}

std::string_view messageFor(registers::SettingRefusal refusal)
{
    using R = registers::SettingRefusal;
    switch (refusal) {
    case R::NotNumeric: return localised(refusal, "the value is not a number (digits only, no letters)");
    case R::OutOfBound: return localised(refusal, "the value is out of range: this setting takes -10 to 10");
    case R::WordRange: return localised(refusal, "the value is out of range and cannot be written to the board");
    case R::BadStation: return localised(refusal, "the device address is not valid");
    }
    return {};
}

std::string_view messageFor(registers::AddressRefusal refusal)
{
    using R = registers::AddressRefusal;
    switch (refusal) {
    case R::BadOld: return localised(refusal, "the old device address is not valid");
    case R::BadNew: return localised(refusal, "the new device address is not valid");
    case R::Zero:
    case R::OutOfRange: return localised(refusal, "give a valid device address, 1 to 250");
    }
    return {};
}

std::string_view messageFor(registers::CalibrationRefusal refusal)
{
    using R = registers::CalibrationRefusal;
    switch (refusal) {
    case R::NotNumeric: return localised(refusal, "a voltage or resistance is not a number");
    case R::DivideByZero: return localised(refusal, "the divisor must not be zero (the two voltages are equal)");
    case R::ResultRange: return localised(refusal, "the result is out of range");
    }
    return {};
}

std::string exceptionMeaning(int code)
{
    switch (code) {
    case 1: return "illegal function";
    case 2: return "illegal data address";
    case 3: return "illegal data value";
    case 4: return "server device failure";
    case 5: return "acknowledge";
    case 6: return "server device busy";
    case 8: return "memory parity error";
    case 10: return "gateway path unavailable";
    case 11: return "gateway target device failed to respond";
    }
    return "unknown exception";
}

} // namespace cli
