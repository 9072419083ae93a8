#include "serial/porterrornumber.h"

#include <cerrno>

namespace serial {

int portErrorNumber()
{
    return errno;
}

} // namespace serial
