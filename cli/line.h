#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QLockFile;

// The serial line of the command line: a terminal device opened raw at 8N1 and one baud rate,
// read with deadlines. Nothing here knows about frames. The port is locked as the window's serial
// control locks it (a lock file named after the device, and exclusive use of the terminal), so the
// two keep off each other's line.
namespace cli {

using Clock = std::chrono::steady_clock;

// Why a port could not be opened.
struct OpenFailure {
    enum class Reason { Missing, Busy, NoRights, NotSerial, Other };
    Reason reason = Reason::Other;
    std::string detail;  // the system's words
};

// One line of text saying why `device` could not be opened, with the dialout hint for no rights.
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

    // Throws away whatever has arrived and not been read.
    void discardInput();
    // Writes all of `bytes` and waits until they have left.
    [[nodiscard]] bool write(const std::uint8_t *bytes, std::size_t n);
    // Appends what arrives to `into`, waiting until something comes or `deadline` passes. Returns
    // the number of bytes added: 0 when the deadline passed first or a signal came; -1 when the
    // line failed.
    int readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline);

private:
    Line(int fd, int baud, std::unique_ptr<QLockFile> lock);
    std::unique_ptr<QLockFile> m_lock;
    int m_fd;
    int m_baud;
};

} // namespace cli
