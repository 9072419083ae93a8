#include "sim/linespeed.h"

// The kernel's own terminal settings carry the speed as a number, whatever the rate; they cannot
// share a file with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace sim {

std::optional<int> terminalSpeed(int fd)
{
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return std::nullopt;
    return static_cast<int>(settings.c_ospeed);
}

} // namespace sim
