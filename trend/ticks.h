#pragma once

#include <vector>

#include "trend/pollfeed.h"

namespace trend {

// The marks of a value axis: count marks from `first` on, `step` apart, written with `decimals`
// digits after the point.
struct ValueTicks
{
    double first = 0;
    double step = 1;
    int count = 0;
    int decimals = 0;

    double at(int i) const { return first + step * i; }
};

// At most `most` marks between low and high, at a round step (1, 2 or 5 times a power of ten)
// no finer than `finest` (the last digit of the values: 0.01, 0.0001 or 1).
ValueTicks valueTicks(double low, double high, int most, double finest);

// The marks of the time axis, at a round step of the clock (100 ms, 1 s, 5 s, 1 min, 15 min,
// 1 h, 6 h, a day, ...) on the local time whose offset from UTC is `utcOffset` (ms): the times
// of the marks between from and to, at most `most` of them, and the step.
struct TimeTicks
{
    std::vector<Time> times;
    Time step = 1000;
};
TimeTicks timeTicks(Time from, Time to, int most, Time utcOffset);

} // namespace trend
