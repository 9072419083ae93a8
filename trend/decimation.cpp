#include "trend/decimation.h"

#include <algorithm>

namespace trend {

namespace {

// The value of a series' word in the steps of its display rule, as the value box shows it.
std::int32_t steps(int s, std::uint16_t word)
{
    static const std::array<registers::DisplayRule, kSeries> rules = [] {
        std::array<registers::DisplayRule, kSeries> r{};
        for (int i = 0; i < kSeries; ++i)
            r[std::size_t(i)] = registers::registerInfo(i).rule;
        return r;
    }();
    return registers::valueSteps(rules[std::size_t(s)], registers::shownWord(word));
}

} // namespace

Time Decimation::columnTime(int c) const
{
    const Time span = m_to - m_from;
    const Time w = width();
    return m_from + span / w * c + span % w * c / w;
}

void Decimation::compute(const History &history, Time from, Time to, int width)
{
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
                for (; i < stop; ++i)
                    take(history, i, c);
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
            m_after[std::size_t(s)] = {true, history.time(next), steps(s, p.words[std::size_t(s)])};
    }
}

// Series s has the value v in column c.
void Decimation::value(int s, int c, std::int32_t v)
{
    Column &column = m_series[std::size_t(s)][std::size_t(c)];
    Line &line = m_lines[std::size_t(s)];
    if (!column.data) {
        column.data = true;
        column.joins = line.seen && !line.broken;
        column.first = column.low = column.high = v;
    }
    column.low = std::min(column.low, v);
    column.high = std::max(column.high, v);
    column.last = v;
    line = {true, false};
}

// Poll i of series s in column c.
void Decimation::takeSeries(const History &history, std::size_t i, int s, int c)
{
    const History::Poll &p = history.poll(i);
    if (History::reads(p, s))
        value(s, c, steps(s, p.words[std::size_t(s)]));
    else
        m_lines[std::size_t(s)].broken = true;
    if (History::endsLine(p))
        m_lines[std::size_t(s)].broken = true;
}

// Poll i of every series in column c.
void Decimation::take(const History &history, std::size_t i, int c)
{
    if (History::isMissed(history.poll(i)))
        m_missed[std::size_t(c)] = true;
    for (int s = 0; s < kSeries; ++s)
        takeSeries(history, i, s, c);
}

// A whole block in column c: from its bounds where the line runs through it unbroken, else
// poll by poll.
void Decimation::takeBlock(const History &history, const History::Block &block, int c)
{
    if (block.marks & History::Block::kMissed)
        m_missed[std::size_t(c)] = true;
    const std::size_t end = std::size_t(block.first) + block.count;
    for (int s = 0; s < kSeries; ++s) {
        if (!(block.someRead >> s & 1u)) {
            m_lines[std::size_t(s)].broken = true;
            continue;
        }
        if (!block.unbroken(s)) {
            for (std::size_t i = block.first; i < end; ++i)
                takeSeries(history, i, s, c);
            continue;
        }
        value(s, c, steps(s, history.poll(block.first).words[std::size_t(s)]));
        Column &column = m_series[std::size_t(s)][std::size_t(c)];
        column.low = std::min(column.low, block.low[std::size_t(s)]);
        column.high = std::max(column.high, block.high[std::size_t(s)]);
        column.last = steps(s, history.poll(end - 1).words[std::size_t(s)]);
    }
}

} // namespace trend
