#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Opening and setting up a COM port the Win32 way, and the poll the probes send; shared by
// the serial probes.
namespace probe {

// The board's poll at address 1 (read 24 registers from 0) and the length of its reply.
extern const std::vector<std::uint8_t> kPoll;
constexpr std::size_t kReplyLength = 53;

// "\\.\COM1" for "COM1"; a name that already starts with "\\.\" is kept.
std::wstring devicePath(const std::string &port);

// CreateFile on the port, for overlapped I/O or not; INVALID_HANDLE_VALUE with `error` set.
HANDLE openPort(const std::string &port, bool overlapped, std::string &error);

// 8N1 at `baud`, no flow control, the given read timeouts and a 1 s write timeout; empty
// queues. False with `error` set.
bool configurePort(HANDLE port, DWORD baud, const COMMTIMEOUTS &timeouts, std::string &error);

// The read timeouts under which ReadFile returns `gapMs` after the last byte that came, and
// after `constantMs` at the latest (with nothing, when nothing came).
COMMTIMEOUTS gapTimeouts(DWORD gapMs, DWORD constantMs);

// The text of GetLastError(), with its number.
std::string lastErrorText();

// Microseconds since 1970 (UTC) by GetSystemTimePreciseAsFileTime: the Linux side's wall clock
// under wine, so that the simulator's log and the probes' times compare.
std::int64_t wallMicroseconds();

// Modbus CRC check of a whole frame (its last two bytes the CRC, low byte first).
bool crcGood(const std::uint8_t *frame, std::size_t length);

std::string hex(const std::uint8_t *bytes, std::size_t length);

} // namespace probe
