#pragma once

#include <cstdint>
#include <vector>

#include "sim/faults.h"

namespace sim {

// One byte to be written to the line, and when (nanoseconds on the monotonic clock).
struct TimedByte {
    std::int64_t due;
    std::uint8_t byte;
};

// Lays replies out in time as the line carries them: a byte is written when its last bit would
// have left the board, one character time after the byte before it; a reply starts when it is due
// or, if the line is still busy with an earlier one, right after it; the pieces of a split reply
// lie a pause apart. With a character time of 0 every piece goes out at once.
//
// With a chunk period, the bytes reach the terminal as through a USB adapter with that latency
// timer: the adapter holds what the line brings and hands it on whenever its timer runs out, at
// each whole multiple of the period on the monotonic clock, so a byte is due at the first such
// moment at or after it has crossed the line. The line itself is no slower for it. (A real adapter
// also hands on a full USB packet at once; the board's replies here are never that long.)
class LinePacer final
{
public:
    LinePacer(std::int64_t charNs, std::int64_t pauseNs, std::int64_t chunkNs = 0);

    // The bytes of `pieces` with their times, the first byte starting on the line at `start`.
    std::vector<TimedByte> schedule(const Pieces &pieces, std::int64_t start);

    // When the line is free of everything scheduled so far.
    std::int64_t lineFree() const { return lineFree_; }

private:
    std::int64_t charNs_;
    std::int64_t pauseNs_;
    std::int64_t chunkNs_;
    std::int64_t lineFree_ = 0;
};

} // namespace sim
