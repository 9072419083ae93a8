#include "serial/lowlatency.h"

#include "serial/deviceopening.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace serial {

SerialIoctl systemSerialIoctl()
{
    return [](int fd, unsigned long request, serial_struct &settings) {
        int result;
        do
            result = ::ioctl(fd, request, &settings);
        while (result < 0 && errno == EINTR);
        return result;
    };
}

LowLatency requestLowLatency(int fd, const SerialIoctl &ioctl)
{
    serial_struct settings{};
    if (ioctl(fd, TIOCGSERIAL, settings) != 0)
        return LowLatency::Unsupported;
    if (settings.flags & ASYNC_LOW_LATENCY)
        return LowLatency::Kept;
    // Everything else as the driver gave it: an unprivileged opener may change only its own flags.
    settings.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd, TIOCSSERIAL, settings) != 0)
        return LowLatency::Refused;
    serial_struct after{};
    if (ioctl(fd, TIOCGSERIAL, after) != 0 || !(after.flags & ASYNC_LOW_LATENCY))
        return LowLatency::Refused;
    return LowLatency::Kept;
}

std::optional<LatencyTimer> latencyTimer(const std::string &path, const std::string &sysfs)
{
    const std::string device = openingPath(path);
    const std::string::size_type slash = device.rfind('/');
    LatencyTimer timer;
    timer.tty = slash == std::string::npos ? device : device.substr(slash + 1);
    if (timer.tty.empty() || timer.tty == "." || timer.tty == "..")
        return std::nullopt;
    timer.attribute = sysfs + "/class/tty/" + timer.tty + "/device/latency_timer";
    std::ifstream file(timer.attribute);
    std::string text;
    if (!(file >> text))
        return std::nullopt;
    char *end = nullptr;
    const long ms = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || ms < 0 || ms > 255)
        return std::nullopt;
    timer.ms = int(ms);
    return timer;
}

LatencyAdvisor::LatencyAdvisor(SerialIoctl ioctl, std::string sysfs)
    : m_ioctl(std::move(ioctl)), m_sysfs(std::move(sysfs))
{
}

LatencyCheck LatencyAdvisor::opened(int fd, const std::string &path)
{
    LatencyCheck check;
    check.request = requestLowLatency(fd, m_ioctl);
    std::optional<LatencyTimer> timer = latencyTimer(path, m_sysfs);
    if (timer && timer->ms > 1 && m_told.insert(timer->attribute).second)
        check.slowTimer = std::move(timer);
    return check;
}

LatencyAdvisor &latencyAdvisor()
{
    static LatencyAdvisor advisor;
    return advisor;
}

} // namespace serial
