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

} // namespace registers
