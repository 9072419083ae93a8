/*
 * Estimates the longest time a bus scan can take and puts it into one line of text. It all rests
 * on the cost of one unanswered request at a given speed: the address reads add that cost up over
 * the speeds, a sweep multiplies it by the addresses left, and the plan line formats both. No port
 * is touched.
 */
#include "cli/scanplan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/texts.h"
#include "master/linetiming.h"
#include "modbus/frame.h"
#include "modbus/framer.h"

namespace cli {

namespace {

// "2400, 4800 and 9600".
std::string baudList(const std::vector<int> &bauds)
{
    // Joins all speeds but the last. Written as i + 1 < size(), the test also holds for an empty
    // list, where size() - 1 would wrap round.
    std::string text;
    for (std::size_t i = 0; i + 1 < bauds.size(); ++i)
        text += (i > 0 ? ", " : "") + std::to_string(bauds[i]);
    const std::string last = bauds.empty() ? std::string() : std::to_string(bauds.back());
    return text.empty() ? last : say("cli", "%1 and %2").arg(text).arg(last);
}

} // namespace

double ScanPlan::silentRequestMs(int baud) const
{
    master::LineTiming timing;
    timing.baud = baud;
    timing.replyTimeout = std::chrono::milliseconds(timeoutMs);
    const modbus::Frame request = modbus::addressReadRequest();
    const auto wait = timing.replyDue(
        int(request.size()),
        int(modbus::expectedReplyLength(modbus::Asked::AddressRead, request)))
        + timing.guard();
    // The first attempt counts too: 2 retries make 3 waits.
    return (1 + retries) * std::chrono::duration<double, std::milli>(wait).count();
}

double ScanPlan::addressReadsMs(std::size_t first) const
{
    double ms = 0;
    for (std::size_t i = first; i < bauds.size(); ++i)
        ms += silentRequestMs(bauds[i]);
    return ms;
}

double ScanPlan::sweepMs(int baud, int next) const
{
    // Both ends count: next 240 with to 247 gives 8 requests, and next 248 gives 0.
    return std::max(0, to - std::max(next, from) + 1) * silentRequestMs(baud);
}

std::string durationText(double ms)
{
    char text[32];
    const double seconds = std::max(0.0, ms) / 1000;
    // From 59.95 on, one decimal would round to "60.0 s"; 59.97 becomes "1 min 0 s" instead.
    if (seconds < 59.95) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        const long whole = std::lround(seconds);
        std::snprintf(text, sizeof text, "%ld min %ld s", whole / 60, whole % 60);
    }
    return text;
}

std::string planText(const ScanPlan &plan)
{
    // Both iterators are dereferenced below, so the plan must hold at least one speed.
    const auto [slowest, fastest] = std::minmax_element(plan.bauds.begin(), plan.bauds.end());
    const std::string longest = durationText(plan.sweepMs(*slowest));
    const std::string shortest = durationText(plan.sweepMs(*fastest));
    return say("cli", "scan: an address read at %1 baud, at most %2; then, where replies "
                      "collide, addresses %3 to %4 at that speed, at most %5 a speed")
        .arg(baudList(plan.bauds))
        .arg(durationText(plan.addressReadsMs()))
        .arg(plan.from)
        .arg(plan.to)
        .arg(longest == shortest ? longest
                                 : say("cli", "%1 to %2").arg(shortest).arg(longest).str());
}

} // namespace cli
