#include "sim/responder.h"

#include <optional>
#include <utility>

namespace sim {

Responder::Responder(std::vector<Board> boards, FaultPlan faults)
    : boards_(std::move(boards)), faults_(std::move(faults))
{
}

Responder::Responder(Board board, FaultPlan faults)
    : Responder(std::vector<Board>{std::move(board)}, std::move(faults))
{
}

Response Responder::respond(const std::uint8_t *data, std::size_t n)
{
    Response r;
    std::vector<std::vector<std::uint8_t>> replies;
    std::optional<Outcome> silent;  // how a silent frame is logged: as the board it was for saw it
    for (Board &board : boards_) {
        const std::uint8_t address = board.address();
        Answer a = board.answer(data, n);
        if (!a.reply.empty()) {
            if (replies.empty())
                r.answer.outcome = a.outcome;
            r.answered.push_back(address);
            replies.push_back(std::move(a.reply));
        } else if (!silent || *silent == Outcome::NotAddressed) {
            silent = a.outcome;
        }
    }
    if (replies.empty() && silent)
        r.answer.outcome = *silent;
    if (replies.empty())
        return r;
    r.answer.reply = replies.size() == 1 ? std::move(replies.front()) : collide(replies);
    r.fault = faults_.next();
    r.pieces = applyFault(r.fault, r.answer.reply, faults_.rng());
    return r;
}

std::vector<std::uint8_t> collide(const std::vector<std::vector<std::uint8_t>> &replies)
{
    std::vector<std::uint8_t> line;
    for (const std::vector<std::uint8_t> &reply : replies) {
        if (reply.size() > line.size())
            line.resize(reply.size(), 0xFF);
        for (std::size_t i = 0; i < reply.size(); ++i)
            line[i] &= reply[i];
    }
    return line;
}

} // namespace sim
