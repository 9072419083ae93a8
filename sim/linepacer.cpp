#include "sim/linepacer.h"

#include <algorithm>

namespace sim {

LinePacer::LinePacer(std::int64_t charNs, std::int64_t pauseNs, std::int64_t chunkNs)
    : charNs_(charNs), pauseNs_(pauseNs), chunkNs_(chunkNs)
{
}

std::vector<TimedByte> LinePacer::schedule(const Pieces &pieces, std::int64_t start)
{
    std::vector<TimedByte> bytes;
    if (pieces.empty())
        return bytes;
    std::int64_t t = std::max(start, lineFree_);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (p > 0)
            t += pauseNs_;
        for (std::uint8_t b : pieces[p]) {
            t += charNs_;
            bytes.push_back({t, b});
        }
    }
    lineFree_ = std::max(lineFree_, t);
    if (chunkNs_ > 0) {
        for (TimedByte &b : bytes) {
            const std::int64_t late = b.due % chunkNs_;
            if (late != 0)
                b.due += chunkNs_ - late;
        }
    }
    return bytes;
}

} // namespace sim
