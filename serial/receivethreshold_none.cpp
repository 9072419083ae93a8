#include "serial/receivethreshold.h"

namespace serial {

// No terminal threshold here: every byte is handed over as it comes.
bool setReceiveThreshold(long long, int)
{
    return false;
}

} // namespace serial
