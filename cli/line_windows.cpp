// The command line's line on a Windows COM port: one synchronous handle, read with timeouts that
// end a read 1 ms after the last byte came (serial/windowsport.h). No lock file: Windows gives a
// COM port to one program at a time, and does not say to whom.
#include "cli/line.h"

#include "serial/driverlatency.h"
#include "serial/windowsport.h"
#include "storage/windowserror.h"

#include <windows.h>

#include <QString>

#include "cli/texts.h"

#include <algorithm>
#include <cstdio>

namespace cli {

namespace {

// The longest one read waits, so that Ctrl-C (cli/interrupts.h) ends a wait soon.
constexpr DWORD kLongestWaitMs = 100;

OpenFailure failure(const std::string &path, DWORD code)
{
    using R = OpenFailure::Reason;
    const R reason = serial::meansMissing(code) ? R::Missing
                     : serial::meansInUse(code) ? R::InUse
                     : code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED
                         ? R::NotSerial
                         : R::Other;
    return {reason, path, storage::errorNumberOfWindowsCode(code), std::nullopt, std::nullopt};
}

// An FTDI-type adapter whose driver holds what it receives longer than 1 ms is told of on
// standard error, once a run; the tool cannot change the driver's setting itself.
void adviseOnLatency(const std::string &device)
{
    const std::optional<int> ms = serial::driverLatencyAdvisor().opened(device);
    if (!ms)
        return;
    std::fprintf(stderr, "vr2750k: %s\n",
                 say("cli", "the USB adapter of %1 passes on what it receives only every %2 ms "
                            "(the latency timer of its driver), so each poll may wait up to %2 ms "
                            "longer; set it to 1 ms in the Device Manager: the port's Properties, "
                            "Port Settings, Advanced, Latency Timer")
                     .arg(device)
                     .arg(*ms)
                     .str()
                     .c_str());
}

} // namespace

struct Line::Device {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DCB found{};  // the port's settings as it was opened
    COMMTIMEOUTS foundTimeouts{};
};

std::variant<std::unique_ptr<Line>, OpenFailure> Line::open(const std::string &device, int baud)
{
    const std::wstring wide = serial::windowsDevicePath(device);
    const std::string path = QString::fromStdWString(wide).toStdString();
    auto opened = std::make_unique<Device>();
    opened->handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (opened->handle == INVALID_HANDLE_VALUE)
        return failure(path, GetLastError());
    const auto refuse = [&opened, &path](DWORD code) {
        CloseHandle(opened->handle);
        return failure(path, code);
    };
    opened->found.DCBlength = sizeof opened->found;
    if (!GetCommState(opened->handle, &opened->found)
        || !GetCommTimeouts(opened->handle, &opened->foundTimeouts))
        return refuse(GetLastError());
    if (!serial::configureWindowsPort(opened->handle, baud)) {
        const DWORD code = GetLastError();
        SetCommState(opened->handle, &opened->found);
        return refuse(code);
    }
    adviseOnLatency(device);
    PurgeComm(opened->handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return std::unique_ptr<Line>(new Line(std::move(opened), baud));
}

Line::Line(std::unique_ptr<Device> device, int baud) : m_device(std::move(device)), m_baud(baud)
{
}

// The port as it was found: another program, or the next run, opens it as if we had never been
// there.
Line::~Line()
{
    SetCommState(m_device->handle, &m_device->found);
    SetCommTimeouts(m_device->handle, &m_device->foundTimeouts);
    CloseHandle(m_device->handle);
}

bool Line::setBaud(int baud)
{
    if (!serial::configureWindowsPort(m_device->handle, baud))
        return false;
    m_baud = baud;
    return true;
}

bool Line::write(const std::uint8_t *bytes, std::size_t n)
{
    while (n > 0) {
        DWORD written = 0;
        if (!WriteFile(m_device->handle, bytes, DWORD(n), &written, nullptr) || written == 0)
            return false;
        bytes += written;
        n -= written;
    }
    // Until the bytes have left the driver, as tcdrain waits on POSIX.
    return FlushFileBuffers(m_device->handle) != 0;
}

int Line::readSome(std::vector<std::uint8_t> &into, Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const DWORD wait = DWORD(std::clamp<std::int64_t>(left.count(), 0, kLongestWaitMs));
    if (!serial::setReadTimeouts(m_device->handle, 1, wait))
        return -1;
    std::uint8_t buffer[512];
    DWORD got = 0;
    if (!ReadFile(m_device->handle, buffer, sizeof buffer, &got, nullptr))
        return -1;
    into.insert(into.end(), buffer, buffer + got);
    return int(got);
}

} // namespace cli
