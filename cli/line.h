#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "serial/openingfailure.h"
#include "serial/portholder.h"

// The serial line of the command line: a serial device opened raw at 8N1 and one baud rate, read
// with deadlines. Nothing here knows about frames. One source a platform, chosen by the build:
// on POSIX (line_posix.cpp) a terminal device, opened and locked the way the window's serial
// control opens it (serial/deviceopening.h: through a link, the device it points to; the lock file
// named after that; and exclusive use of the terminal), so the two keep off each other's line; on
// Windows (line_windows.cpp) a COM port, which the system gives one program at a time. Closing
// leaves the port as it was found: its settings restored (and on POSIX exclusive use cleared).
namespace cli {

using Clock = std::chrono::steady_clock;

// Why a port could not be opened.
struct OpenFailure {
    using Reason = serial::OpeningFailure;
    Reason reason = Reason::Other;
    std::string path;    // the path the device was opened by
    int error = 0;       // the system's error number (errno; on Windows the nearest one)
    std::optional<serial::RightsAdvice> rights;  // NoRights: what to do about it
    std::optional<serial::PortHolder> holder;    // Busy: who holds it, where that can be found
};

// One line of text saying why `device` could not be opened; for missing rights, what to do; for a
// port in use, by whom.
std::string describe(const OpenFailure &failure, const std::string &device);

class Line final
{
public:
    static std::variant<std::unique_ptr<Line>, OpenFailure> open(const std::string &device, int baud);
    ~Line();
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    [[nodiscard]] bool setBaud(int baud);
    int baud() const { return m_baud; }
    // One character (start, 8 data, stop bit) in microseconds.
    double characterMicros() const { return 10e6 / m_baud; }

    // Writes all of `bytes` and waits until they have left.
    [[nodiscard]] bool write(const std::uint8_t *bytes, std::size_t n);
    // Appends what arrives to `into`, waiting until something comes or `deadline` passes. Returns
    // the number of bytes added: 0 when the deadline passed first or a signal came; -1 when the
    // line failed.
    int readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline);

private:
    struct Device;  // the platform's open port, and its settings as they were found
    Line(std::unique_ptr<Device> device, int baud);
    std::unique_ptr<Device> m_device;
    int m_baud;
};

} // namespace cli
