#pragma once

#include <cstdint>
#include <string>

// The clocks the programs reckon on, and the time stamps of their logs and files.
namespace cmdline {

// Nanoseconds on the monotonic clock, the one durations are reckoned on.
std::int64_t monoNs();
// Nanoseconds since 1970 (UTC), for the time stamps.
std::int64_t wallNs();

// Local date and time with the zone: "2026-12-31T10:42:07+0100", or with `milliseconds`
// "2026-12-31T10:42:07.123+0100".
std::string localDateTime(std::int64_t wallNs, bool milliseconds);
// Local date and time as files are named by it: "2026-12-31_10-42-07".
std::string localFileTime(std::int64_t wallNs);
// Local time of day to the microsecond: "10:42:07.123456".
std::string localTimeOfDay(std::int64_t wallNs);
// UTC date and time to the microsecond: "2026-12-31T09:42:07.123456Z".
std::string utcDateTime(std::int64_t wallNs);

} // namespace cmdline
