#include "sim/frameassembler.h"

#include <algorithm>
#include <utility>

namespace sim {

FrameAssembler::FrameAssembler(std::int64_t charNs, std::int64_t gapNs)
    : charNs_(charNs), gapNs_(gapNs)
{
}

void FrameAssembler::push(std::uint8_t byte, std::int64_t arrived, std::vector<ReceivedFrame> &out)
{
    const std::int64_t start = std::max(arrived, lineEnd_);
    if (!open_.bytes.empty() && start - lineEnd_ >= gapNs_)
        out.push_back(close(lineEnd_ + gapNs_));
    if (open_.bytes.empty())
        open_.arrived = arrived;
    open_.bytes.push_back(byte);
    lineEnd_ = start + charNs_;
    if (open_.bytes.size() == kFrameLength)
        out.push_back(close(lineEnd_));
}

std::optional<ReceivedFrame> FrameAssembler::expire(std::int64_t now)
{
    if (open_.bytes.empty() || now - lineEnd_ < gapNs_)
        return std::nullopt;
    return close(lineEnd_ + gapNs_);
}

std::optional<std::int64_t> FrameAssembler::deadline() const
{
    if (open_.bytes.empty())
        return std::nullopt;
    return lineEnd_ + gapNs_;
}

ReceivedFrame FrameAssembler::close(std::int64_t complete)
{
    ReceivedFrame f = std::move(open_);
    open_ = {};
    f.lineEnd = lineEnd_;
    f.complete = complete;
    return f;
}

} // namespace sim
