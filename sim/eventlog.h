#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "sim/jsonline.h"

namespace sim {

// The simulator's log: one JSON line per event (request received, reply sent, start, stop, flood),
// each beginning with its sequence number, its kind and its time both on the monotonic clock
// ("mono", seconds) and as UTC ("time", microseconds). Every line is flushed at once, so that a
// reader sees what reached the line while it happens.
class EventLog final
{
public:
    // `monoNs` and `wallNs` are the same moment on the two clocks; later monotonic times are shown
    // as UTC by that offset.
    EventLog(std::FILE *out, std::int64_t monoNs, std::int64_t wallNs);

    // Writes one line and returns its sequence number.
    long write(std::string_view event, std::int64_t monoNs, const JsonLine &fields);

    // A monotonic time as UTC text: 2025-01-31T12:34:56.123456Z.
    std::string utcText(std::int64_t monoNs) const;

private:
    std::FILE *out_;
    std::int64_t wallMinusMono_;
    long seq_ = 0;
};

} // namespace sim
