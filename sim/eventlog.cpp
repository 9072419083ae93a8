#include "sim/eventlog.h"

#include <ctime>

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
    if (out_) {
        const std::string text = line.object() + "\n";
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fflush(out_);
    }
    return seq_;
}

std::string EventLog::utcText(std::int64_t monoNs) const
{
    const std::int64_t wall = monoNs + wallMinusMono_;
    const std::time_t seconds = static_cast<std::time_t>(wall / 1000000000);
    const long micro = static_cast<long>((wall % 1000000000) / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%06ldZ", micro);
    return text;
}

} // namespace sim
