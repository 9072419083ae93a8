/*
 * Sets up a COM port for polling and supplies what the probes need around it: the request,
 * timestamps, a CRC check and error texts. A handle from openPort goes to configurePort, usually
 * with timeouts built by gapTimeouts, before the first read or write. Failures come back as a
 * return value plus text, which is built right after the failing call because it depends on
 * GetLastError().
 */
#include "commport.h"

#include <cstdio>

namespace probe {

// Function 3 with a count of 0x0018 = 24 registers: the reply has 48 data bytes, plus address,
// function, byte count and two CRC bytes, 53 in all.
const std::vector<std::uint8_t> kPoll = {0x01, 0x03, 0x00, 0x00, 0x00, 0x18, 0x45, 0xC0};

std::wstring devicePath(const std::string &port)
{
    // Widens char by char, which is right for plain ASCII port names only.
    const std::wstring wide(port.begin(), port.end());
    if (wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    // Without the prefix, Windows does not open COM10 and above by name.
    return L"\\\\.\\" + wide;
}

HANDLE openPort(const std::string &port, bool overlapped, std::string &error)
{
    const HANDLE h = CreateFileW(devicePath(port).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING,
                                 overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        error = "CreateFile " + port + ": " + lastErrorText();
    return h;
}

bool configurePort(HANDLE port, DWORD baud, const COMMTIMEOUTS &timeouts, std::string &error)
{
    // Starts from the driver's current settings, so that fields not set below keep valid values.
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) {
        error = "GetCommState: " + lastErrorText();
        return false;
    }
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(port, &dcb)) {
        error = "SetCommState: " + lastErrorText();
        return false;
    }
    // A copy, so the write timeout is the same whatever the caller left in those fields.
    COMMTIMEOUTS t = timeouts;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = 1000;
    if (!SetCommTimeouts(port, &t)) {
        error = "SetCommTimeouts: " + lastErrorText();
        return false;
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return true;
}

COMMTIMEOUTS gapTimeouts(DWORD gapMs, DWORD constantMs)
{
    // The gap clock starts only with the first byte. With the multiplier 0, a constantMs of 0
    // means no overall limit, and a read on a silent line would not end.
    COMMTIMEOUTS t = {};
    t.ReadIntervalTimeout = gapMs;
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = constantMs;
    return t;
}

std::string lastErrorText()
{
    // Fetched first, since later calls may overwrite it.
    const DWORD code = GetLastError();
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text, nullptr);
    std::string s(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s + " (" + std::to_string(code) + ")";
}

std::int64_t wallMicroseconds()
{
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const std::int64_t ticks =
        (std::int64_t(ft.dwHighDateTime) << 32) | std::int64_t(ft.dwLowDateTime);
    // FILETIME counts 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
    return ticks / 10 - 11644473600LL * 1000000LL;
}

bool crcGood(const std::uint8_t *frame, std::size_t length)
{
    if (length < 3)
        return false;
    std::uint16_t crc = 0xFFFF;
    // Stops before the two CRC bytes; 0xA001 is the Modbus polynomial bit-reversed, matching the
    // shift to the right.
    for (std::size_t i = 0; i + 2 < length; ++i) {
        crc ^= frame[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

std::string hex(const std::uint8_t *bytes, std::size_t length)
{
    std::string s;
    // Just fits a space, two digits and the terminating zero.
    char b[4];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        s += b;
    }
    return s;
}

} // namespace probe
