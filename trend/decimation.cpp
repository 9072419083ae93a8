#include "trend/decimation.h"

#include <algorithm>
#include <limits>

namespace trend {

namespace {

// The least and greatest value of series s under `rule` among the n polls from p on that read it.
template <registers::DisplayRule rule>
void bounds(const History::Poll *p, std::size_t n, int s, std::int32_t &low, std::int32_t &high)
{
    std::int32_t least = low, most = high;  // in registers: the polls cannot alias them
    for (std::size_t k = 0; k < n; ++k) {
        if (!History::reads(p[k], s))
            continue;
        const std::int32_t v =
            registers::valueSteps(rule, registers::shownWord(p[k].words[std::size_t(s)]));
        least = std::min(least, v);
        most = std::max(most, v);
    }
    low = least;
    high = most;
}

void bounds(registers::DisplayRule rule, const History::Poll *p, std::size_t n, int s,
            std::int32_t &low, std::int32_t &high)
{
    using R = registers::DisplayRule;
    switch (rule) {
    case R::HundredthsWrap20000: return bounds<R::HundredthsWrap20000>(p, n, s, low, high);
    case R::HundredthsWrap32768: return bounds<R::HundredthsWrap32768>(p, n, s, low, high);
    case R::TenThousandths: return bounds<R::TenThousandths>(p, n, s, low, high);
    case R::Whole: return bounds<R::Whole>(p, n, s, low, high);
    }
}

} // namespace

// The value of a series' word in the steps of its display rule, as the value box shows it.
std::int32_t Decimation::steps(int s, std::uint16_t word) const
{
    return registers::valueSteps(m_rules[std::size_t(s)], registers::shownWord(word));
}

Time Decimation::columnTime(int c) const
{
    const Time span = m_to - m_from;
    const Time w = width();
    return m_from + span / w * c + span % w * c / w;
}

void Decimation::compute(const History &history, Time from, Time to, int width)
{
    for (int s = 0; s < kSeries; ++s)
        m_rules[std::size_t(s)] = registers::registerInfo(s).rule;
    m_from = from;
    m_to = std::max(to, from + 1);
    width = std::max(width, 1);
    m_edges.resize(std::size_t(width) + 1);
    m_missed.assign(std::size_t(width), false);
    for (auto &columns : m_series)
        columns.assign(std::size_t(width), Column{});
    for (int c = 0; c < width; ++c)
        m_edges[std::size_t(c)] = history.firstAtOrAfter(columnTime(c));
    m_edges[std::size_t(width)] = history.firstAfter(m_to);

    // Where each line stands at the range's start: on the poll before it, if that has a value.
    const std::size_t start = m_edges[0];
    for (int s = 0; s < kSeries; ++s) {
        m_lines[std::size_t(s)] = Line{};
        m_before[std::size_t(s)] = Beyond{};
        m_after[std::size_t(s)] = Beyond{};
        if (start == 0)
            continue;
        const History::Poll &p = history.poll(start - 1);
        if (!History::reads(p, s))
            continue;
        m_lines[std::size_t(s)] = {true, History::endsLine(p)};
        m_before[std::size_t(s)] = {!History::endsLine(p), history.time(start - 1),
                                    steps(s, p.words[std::size_t(s)])};
    }
    if (history.empty())
        return;

    std::size_t b = history.blockOf(start);
    for (int c = 0; c < width; ++c) {
        std::size_t i = m_edges[std::size_t(c)];
        const std::size_t end = m_edges[std::size_t(c) + 1];
        while (i < end) {
            const History::Block &block = history.block(b);
            const std::size_t blockEnd = std::size_t(block.first) + block.count;
            if (i == block.first && blockEnd <= end) {
                takeBlock(history, block, c);
                i = blockEnd;
            } else {
                const std::size_t stop = std::min(blockEnd, end);
                takePolls(history, i, stop, c);
                i = stop;
            }
            if (i == blockEnd)
                ++b;
        }
    }

    // Where each line goes on after the range: to the next poll, if that has a value.
    const std::size_t next = m_edges[std::size_t(width)];
    if (next >= history.size())
        return;
    const History::Poll &p = history.poll(next);
    for (int s = 0; s < kSeries; ++s) {
        const Line &line = m_lines[std::size_t(s)];
        if (History::reads(p, s) && line.seen && !line.broken)
            m_after[std::size_t(s)] =
                {true, history.time(next), steps(s, p.words[std::size_t(s)])};
    }
}

// The first poll of i to end - 1 with a value of series s starts or goes on with column c; false
// when there is none. The line comes into the column's first value unbroken where that is the
// range's first poll and the line stood unbroken before it.
bool Decimation::enter(const History &history, std::size_t i, std::size_t end, int s, int c)
{
    std::size_t k = i;
    while (k < end && !History::reads(history.poll(k), s))
        ++k;
    Line &line = m_lines[std::size_t(s)];
    if (k == end) {
        line.broken = line.broken || end > i;
        return false;
    }
    Column &column = m_series[std::size_t(s)][std::size_t(c)];
    if (!column.data) {
        const std::int32_t v = steps(s, history.poll(k).words[std::size_t(s)]);
        column.data = true;
        column.joins = line.seen && !line.broken && k == i;
        column.first = column.low = column.high = v;
    }
    return true;
}

// The last poll of i to end - 1 with a value of series s (there is one) is column c's last value
// so far; the line breaks after it where a poll after it has none or polling stopped.
void Decimation::leave(const History &history, std::size_t i, std::size_t end, int s, int c)
{
    std::size_t k = end - 1;
    while (k > i && !History::reads(history.poll(k), s))
        --k;
    const History::Poll &p = history.poll(k);
    m_series[std::size_t(s)][std::size_t(c)].last = steps(s, p.words[std::size_t(s)]);
    m_lines[std::size_t(s)] = {true, k + 1 < end || History::endsLine(p)};
}

// Polls i to end - 1, within one block, in column c: one by one.
void Decimation::takePolls(const History &history, std::size_t i, std::size_t end, int c)
{
    std::size_t n = 0;
    const History::Poll *first = history.polls(i, end - i, n);
    for (std::size_t k = 0; k < n && !m_missed[std::size_t(c)]; ++k)
        m_missed[std::size_t(c)] = History::isMissed(first[k]);
    for (std::size_t k = i + n; k < end && !m_missed[std::size_t(c)]; ++k)
        m_missed[std::size_t(c)] = History::isMissed(history.poll(k));
    for (int s = 0; s < kSeries; ++s) {
        if (!enter(history, i, end, s, c))
            continue;
        Column &column = m_series[std::size_t(s)][std::size_t(c)];
        for (std::size_t k = i; k < end;) {
            const History::Poll *p = history.polls(k, end - k, n);
            bounds(m_rules[std::size_t(s)], p, n, s, column.low, column.high);
            k += n;
        }
        leave(history, i, end, s, c);
    }
}

// A whole block in column c: its bounds, and the line where it comes in and goes out.
void Decimation::takeBlock(const History &history, const History::Block &block, int c)
{
    if (block.marks & History::Block::kMissed)
        m_missed[std::size_t(c)] = true;
    const std::size_t end = std::size_t(block.first) + block.count;
    for (int s = 0; s < kSeries; ++s) {
        if (!enter(history, block.first, end, s, c))
            continue;
        Column &column = m_series[std::size_t(s)][std::size_t(c)];
        column.low = std::min(column.low, block.low[std::size_t(s)]);
        column.high = std::max(column.high, block.high[std::size_t(s)]);
        leave(history, block.first, end, s, c);
    }
}

} // namespace trend
