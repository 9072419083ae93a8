/*
 * Spoils simulated replies on purpose, to show how a reader of the line copes. FaultPlan::next()
 * decides which fault, if any, meets the next reply, and applyFault() turns that reply into the
 * pieces to send: none, one or two. Both draw on seeded random generators, so the same seed and
 * the same calls repeat a run.
 */
#include "sim/faults.h"

#include <utility>

#include "modbus/frame.h"
#include "sim/board.h"

namespace sim {

namespace {

// Gives 1 to 8 random bytes. The byte values are drawn as int, because the standard distribution
// does not take 8-bit types.
std::vector<std::uint8_t> garbage(std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> count(1, 8);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count(rng)));
    for (std::uint8_t &b : bytes)
        b = static_cast<std::uint8_t>(byte(rng));
    return bytes;
}

} // namespace

std::string_view faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::None: return "none";
    case FaultKind::NoReply: return "no-reply";
    case FaultKind::BadCrc: return "bad-crc";
    case FaultKind::Truncate: return "truncate";
    case FaultKind::GarbageBefore: return "garbage-before";
    case FaultKind::GarbageAfter: return "garbage-after";
    case FaultKind::OtherAddress: return "other-address";
    case FaultKind::Split: return "split";
    case FaultKind::Exception: return "exception";
    }
    return "?";
}

// Searches allFaults(), which leaves out None, so "none" gives no value, just like an unknown
// name.
std::optional<FaultKind> faultFromName(std::string_view name)
{
    for (FaultKind kind : allFaults())
        if (faultName(kind) == name)
            return kind;
    return std::nullopt;
}

const std::vector<FaultKind> &allFaults()
{
    static const std::vector<FaultKind> kinds{
        FaultKind::NoReply,      FaultKind::BadCrc, FaultKind::Truncate,
        FaultKind::GarbageBefore, FaultKind::GarbageAfter, FaultKind::OtherAddress,
        FaultKind::Split,        FaultKind::Exception,
    };
    return kinds;
}

Pieces applyFault(FaultKind kind, const std::vector<std::uint8_t> &reply, std::mt19937_64 &rng)
{
    // An empty reply has nothing to spoil, and the cases below need bytes to work on: BadCrc takes
    // the last one and OtherAddress cuts off two.
    if (reply.empty())
        return {};
    // Rounds down: a 7-byte reply is cut after 3 bytes, and Split sends the other 4 as a second
    // piece.
    const auto half = static_cast<std::ptrdiff_t>(reply.size() / 2);
    switch (kind) {
    case FaultKind::None:
        break;
    case FaultKind::NoReply:
        return {};
    case FaultKind::BadCrc: {
        std::vector<std::uint8_t> bytes(reply.begin(), reply.end() - 1);
        // Inverting all bits always changes the last byte, the CRC's high one, so the CRC cannot
        // match by chance.
        bytes.push_back(static_cast<std::uint8_t>(reply.back() ^ 0xFFu));
        return {bytes};
    }
    case FaultKind::Truncate:
        return {std::vector<std::uint8_t>(reply.begin(), reply.begin() + half)};
    case FaultKind::GarbageBefore: {
        std::vector<std::uint8_t> bytes = garbage(rng);
        bytes.insert(bytes.end(), reply.begin(), reply.end());
        return {bytes};
    }
    case FaultKind::GarbageAfter: {
        std::vector<std::uint8_t> bytes = reply;
        const std::vector<std::uint8_t> tail = garbage(rng);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return {bytes};
    }
    case FaultKind::OtherAddress: {
        std::vector<std::uint8_t> bytes(reply.begin(), reply.end() - 2);
        // Moves to the next address and wraps from the highest to 1, so a valid address always
        // changes. The CRC is made anew, leaving the address as the only thing wrong.
        bytes[0] = static_cast<std::uint8_t>(bytes[0] % modbus::kHighestAddress + 1);
        appendCrc(bytes);
        return {bytes};
    }
    case FaultKind::Split:
        return {std::vector<std::uint8_t>(reply.begin(), reply.begin() + half),
                std::vector<std::uint8_t>(reply.begin() + half, reply.end())};
    case FaultKind::Exception: {
        // Keeps the reply's address and sets the function's top bit: a reply to function 3 becomes
        // 0x83 with the device-failure code.
        std::vector<std::uint8_t> bytes{reply[0], std::uint8_t(reply[1] | 0x80u), kDeviceFailure};
        appendCrc(bytes);
        return {bytes};
    }
    }
    return {reply};
}

// An `every` below 1 becomes 1, a fault on each reply, which also keeps the remainder in next()
// from dividing by 0.
FaultPlan::FaultPlan(std::vector<FaultKind> kinds, int every, std::optional<double> rate,
                     std::uint64_t seed)
    : kinds_(std::move(kinds)), every_(every < 1 ? 1 : every), rate_(rate), rng_(seed)
{
}

// Call it once per reply, as each call counts. A given rate takes precedence over `every`, and a
// rate of 0 never hits.
FaultKind FaultPlan::next()
{
    if (kinds_.empty())
        return FaultKind::None;
    ++replies_;
    const bool hit = rate_ ? std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < *rate_
                           : replies_ % every_ == 0;
    if (!hit)
        return FaultKind::None;
    // The turn advances only on hits, so the kinds come round evenly: with two kinds and `every`
    // 3, reply 3 gets the first, reply 6 the second and reply 9 the first again.
    const FaultKind kind = kinds_[turn_ % kinds_.size()];
    ++turn_;
    return kind;
}

} // namespace sim
