#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <termios.h>

#include "serial/deviceopening.h"
#include "serial/portholder.h"

class QLockFile;

// The serial line of the command line: a terminal device opened raw at 8N1 and one baud rate,
// read with deadlines. Nothing here knows about frames. The port is opened and locked the way the
// window's serial control opens it (serial/deviceopening.h: through a link, the device it points
// to; the lock file named after that; and exclusive use of the terminal), so the two keep off each
// other's line. Closing leaves the terminal as it was found: exclusive use cleared, its settings
// restored.
namespace cli {

using Clock = std::chrono::steady_clock;

// Why a port could not be opened.
struct OpenFailure {
    using Reason = serial::OpeningFailure;
    Reason reason = Reason::Other;
    std::string path;    // the path the device was opened by
    int error = 0;       // the system's error number (errno)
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

    // Whatever comes is readable only once `bytes` have come (the terminal's own receive
    // threshold), so that a wait wakes once for a reply; 1 for every byte.
    void setReceiveThreshold(int bytes);
    // Writes all of `bytes` and waits until they have left.
    [[nodiscard]] bool write(const std::uint8_t *bytes, std::size_t n);
    // Appends what arrives to `into`, waiting until something comes or `deadline` passes. Returns
    // the number of bytes added: 0 when the deadline passed first or a signal came; -1 when the
    // line failed.
    int readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline);

private:
    Line(int fd, int baud, const termios &found, std::unique_ptr<QLockFile> lock);
    std::unique_ptr<QLockFile> m_lock;
    int m_fd;
    int m_baud;
    termios m_found;  // the terminal's settings as it was opened
    int m_threshold = 1;
};

} // namespace cli
