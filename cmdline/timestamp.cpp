#include "cmdline/timestamp.h"

#include <cstdio>
#include <ctime>

namespace cmdline {

namespace {

std::int64_t nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Split {
    std::tm fields{};
    long ns = 0;  // within the second
};

Split split(std::int64_t wallNs, bool utc)
{
    Split s;
    std::int64_t seconds = wallNs / 1000000000;
    std::int64_t rest = wallNs % 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    const std::time_t t = std::time_t(seconds);
    if (utc)
        gmtime_r(&t, &s.fields);
    else
        localtime_r(&t, &s.fields);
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
    std::strftime(zone, sizeof zone, "%z", &s.fields);
    char text[64];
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
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &s.fields);
    std::snprintf(text + n, sizeof text - n, ".%06ldZ", s.ns / 1000);
    return text;
}

} // namespace cmdline
