#include "serial/porterrornumber.h"

namespace serial {

int portErrorNumber()
{
    return 0;
}

} // namespace serial
