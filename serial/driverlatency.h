#pragma once

#include <optional>
#include <set>
#include <string>

// The latency timer of an FTDI-type USB adapter as its Windows driver keeps it: the driver holds
// what the adapter receives until the timer runs out (16 ms as it comes), so each reply reaches
// the tool up to that much late. The driver takes the setting from its port's entry in the
// registry (the device's "Device Parameters", value LatencyTimer, beside PortName), which the
// Device Manager's Advanced settings of the port change; a program cannot change it for itself.
// Both programs read it at each opening and tell the technician once a run when it is above 1 ms.
// Windows only (driverlatency_windows.cpp; on Linux serial/lowlatency.h asks the driver itself).
namespace serial {

// The latency timer in ms of the FTDI driver's port `port` ("COM3", "\\.\COM3"); nothing when no
// FTDI port of that name is registered.
std::optional<int> driverLatencyMs(const std::string &port);

// Tells of each slow adapter once. The window's serial control and the command line share the
// one of the process.
class DriverLatencyAdvisor final
{
public:
    // For the port just opened: its timer, when above 1 ms and not told of before.
    std::optional<int> opened(const std::string &port);

private:
    std::set<std::string> m_told;  // the ports reported so far
};

DriverLatencyAdvisor &driverLatencyAdvisor();

} // namespace serial
