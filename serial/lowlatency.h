#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

struct serial_struct;

// Low latency on a USB serial adapter, for the window's serial control and the command line alike.
// An FTDI-type adapter holds what it receives until its latency timer runs out (16 ms unless told
// otherwise), so each reply reaches the tool up to that much late. At every opening the driver is
// asked for low latency the way any program that may open the device may ask: the serial flag
// ASYNC_LOW_LATENCY, read with TIOCGSERIAL and written back with TIOCSSERIAL (linux/serial.h). A
// device without such settings (a pseudo-terminal) and a refusal are taken silently.
//
// ftdi_sio has not set the flag by itself since Linux 4.10, so its adapters start at the chip's
// 16 ms. It lets an unprivileged opener change the flag (it lies in ASYNC_USR_MASK); on
// TIOCSSERIAL it writes the latency timer to the chip again, 1 ms while the flag is set and the
// timer's own value (16 by default, or what sysfs set) otherwise, and its sysfs attribute
// latency_timer then reads 1: so it runs at 1 ms in 5.x and 6.x, Debian 12's 6.1 among them. The
// flag stays with the adapter until it is unplugged; closing the port does not clear it. Chips
// without a latency timer (the first SIO and FT232A) have no such attribute.
//
// Where the timer still reads above 1 ms after the request (the request refused, a driver that
// does not know the flag), the latency_timer attribute of the usb-serial port behind the tty
// says so: it is what the tool reports, once per device and run. That attribute belongs to root;
// the tool only reads it, and the package's udev rule sets it to 1 whenever an ftdi_sio adapter
// is plugged in.
namespace serial {

// TIOCGSERIAL and TIOCSSERIAL on an open device, as ioctl(2) makes them: 0 when done, -1 when not.
// A test hands in its own.
using SerialIoctl = std::function<int(int fd, unsigned long request, serial_struct &settings)>;
SerialIoctl systemSerialIoctl();

// What the driver made of the request for low latency.
enum class LowLatency {
    Kept,         // the flag is set, and reads back so
    Refused,      // the settings were read, but the flag could not be set or did not stay
    Unsupported,  // the device has no such settings (a pseudo-terminal, a driver without them)
};

// Asks the driver of the open device `fd` for low latency.
LowLatency requestLowLatency(int fd, const SerialIoctl &ioctl);

// The latency timer of the USB adapter behind a terminal device, as its driver shows it in sysfs.
struct LatencyTimer {
    std::string tty;        // the terminal's name: "ttyUSB0"
    std::string attribute;  // "/sys/class/tty/ttyUSB0/device/latency_timer"
    int ms = 0;
};

// The latency timer of the adapter behind the device opened by `path` (a link such as a
// /dev/serial/by-id name is followed to the device, as serial::openingPath does), under the
// sysfs root `sysfs` ("/sys"); nothing when the device has no such attribute (not a USB adapter,
// or one without a latency timer) or it cannot be read.
std::optional<LatencyTimer> latencyTimer(const std::string &path, const std::string &sysfs);

// What one opening found out.
struct LatencyCheck {
    LowLatency request = LowLatency::Unsupported;
    // The adapter's timer, when it reads above 1 ms after the request and this advisor has not
    // reported that adapter before: what to tell the technician, and how to lower it.
    std::optional<LatencyTimer> slowTimer;
};

// Asks for low latency at each opening and tells of each slow adapter once. The window's serial
// control and the command line share the one of the process (latencyAdvisor()); a test makes its
// own with a fake ioctl and a sysfs root of its own.
class LatencyAdvisor final
{
public:
    explicit LatencyAdvisor(SerialIoctl ioctl = systemSerialIoctl(), std::string sysfs = "/sys");

    // For the device just opened as `fd` by `path`.
    LatencyCheck opened(int fd, const std::string &path);

private:
    SerialIoctl m_ioctl;
    std::string m_sysfs;
    std::set<std::string> m_told;  // the attributes reported so far
};

LatencyAdvisor &latencyAdvisor();

} // namespace serial
