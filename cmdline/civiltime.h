#pragma once

#include <ctime>

// The calendar fields of a moment, as the platform's time zone has them: one file a platform
// (civiltime_posix.cpp, civiltime_windows.cpp), chosen by the build.
namespace cmdline {

// A moment split into its calendar fields, with the local time's offset east of UTC.
struct CivilTime {
    std::tm fields{};
    long offsetSeconds = 0;  // 0 for UTC
};

// The fields of `t` in UTC, or in the local time zone.
CivilTime civilTime(std::time_t t, bool utc);

} // namespace cmdline
