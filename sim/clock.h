#pragma once

#include <cstdint>
#include <ctime>

namespace sim {

// Nanoseconds on the monotonic clock, the one all line times are reckoned on.
inline std::int64_t monoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Nanoseconds since 1970 (UTC), for the log's readable time stamps.
inline std::int64_t wallNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace sim
