#pragma once

#include <array>
#include <cstdint>

#include "registers/registermap.h"

namespace trend {

// A moment of the trend: milliseconds since 1970-01-01 00:00 UTC, on the wall clock.
using Time = std::int64_t;

// The series of the trend: the board's measurements, registers 0 to 5 (air temperature to CO2).
inline constexpr int kSeries = registers::kFirstSetting;
static_assert(kSeries == 6, "the six measurements come before the settings");

// The measurement words one believed poll reply carried: word r of register r where the read
// reached that register.
struct Measurement
{
    std::array<std::uint16_t, kSeries> words{};
    std::uint8_t present = 0;  // bit r: the reply carried register r

    void set(int r, std::uint16_t word)
    {
        words[std::size_t(r)] = word;
        present = std::uint8_t(present | 1u << r);
    }
    bool has(int r) const { return present >> r & 1u; }
};

// Where the outcome of each poll goes, in the order the polls were made: a believed reply with
// its measurements, a poll that got none, and the end of a run of polling. The trend's history
// takes it; the window's traffic is turned into it (app/polloutcomes.h).
class PollFeed
{
public:
    virtual ~PollFeed() = default;

    // A poll's reply was believed, at `time`, and carried `measurement`.
    virtual void measured(Time time, const Measurement &measurement) = 0;
    // A poll got no believed reply: none came in its time, the bytes were not believed, its
    // write failed, or it was given up when the port closed or changed.
    virtual void missed(Time time) = 0;
    // Polling stopped after the last poll told: its line ends there.
    virtual void stopped() = 0;
};

} // namespace trend
