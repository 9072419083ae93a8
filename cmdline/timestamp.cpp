/*
 * Reads the system clocks as nanoseconds and formats wall-clock moments as text. Each formatter
 * first splits its moment into calendar fields and the nanoseconds within the second, then prints
 * the fraction itself, as strftime() has no field for it.
 */
#include "cmdline/timestamp.h"

#include "cmdline/civiltime.h"

#include <cstdio>
#include <ctime>

namespace cmdline {

namespace {

// 64 bits hold about 292 years of nanoseconds either side of zero.
std::int64_t nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Split {
    std::tm fields{};
    long offsetSeconds = 0;  // east of UTC
    long ns = 0;  // within the second
};

Split split(std::int64_t wallNs, bool utc)
{
    Split s;
    std::int64_t seconds = wallNs / 1000000000;
    std::int64_t rest = wallNs % 1000000000;
    // Division rounds toward zero, so a moment before 1970 leaves a negative rest: -1 ns becomes
    // second -1 with 999999999 ns.
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    const CivilTime civil = civilTime(std::time_t(seconds), utc);
    s.fields = civil.fields;
    s.offsetSeconds = civil.offsetSeconds;
    s.ns = long(rest);
    return s;
}

} // namespace

std::int64_t monoNs()
{
    return nanoseconds(CLOCK_MONOTONIC);
}

std::int64_t wallNs()
{
    return nanoseconds(CLOCK_REALTIME);
}

std::string localDateTime(std::int64_t wallNs, bool milliseconds)
{
    const Split s = split(wallNs, false);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &s.fields);
    // As strftime's %z gives it on POSIX ("+0800", "-0330"), on every platform.
    const long offset = s.offsetSeconds < 0 ? -s.offsetSeconds : s.offsetSeconds;
    // An offset of -12600 s prints as "-0330": the sign is taken off first, so that both parts are
    // positive.
    std::snprintf(zone, sizeof zone, "%c%02ld%02ld", s.offsetSeconds < 0 ? '-' : '+',
                  offset / 3600 % 100, offset / 60 % 60);
    char text[64];
    // Fractions are cut, not rounded: 999.9 ms prints as 999 and cannot spill into the next
    // second.
    if (milliseconds)
        std::snprintf(text, sizeof text, "%s.%03ld%s", date, s.ns / 1000000, zone);
    else
        std::snprintf(text, sizeof text, "%s%s", date, zone);
    return text;
}

std::string localFileTime(std::int64_t wallNs)
{
    const Split s = split(wallNs, false);
    char text[32];
    // Hyphens stand in for the colons, which Windows does not allow in file names.
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &s.fields);
    return text;
}

std::string localTimeOfDay(std::int64_t wallNs)
{
    const Split s = split(wallNs, false);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06ld", s.fields.tm_hour, s.fields.tm_min,
                  s.fields.tm_sec, s.ns / 1000);
    return text;
}

std::string utcDateTime(std::int64_t wallNs)
{
    const Split s = split(wallNs, true);
    char text[40];
    // strftime() returns the length written, which is where the fraction is appended.
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &s.fields);
    std::snprintf(text + n, sizeof text - n, ".%06ldZ", s.ns / 1000);
    return text;
}

} // namespace cmdline
