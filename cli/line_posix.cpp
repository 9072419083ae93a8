// The command line's line on a POSIX terminal device.
#include "cli/line.h"

#include "serial/deviceopening.h"
#include "serial/lowlatency.h"

#include <QLockFile>
#include <QString>

#include "cli/texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace cli {

// What an open line owns. The destructor closes fd first and the lock goes with this struct after
// it, so the lock file outlasts the descriptor. A null lock means that no lock file path was given
// for the port.
struct Line::Device {
    std::unique_ptr<QLockFile> lock;
    int fd = -1;
    termios found{};  // the terminal's settings as it was opened
};

namespace {

// B0 stands for an unsupported rate. To termios it means hang up, so configure must refuse it
// before it reaches the port.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    }
    return B0;
}

// The advice on rights and the search for the holder are made only for the reason that uses them;
// otherwise both stay empty.
OpenFailure failure(const std::string &path, int error)
{
    OpenFailure f{serial::openingFailure(path, error), path, error, std::nullopt, std::nullopt};
    if (f.reason == OpenFailure::Reason::NoRights)
        f.rights = serial::rightsAdvice(path);
    if (f.reason == OpenFailure::Reason::Busy)
        f.holder = serial::portHolder(path);
    return f;
}

bool configure(int fd, int baud)
{
    // Starts from the current settings, so what is not changed below stays as the port had it.
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    // CSIZE is a mask over the character size bits: it is cleared before CS8 goes in. The result
    // is 8 data bits, no parity, one stop bit.
    t.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // With software flow control on, the data bytes 0x11 and 0x13 would be taken as start and stop
    // signs.
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // With both at zero a read returns at once with whatever is there; the waiting is done by poll
    // in readSome.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = speedOf(baud);
    return speed != B0 && cfsetispeed(&t, speed) == 0 && cfsetospeed(&t, speed) == 0
           && tcsetattr(fd, TCSANOW, &t) == 0;
}

// Low latency asked of the driver of the port just opened as `fd` by `path`; an adapter whose
// latency timer still holds replies back is told of on standard error, once a run.
void askForLowLatency(int fd, const std::string &path)
{
    const serial::LatencyCheck check = serial::latencyAdvisor().opened(fd, path);
    if (!check.slowTimer)
        return;
    const serial::LatencyTimer &timer = *check.slowTimer;
    std::fprintf(stderr, "vr2750k: %s\n",
                 say("cli", "the USB adapter of %1 passes on what it receives only every %2 ms "
                            "(latency timer %3), so each poll may wait up to %2 ms longer; the "
                            "package's udev rule sets it to 1 ms when the adapter is plugged in: "
                            "plug it in again, or run echo 1 | sudo tee %3 (until it is next "
                            "plugged in)")
                     .arg(path)
                     .arg(timer.ms)
                     .arg(timer.attribute)
                     .str()
                     .c_str());
}

} // namespace

std::variant<std::unique_ptr<Line>, OpenFailure> Line::open(const std::string &device, int baud)
{
    const std::string path = serial::openingPath(device);
    // O_NONBLOCK keeps the open from waiting for a carrier, and is why write must handle EAGAIN.
    // O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(path, errno);
    // The error comes in by value, read before close can change errno.
    const auto refuse = [fd, &path](int error) {
        ::close(fd);
        return failure(path, error);
    };
    if (serial::lockNameTooLong(path))
        return refuse(ENAMETOOLONG);
    std::unique_ptr<QLockFile> lock;
    if (const std::string lockFile = serial::lockFilePath(path); !lockFile.empty()) {
        lock = std::make_unique<QLockFile>(QString::fromLocal8Bit(lockFile.c_str()));
        // Tries once without waiting. On any later refusal the local pointer releases the lock.
        if (!lock->tryLock())
            return refuse(EBUSY);
    }
    termios found{};
    if (tcgetattr(fd, &found) != 0)
        return refuse(errno == 0 ? ENOTTY : errno);
    // Another program holding the port exclusively refuses the open above (EBUSY); holding it
    // ourselves keeps others off while we talk, until we close it.
    (void)ioctl(fd, TIOCEXCL);
    if (!configure(fd, baud)) {
        // Kept first, since the two calls that undo the setup may overwrite errno.
        const int error = errno;
        tcsetattr(fd, TCSANOW, &found);
        ioctl(fd, TIOCNXCL);
        return refuse(error == 0 ? EINVAL : error);
    }
    askForLowLatency(fd, path);
    // Drops bytes left from before, so that they are not taken for the start of the first reply.
    tcflush(fd, TCIOFLUSH);
    auto opened = std::make_unique<Device>();
    opened->lock = std::move(lock);
    opened->fd = fd;
    opened->found = found;
    return std::unique_ptr<Line>(new Line(std::move(opened), baud));
}

Line::Line(std::unique_ptr<Device> device, int baud) : m_device(std::move(device)), m_baud(baud)
{
}

// The terminal as it was found: another program, or the next run, opens it as if we had never
// been there.
Line::~Line()
{
    tcsetattr(m_device->fd, TCSANOW, &m_device->found);
    ioctl(m_device->fd, TIOCNXCL);
    ::close(m_device->fd);
}

bool Line::setBaud(int baud)
{
    // m_baud follows only once the port has taken the rate; on failure it keeps the old one.
    if (!configure(m_device->fd, baud))
        return false;
    m_baud = baud;
    return true;
}

bool Line::write(const std::uint8_t *bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t written = ::write(m_device->fd, bytes, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return false;
            // The output queue is full: waits up to 1000 ms for room, then gives up.
            pollfd out{m_device->fd, POLLOUT, 0};
            if (poll(&out, 1, 1000) <= 0)
                return false;
            continue;
        }
        // A write may take only part: of 8 bytes with 5 taken, the next round sends the last 3.
        bytes += written;
        n -= std::size_t(written);
    }
    return tcdrain(m_device->fd) == 0 || errno == EINTR;
}

// Returns the number of bytes appended, 0 when nothing came or a signal cut the wait short, and -1
// when the line failed. One call takes at most 512 bytes.
int Line::readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline)
{
    // Rounded up: 0.3 ms left waits 1 ms, where 0 would make the caller spin. A deadline already
    // past only checks for input.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd in{m_device->fd, POLLIN, 0};
    const int ready = poll(&in, 1, int(std::max<std::int64_t>(0, left.count())));
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if (in.revents & (POLLERR | POLLNVAL))
        return -1;
    std::uint8_t buffer[512];
    const ssize_t n = ::read(m_device->fd, buffer, sizeof buffer);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    // An empty read is a lost line only if poll also reported a hang-up.
    if (n == 0)
        return (in.revents & POLLHUP) ? -1 : 0;
    into.insert(into.end(), buffer, buffer + n);
    return int(n);
}

} // namespace cli
