/*
 * Turns a value range or a time range into evenly spaced axis marks, each as a pure calculation
 * without shared state. Both functions pick the finest round step that keeps within the allowed
 * number of marks, then move the lower bound up to the first multiple of it.
 */
#include "trend/ticks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace trend {

ValueTicks valueTicks(double low, double high, int most, double finest)
{
    ValueTicks ticks;
    most = std::max(most, 2);
    // Written as a negation so that a NaN bound also ends up here, with one mark at low.
    if (!(high > low)) {
        ticks.first = low;
        ticks.count = 1;
        ticks.step = finest;
    } else {
        const double rough = (high - low) / (most - 1);
        double power = std::pow(10.0, std::floor(std::log10(rough)));
        double step = power;
        // For 0 to 7 with most 5, rough is 1.75 and power 1, so 2 is taken: marks 0, 2, 4, 6.
        for (const double m : {1.0, 2.0, 5.0, 10.0}) {
            step = m * power;
            if (step >= rough * (1 - 1e-9))
                break;
        }
        step = std::max(step, finest);
        ticks.step = step;
        ticks.first = std::ceil(low / step - 1e-9) * step;
        ticks.count = int(std::floor((high - ticks.first) / step + 1e-9)) + 1;
        // Zero marks is possible: from 0.2 to 0.4 with finest 1, the first multiple is already
        // past high.
        ticks.count = std::clamp(ticks.count, 0, most);
    }
    // As many decimals as the step has, no more than the values have.
    int decimals = 0;
    for (double d = ticks.step; decimals < 6 && std::fabs(d - std::round(d)) > 1e-6; d *= 10)
        ++decimals;
    ticks.decimals = decimals;
    return ticks;
}

TimeTicks timeTicks(Time from, Time to, int most, Time utcOffset)
{
    constexpr Time kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;
    constexpr Time kDay = 24 * kHour;
    static constexpr Time kSteps[] = {
        100, 200, 500,
        kSecond, 2 * kSecond, 5 * kSecond, 10 * kSecond, 15 * kSecond, 30 * kSecond,
        kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
        kHour, 2 * kHour, 3 * kHour, 6 * kHour, 12 * kHour,
        kDay, 2 * kDay, 7 * kDay, 14 * kDay, 28 * kDay,
    };
    TimeTicks ticks;
    most = std::max(most, 1);
    const Time length = std::max<Time>(to - from, 1);
    ticks.step = *std::prev(std::end(kSteps));
    for (const Time step : kSteps) {
        // A range holds at most length / step + 1 marks, hence the strict comparison. Ten minutes
        // with most 6 gives 2 min.
        if (length / step < most) {
            ticks.step = step;
            break;
        }
    }
    // The first mark at or after `from`, a whole number of steps on the local clock.
    const Time local = from + utcOffset;
    // Division truncates towards zero, so a positive time may land early and move up one step:
    // 7300 at step 2000 gives 6000, then 8000.
    Time first = local / ticks.step * ticks.step;
    if (first < local)
        first += ticks.step;
    for (Time t = first - utcOffset; t <= to; t += ticks.step)
        ticks.times.push_back(t);
    return ticks;
}

} // namespace trend
