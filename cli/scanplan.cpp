#include "cli/scanplan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {

namespace {

constexpr int kRequestBytes = 8;

std::string baudList(const std::vector<int> &bauds)
{
    std::string text;
    for (std::size_t i = 0; i < bauds.size(); ++i) {
        if (i > 0)
            text += i + 1 == bauds.size() ? " and " : ", ";
        text += std::to_string(bauds[i]);
    }
    return text;
}

} // namespace

double ScanPlan::silentRequestMs(int baud) const
{
    const double lineMs = kRequestBytes * 10 * 1000.0 / baud;
    return (1 + retries) * (lineMs + timeoutMs);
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
    return std::max(0, to - std::max(next, from) + 1) * silentRequestMs(baud);
}

std::string durationText(double ms)
{
    char text[32];
    const double seconds = std::max(0.0, ms) / 1000;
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
    std::string text = "scan: an address read at " + baudList(plan.bauds) + " baud, at most "
                       + durationText(plan.addressReadsMs()) + "; then, where replies collide, "
                       + "addresses " + std::to_string(plan.from) + " to " + std::to_string(plan.to)
                       + " at that speed, at most ";
    const auto [slowest, fastest] = std::minmax_element(plan.bauds.begin(), plan.bauds.end());
    const std::string longest = durationText(plan.sweepMs(*slowest));
    const std::string shortest = durationText(plan.sweepMs(*fastest));
    text += longest == shortest ? longest : shortest + " to " + longest;
    return text + " a speed";
}

} // namespace cli
