#include "modbus/adapterecho.h"

#include <algorithm>

namespace modbus {

namespace {

// The fewest bytes of the request that tell its echo from a read's reply.
constexpr std::size_t kTellingBytes = 3;

// Whether data[0..n) is the request's first bytes, as far as either goes.
bool beginsAsRequest(const Frame &request, const std::uint8_t *data, std::size_t n)
{
    const std::size_t m = std::min(n, kEchoLength);
    return std::equal(data, data + m, request.begin());
}

} // namespace

EchoSplit splitEcho(Asked asked, const Frame &request, bool expected, const std::uint8_t *data,
                    std::size_t n)
{
    if (asked == Asked::Nothing || !beginsAsRequest(request, data, n))
        return {};
    if (expected)
        return n >= kEchoLength ? EchoSplit{EchoSplit::Dropped, kEchoLength}
                                : EchoSplit{EchoSplit::Partial, 0};
    if (isRead(asked) && n >= kTellingBytes)
        return {EchoSplit::Unexpected, 0};
    return {};
}

} // namespace modbus
