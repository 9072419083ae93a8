#include "registers/registernames.h"

#include "registers/registermap.h"

namespace registers {

std::string_view registerName(int r)
{
    return registerInfo(r).name;
}

std::optional<int> registerByName(std::string_view name)
{
    for (int r = 0; r < kRegisterCount; ++r) {
        if (registerMap()[r].name == name || registerMap()[r].caption == name)
            return r;
    }
    return std::nullopt;
}

std::string valuesHeader(int count)
{
    std::string header = "time";
    for (int r = 0; r < count; ++r)
        header += "," + std::string(registerName(r));
    return header;
}

} // namespace registers
