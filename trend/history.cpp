#include "trend/history.h"

#include <algorithm>

namespace trend {

namespace {

// The display rule of each series, looked up once.
const std::array<registers::DisplayRule, kSeries> &rules()
{
    static const std::array<registers::DisplayRule, kSeries> all = [] {
        std::array<registers::DisplayRule, kSeries> r{};
        for (int s = 0; s < kSeries; ++s)
            r[std::size_t(s)] = registers::registerInfo(s).rule;
        return r;
    }();
    return all;
}

} // namespace

// A new poll at `time` (not before the last), in the last block while it has room and its offset
// fits, else in a new block.
History::Poll &History::add(Time time)
{
    time = std::max(time, m_lastTime);
    const bool fits = !m_blocks.empty() && m_blocks.back().count < kBlockPolls
        && time - m_blocks.back().time <= kLongestBlock;
    if (!fits) {
        Block &b = m_blocks.append();
        b.time = time;
        b.first = std::uint32_t(m_polls.size());
        b.count = 0;
        b.someRead = 0;
        b.allRead = 0x3F;
        b.marks = 0;
        b.low.fill(0);
        b.high.fill(0);
    }
    Block &b = m_blocks.back();
    ++b.count;
    Poll &p = m_polls.append();
    p.stamp = std::uint32_t(time - b.time);
    p.words.fill(0);
    m_lastTime = time;
    ++m_changes;
    return p;
}

void History::measured(Time time, const Measurement &measurement)
{
    const std::uint8_t read = measurement.present & 0x3F;
    if (read == 0 || size() >= kMostPolls)
        return;
    Poll &p = add(time);
    p.stamp |= std::uint32_t(read) << kReadShift;
    Block &b = m_blocks.back();
    for (int s = 0; s < kSeries; ++s) {
        if (!(read >> s & 1u))
            continue;
        const std::uint16_t word = measurement.words[std::size_t(s)];
        p.words[std::size_t(s)] = word;
        const std::int32_t v =
            registers::valueSteps(rules()[std::size_t(s)], registers::shownWord(word));
        const bool first = !(b.someRead >> s & 1u);
        b.low[std::size_t(s)] = first ? v : std::min(b.low[std::size_t(s)], v);
        b.high[std::size_t(s)] = first ? v : std::max(b.high[std::size_t(s)], v);
    }
    b.someRead = std::uint8_t(b.someRead | read);
    b.allRead = std::uint8_t(b.allRead & read);
}

void History::missed(Time time)
{
    if (size() >= kMostPolls)
        return;
    add(time);
    Block &b = m_blocks.back();
    b.allRead = 0;
    b.marks = std::uint8_t(b.marks | Block::kMissed);
}

void History::stopped()
{
    if (empty() || endsLine(m_polls.back()))
        return;
    m_polls.back().stamp |= kEndsBit;
    Block &b = m_blocks.back();
    b.marks = std::uint8_t(b.marks | Block::kEnds);
    ++m_changes;
}

Time History::time(std::size_t i) const
{
    return m_blocks[blockOf(i)].time + Time(m_polls[i].stamp & kOffsetMask);
}

std::size_t History::blockOf(std::size_t i) const
{
    // The last block whose first poll is at or before i.
    std::size_t low = 0, high = m_blocks.size();
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        if (m_blocks[mid].first <= i)
            low = mid;
        else
            high = mid;
    }
    return low;
}

std::size_t History::firstAtOrAfter(Time t) const
{
    return firstFrom(t, false);
}

std::size_t History::firstAfter(Time t) const
{
    return firstFrom(t, true);
}

// The first poll at or after t (after t, with `after`): the block, then the poll in it.
std::size_t History::firstFrom(Time t, bool after) const
{
    if (empty())
        return 0;
    const auto before = [t, after](Time x) { return after ? x <= t : x < t; };
    // The first block whose first poll is not before t; the poll may lie in the block before it.
    std::size_t low = 0, high = m_blocks.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (before(m_blocks[mid].time))
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0)
        return 0;
    const Block &b = m_blocks[low - 1];
    std::size_t first = b.first, end = std::size_t(b.first) + b.count;
    while (first < end) {
        const std::size_t mid = first + (end - first) / 2;
        if (before(b.time + Time(m_polls[mid].stamp & kOffsetMask)))
            first = mid + 1;
        else
            end = mid;
    }
    return first;
}

} // namespace trend
