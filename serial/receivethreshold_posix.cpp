#include "serial/receivethreshold.h"

#include <termios.h>

namespace serial {

// VMIN with VTIME 0: poll() reports the terminal readable once VMIN bytes wait, and a
// non-blocking read returns whatever waits.
bool setReceiveThreshold(long long handle, int bytes)
{
    const int fd = int(handle);
    termios settings{};
    if (fd < 0 || ::tcgetattr(fd, &settings) != 0)
        return false;
    settings.c_cc[VMIN] = cc_t(bytes < 1 ? 1 : bytes > kMostHeldBack ? kMostHeldBack : bytes);
    settings.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace serial
