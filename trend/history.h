#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "trend/chunkedarray.h"
#include "trend/pollfeed.h"

namespace trend {

// Every poll of the run, as the trend shows it: its time, the six measurement words it read and
// which of them it read, and whether the line ends after it; and, for drawing, the least and
// greatest value of each series over each block of polls. A poll takes 16 bytes, a missed one
// too, a stop none; a block of up to 64 polls adds 64 bytes (an eighth of 16 bytes a poll where a
// block holds 32 polls or more). A block holds fewer than 64 only where its polls span more than
// 9.3 hours, the most that a poll's time offset within its block can say.
class History final : public PollFeed
{
public:
    static constexpr int kBlockPolls = 64;
    static constexpr Time kLongestBlock = (Time(1) << 25) - 1;  // ms, 9.3 hours

    // A poll as kept: its time offset from its block's first poll and its marks in one word,
    // then the words. Its value of a series it did not read is zero.
    struct Poll
    {
        std::uint32_t stamp;  // bits 0-24 the offset (ms), 25-30 the series read, 31 line ends
        std::array<std::uint16_t, kSeries> words;
    };
    static_assert(sizeof(Poll) == 16, "16 bytes a poll");

    // Polls first to first + count - 1, with the least and greatest value of each series among
    // them in the steps of its display rule (registers::displaySteps).
    struct Block
    {
        Time time;             // of its first poll
        std::uint32_t first;   // the index of its first poll
        std::uint8_t count;
        std::uint8_t someRead;  // bit s: some poll of it read series s
        std::uint8_t allRead;   // bit s: every poll of it read series s
        std::uint8_t marks;     // kMissed, kEnds
        std::array<std::int32_t, kSeries> low;   // over the polls that read the series
        std::array<std::int32_t, kSeries> high;

        static constexpr std::uint8_t kMissed = 1;  // some poll of it got no believed reply
        static constexpr std::uint8_t kEnds = 2;    // the line ends after some poll of it

        // Whether every poll of it has a value of series s and the line goes through all of
        // them: its line is its first and last poll's and its bounds.
        bool unbroken(int s) const { return (allRead >> s & 1u) && !(marks & kEnds); }
    };
    static_assert(sizeof(Block) == 64, "64 bytes a block");

    // The most polls kept; later ones are dropped.
    static constexpr std::size_t kMostPolls = 0xFFFFFFFFu;

    // The feed. A time before the last poll's is taken as the last poll's (the wall clock set
    // back). A measurement that read none of the series is nothing for the trend: not kept.
    void measured(Time time, const Measurement &measurement) override;
    void missed(Time time) override;
    void stopped() override;

    std::size_t size() const { return m_polls.size(); }
    bool empty() const { return m_polls.empty(); }
    // Counts every change: a poll added, a line ended.
    std::uint64_t changes() const { return m_changes; }
    // The bytes of the polls and the blocks held.
    std::size_t bytes() const { return m_polls.bytes() + m_blocks.bytes(); }

    const Poll &poll(std::size_t i) const { return m_polls[i]; }
    // Polls i on, up to `most` of them: how many lie next to each other in memory, and the first.
    const Poll *polls(std::size_t i, std::size_t most, std::size_t &length) const
    {
        return m_polls.run(i, most, length);
    }
    Time time(std::size_t i) const;
    Time firstTime() const { return m_blocks[0].time; }
    Time lastTime() const { return m_lastTime; }
    static bool reads(const Poll &p, int s) { return p.stamp >> (kReadShift + s) & 1u; }
    static bool isMissed(const Poll &p) { return (p.stamp & kReadMask) == 0; }
    static bool endsLine(const Poll &p) { return p.stamp & kEndsBit; }

    // The index of the first poll at or after `t` (size() when there is none), and after `t`.
    std::size_t firstAtOrAfter(Time t) const;
    std::size_t firstAfter(Time t) const;

    std::size_t blockCount() const { return m_blocks.size(); }
    const Block &block(std::size_t b) const { return m_blocks[b]; }
    // The block that holds poll i.
    std::size_t blockOf(std::size_t i) const;

private:
    static constexpr unsigned kReadShift = 25;
    static constexpr std::uint32_t kOffsetMask = (1u << kReadShift) - 1;
    static constexpr std::uint32_t kReadMask = 0x3Fu << kReadShift;
    static constexpr std::uint32_t kEndsBit = 1u << 31;

    Poll &add(Time time);
    std::size_t firstFrom(Time t, bool after) const;

    ChunkedArray<Poll, 12> m_polls;    // 64 KiB a chunk
    ChunkedArray<Block, 10> m_blocks;  // 64 KiB a chunk
    Time m_lastTime = 0;
    std::uint64_t m_changes = 0;
};

} // namespace trend
