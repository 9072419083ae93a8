/*
 * Writes numbered JSON lines in which one monotonic reading gives both times; the UTC one comes
 * from an offset fixed at construction, so later changes of the wall clock do not shift it.
 */
#include "sim/eventlog.h"

#include "cmdline/timestamp.h"

namespace sim {

EventLog::EventLog(std::FILE *out, std::int64_t monoNs, std::int64_t wallNs)
    : out_(out), wallMinusMono_(wallNs - monoNs)
{
}

long EventLog::write(std::string_view event, std::int64_t monoNs, const JsonLine &fields)
{
    JsonLine line;
    line.number("seq", ++seq_).text("event", event).seconds("mono", monoNs)
        .text("time", utcText(monoNs)).append(fields);
    // Without an output nothing is written, yet the number still rises.
    if (out_) {
        const std::string text = line.object() + "\n";
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fflush(out_);
    }
    return seq_;
}

std::string EventLog::utcText(std::int64_t monoNs) const
{
    return cmdline::utcDateTime(monoNs + wallMinusMono_);
}

} // namespace sim
