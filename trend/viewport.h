#pragma once

#include "trend/history.h"

namespace trend {

// The stretch of time the trend shows: following the newest poll over a chosen span, or held
// still where the technician paused it, zoomed or panned it, until it follows again.
class Viewport
{
public:
    enum class Span { Minute, TenMinutes, Hour, All };
    struct Range
    {
        Time from = 0;
        Time to = 0;
    };

    static constexpr Time kShortest = 200;                       // ms: zoomed in no further
    static constexpr Time kLongest = Time(31) * 24 * 3600 * 1000;  // zoomed out no further

    // How long a span is; All: nothing (it is as long as the history).
    static Time lengthOf(Span span);

    bool following() const { return m_following; }
    Span span() const { return m_span; }

    // The range shown now. Following: the span up to the newest poll (All: from the first poll),
    // at least kShortest long.
    Range range(const History &history) const;

    // Follows the newest poll over the span chosen.
    void follow() { m_following = true; }
    // Holds still the range shown now.
    void hold(const History &history);
    // Chooses the span: followed when following; held, ending where it ends now, when held.
    void setSpan(Span span, const History &history);
    // Zooms around `at`, which stays where it is on the axis: the range becomes `factor` times as
    // long (below 1 in, above 1 out), within kShortest and kLongest; held.
    void zoom(const History &history, Time at, double factor);
    // Shows from `from` to `to` (at least kShortest, at most kLongest), held.
    void zoomTo(Time from, Time to);
    // Moves the range later by `by` (earlier when negative), held.
    void pan(const History &history, Time by);

private:
    bool m_following = true;
    Span m_span = Span::TenMinutes;
    Range m_held;
};

} // namespace trend
