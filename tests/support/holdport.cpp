// Another program holding a serial device, for the tests of who holds a port:
//   holdport exclusive DEVICE   opens DEVICE and takes exclusive use of it (TIOCEXCL);
//   holdport lock FILE          takes the lock file FILE the way the serial port library does.
// Prints "held" once it holds, and lets go when its standard input ends.
#include <QLockFile>
#include <QString>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "exclusive") != 0 && std::strcmp(argv[1], "lock") != 0)) {
        std::fprintf(stderr, "usage: holdport exclusive DEVICE | holdport lock FILE\n");
        return 2;
    }
    int fd = -1;
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "exclusive") == 0) {
        fd = ::open(argv[2], O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0) {
            std::perror(argv[2]);
            return 1;
        }
    } else if (!lock.tryLock()) {
        std::fprintf(stderr, "holdport: %s: not locked\n", argv[2]);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
    return 0;
}
