#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What `scan` does and how long it takes: at each speed one address read (register 0 at address
// 250, which every board answers), and a sweep of the addresses only at a speed where the address
// read's replies collided. The estimates count every request as unanswered, its attempts each the
// wait for its reply (the timeout given, or the master's time for a one-register read's reply at
// that speed) and the guard after it: the longest a scan takes. Pure.
namespace cli {

struct ScanPlan {
    std::vector<int> bauds;
    int from = 1, to = 247;
    int timeoutMs = 0;  // the wait for a reply; 0 for the master's own time for it
    int retries = 0;

    int addresses() const { return to - from + 1; }
    // One request that nobody answers, at `baud`, with its retries.
    double silentRequestMs(int baud) const;
    // The address reads at bauds[first] and after.
    double addressReadsMs(std::size_t first = 0) const;
    // The sweep at `baud` from address `next` to the end.
    double sweepMs(int baud, int next) const;
    double sweepMs(int baud) const { return sweepMs(baud, from); }
};

// A duration as the plan and the progress line give it: "0.4 s", "2.5 s", "2 min 4 s".
std::string durationText(double ms);

// One line saying what the scan will do and how long each part takes.
std::string planText(const ScanPlan &plan);

} // namespace cli
