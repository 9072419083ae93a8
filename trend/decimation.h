#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trend/history.h"

namespace trend {

// One pixel column of one series: its values there, in the steps of its display rule, and how
// its line comes in.
struct Column
{
    bool data = false;   // some poll in it has a value of the series
    bool joins = false;  // the line comes into its first value from the value before it: the
                         // last one of a column to its left, or the one before the range
    std::int32_t low = 0, high = 0;    // the least and greatest value in it
    std::int32_t first = 0, last = 0;  // the values of its first and last poll with one
};

// A value of a series outside the range, at `time`: the one before the range where the line
// comes from it, the one after where the line goes on to it.
struct Beyond
{
    bool joins = false;
    Time time = 0;
    std::int32_t value = 0;
};

// The six series of a history over a range of time, one column per pixel: in each column of
// each series the least and greatest value of all its polls, so that every spike shows however
// far the range is zoomed out; its first and last value and whether the line joins it to the
// value before; and for each column whether some poll in it got no believed reply, the same for
// all six. The line breaks at a poll without a value of the series (a missed poll, or a read
// that did not reach it) and where polling stopped. Whole blocks of the history are taken from
// their bounds, so the work grows with the columns, not with the polls.
class Decimation
{
public:
    // Column c covers [from + (to - from) * c / width, from + (to - from) * (c + 1) / width), the
    // last column `to` as well.
    void compute(const History &history, Time from, Time to, int width);

    int width() const { return int(m_missed.size()); }
    Time from() const { return m_from; }
    Time to() const { return m_to; }
    const std::vector<Column> &series(int s) const { return m_series[std::size_t(s)]; }
    bool missed(int c) const { return m_missed[std::size_t(c)]; }
    // The polls of column c are first(c) to first(c + 1) - 1; first(width()) is the first poll
    // after the range.
    std::size_t first(int c) const { return m_edges[std::size_t(c)]; }
    const Beyond &before(int s) const { return m_before[std::size_t(s)]; }
    const Beyond &after(int s) const { return m_after[std::size_t(s)]; }
    // The time at which column c begins.
    Time columnTime(int c) const;

private:
    struct Line  // where each series' line stands as the columns are walked
    {
        bool seen = false;    // a value came before
        bool broken = false;  // and the line broke after it
    };

    void takePolls(const History &history, std::size_t i, std::size_t end, int c);
    void takeBlock(const History &history, const History::Block &block, int c);
    bool enter(const History &history, std::size_t i, std::size_t end, int s, int c);
    void leave(const History &history, std::size_t i, std::size_t end, int s, int c);
    std::int32_t steps(int s, std::uint16_t word) const;

    std::array<registers::DisplayRule, kSeries> m_rules{};
    Time m_from = 0, m_to = 0;
    std::vector<std::size_t> m_edges;
    std::vector<bool> m_missed;
    std::array<std::vector<Column>, kSeries> m_series;
    std::array<Beyond, kSeries> m_before, m_after;
    std::array<Line, kSeries> m_lines;
};

} // namespace trend
