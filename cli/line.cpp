#include "cli/line.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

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

OpenFailure failure(int error)
{
    using R = OpenFailure::Reason;
    R reason = R::Other;
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        reason = R::Missing;
        break;
    case EBUSY:
        reason = R::Busy;
        break;
    case EACCES:
    case EPERM:
        reason = R::NoRights;
        break;
    case ENOTTY:
    case EINVAL:
        reason = R::NotSerial;
        break;
    default:
        break;
    }
    return {reason, std::strerror(error)};
}

bool configure(int fd, int baud)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = speedOf(baud);
    return speed != B0 && cfsetispeed(&t, speed) == 0 && cfsetospeed(&t, speed) == 0
           && tcsetattr(fd, TCSANOW, &t) == 0;
}

// The lock file of a device, where the serial control of the window looks for it: "LCK.." and the
// device's path without "/dev/", slashes made underscores, in the first lock folder usable.
QString lockFilePath(const std::string &device)
{
    QString name = QString::fromLocal8Bit(device.c_str());
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.prepend(QLatin1String("/LCK.."));
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        const QString path = QLatin1String(folder) + name;
        const QFileInfo info{QLatin1String(folder)};
        if (info.isReadable() && (QFileInfo::exists(path) || info.isWritable()))
            return path;
    }
    return {};
}

} // namespace

std::string describe(const OpenFailure &failure, const std::string &device)
{
    using R = OpenFailure::Reason;
    const std::string head = "cannot open " + device + ": ";
    switch (failure.reason) {
    case R::Missing:
        return head + "no such port (is the adapter plugged in?)";
    case R::Busy:
        return head + "the port is in use by another program";
    case R::NoRights:
        return head + "no rights to the port; add yourself to the group dialout "
                      "(sudo adduser \"$USER\" dialout) and log in again";
    case R::NotSerial:
        return head + "not a serial port";
    case R::Other:
        break;
    }
    return head + failure.detail;
}

std::variant<std::unique_ptr<Line>, OpenFailure> Line::open(const std::string &device, int baud)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    std::unique_ptr<QLockFile> lock;
    if (const QString path = lockFilePath(device); !path.isEmpty()) {
        lock = std::make_unique<QLockFile>(path);
        if (!lock->tryLock()) {
            ::close(fd);
            return failure(EBUSY);
        }
    }
    // Another program holding the port exclusively refuses the open above (EBUSY); holding it
    // ourselves keeps others off while we talk.
    if (ioctl(fd, TIOCEXCL) != 0 && errno == ENOTTY) {
        ::close(fd);
        return failure(ENOTTY);
    }
    if (!configure(fd, baud)) {
        const int error = errno;
        ::close(fd);
        return failure(error == 0 ? EINVAL : error);
    }
    tcflush(fd, TCIOFLUSH);
    return std::unique_ptr<Line>(new Line(fd, baud, std::move(lock)));
}

Line::Line(int fd, int baud, std::unique_ptr<QLockFile> lock)
    : m_lock(std::move(lock)), m_fd(fd), m_baud(baud)
{
}

Line::~Line()
{
    ::close(m_fd);
}

bool Line::setBaud(int baud)
{
    if (!configure(m_fd, baud))
        return false;
    m_baud = baud;
    return true;
}

void Line::discardInput()
{
    tcflush(m_fd, TCIFLUSH);
    std::uint8_t buffer[256];
    while (::read(m_fd, buffer, sizeof buffer) > 0) {
    }
}

bool Line::write(const std::uint8_t *bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t written = ::write(m_fd, bytes, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return false;
            pollfd out{m_fd, POLLOUT, 0};
            if (poll(&out, 1, 1000) <= 0)
                return false;
            continue;
        }
        bytes += written;
        n -= std::size_t(written);
    }
    return tcdrain(m_fd) == 0 || errno == EINTR;
}

int Line::readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd in{m_fd, POLLIN, 0};
    const int ready = poll(&in, 1, int(std::max<std::int64_t>(0, left.count())));
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if (in.revents & (POLLERR | POLLNVAL))
        return -1;
    std::uint8_t buffer[512];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    if (n == 0)
        return (in.revents & POLLHUP) ? -1 : 0;
    into.insert(into.end(), buffer, buffer + n);
    return int(n);
}

} // namespace cli
