/*
 * Works out the time range to show, either afresh from the history while following or from the
 * stored m_held. Zooming and panning start from the current range and end in zoomTo, which applies
 * the length limits and stops the following.
 */
#include "trend/viewport.h"

#include <algorithm>
#include <cmath>

namespace trend {

Time Viewport::lengthOf(Span span)
{
    switch (span) {
    case Span::Minute: return 60 * 1000;
    case Span::TenMinutes: return 10 * 60 * 1000;
    case Span::Hour: return 60 * 60 * 1000;
    case Span::All: break;
    }
    return 0;
}

Viewport::Range Viewport::range(const History &history) const
{
    if (!m_following)
        return m_held;
    const Time to = history.empty() ? 0 : history.lastTime();
    const Time length = lengthOf(m_span);
    Time from = m_span == Span::All ? (history.empty() ? to : history.firstTime()) : to - length;
    // Widens a short or empty history to kShortest by moving the start back, so the newest poll
    // stays at the right end.
    from = std::min({from, to - kShortest});
    from = std::max(from, to - kLongest);
    return {from, to};
}

void Viewport::hold(const History &history)
{
    // Must come before the flag is cleared, since range() would then return the old m_held.
    m_held = range(history);
    m_following = false;
}

void Viewport::setSpan(Span span, const History &history)
{
    if (m_following) {
        m_span = span;
        return;
    }
    const Time to = m_held.to;
    m_span = span;
    // With an empty history, All is only remembered and the held range stays.
    if (span == Span::All && !history.empty())
        zoomTo(history.firstTime(), history.lastTime());
    else if (span != Span::All)
        zoomTo(to - lengthOf(span), to);
}

void Viewport::zoom(const History &history, Time at, double factor)
{
    const Range now = range(history);
    const double length = double(now.to - now.from);
    // Limited before the start is placed, so `at` keeps its share of the axis even at a limit.
    // Range 0 to 10000, at 2500, factor 0.5 gives 1250 to 6250.
    const double longer = std::clamp(length * factor, double(kShortest), double(kLongest));
    const double share = length > 0 ? double(at - now.from) / length : 0.5;
    const Time from = at - Time(std::llround(share * longer));
    zoomTo(from, from + Time(std::llround(longer)));
}

void Viewport::zoomTo(Time from, Time to)
{
    if (to < from)
        std::swap(from, to);
    if (to - from < kShortest) {
        const Time middle = from + (to - from) / 2;
        from = middle - kShortest / 2;
        to = from + kShortest;
    }
    // A range that is too long keeps its start and loses its end.
    to = std::min(to, from + kLongest);
    m_held = {from, to};
    m_following = false;
}

void Viewport::pan(const History &history, Time by)
{
    const Range now = range(history);
    zoomTo(now.from + by, now.to + by);
}

} // namespace trend
