#include "sim/linepacer.h"

#include <algorithm>

namespace sim {

LinePacer::LinePacer(std::int64_t charNs, std::int64_t pauseNs)
    : charNs_(charNs), pauseNs_(pauseNs)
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
    return bytes;
}

} // namespace sim
