#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace sim {

// The ways a reply can go wrong on a bad line.
enum class FaultKind {
    None,
    NoReply,        // nothing is sent
    BadCrc,         // the last CRC byte is wrong
    Truncate,       // only the first half of the reply
    GarbageBefore,  // 1 to 8 random bytes, then the reply
    GarbageAfter,   // the reply, then 1 to 8 random bytes
    OtherAddress,   // a well-formed reply from the next address up
    Split,          // the reply in two pieces with a pause between them
    Exception,      // an exception reply (device failure) in place of the reply
};

std::string_view faultName(FaultKind kind);
std::optional<FaultKind> faultFromName(std::string_view name);

// Every kind but None, in the order they take turns.
const std::vector<FaultKind> &allFaults();

// The bytes that go on the line for one reply: usually one piece; two, with a pause between them,
// for a split reply; none when no reply is sent.
using Pieces = std::vector<std::vector<std::uint8_t>>;

// The pieces that `reply` becomes under `kind`. Random garbage comes from `rng`.
Pieces applyFault(FaultKind kind, const std::vector<std::uint8_t> &reply, std::mt19937_64 &rng);

// Which replies a fault hits, and with which kind: every n-th reply, or each with a probability;
// when several kinds are given they take turns.
class FaultPlan final
{
public:
    FaultPlan() = default;  // no faults
    FaultPlan(std::vector<FaultKind> kinds, int every, std::optional<double> rate,
              std::uint64_t seed);

    // The fault for the next reply (None for most).
    FaultKind next();

    std::mt19937_64 &rng() { return rng_; }

private:
    std::vector<FaultKind> kinds_;
    int every_ = 1;
    std::optional<double> rate_;
    std::mt19937_64 rng_;
    long replies_ = 0;
    std::size_t turn_ = 0;
};

} // namespace sim
