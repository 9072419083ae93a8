#pragma once

#include <functional>
#include <set>

#include "trend/history.h"

// A history of `polls` polls 50 ms apart from kStart, series s of poll i holding the word
// word(i, s); the polls in `missed` got no reply, polling stopped after those in `stops`, and the
// polls in `unread` read series 0 to 2 only.
struct HistoryMaker
{
    static constexpr trend::Time kStart = 1'800'000'000'000;  // 2027-01-15
    static constexpr trend::Time kPeriod = 50;

    int polls = 0;
    std::function<std::uint16_t(int i, int s)> word = [](int, int) { return std::uint16_t(100); };
    std::set<int> missed, stops, unread;

    static trend::Time timeOf(int i) { return kStart + kPeriod * i; }

    trend::History make() const
    {
        trend::History history;
        for (int i = 0; i < polls; ++i) {
            if (missed.count(i)) {
                history.missed(timeOf(i));
            } else {
                trend::Measurement m;
                for (int s = 0; s < (unread.count(i) ? 3 : trend::kSeries); ++s)
                    m.set(s, word(i, s));
                history.measured(timeOf(i), m);
            }
            if (stops.count(i))
                history.stopped();
        }
        return history;
    }
};
