#include "sim/responder.h"

#include <utility>

namespace sim {

Responder::Responder(Board board, FaultPlan faults)
    : board_(std::move(board)), faults_(std::move(faults))
{
}

Response Responder::respond(const std::uint8_t *data, std::size_t n)
{
    Response r;
    r.answer = board_.answer(data, n);
    if (r.answer.reply.empty())
        return r;
    r.fault = faults_.next();
    r.pieces = applyFault(r.fault, r.answer.reply, faults_.rng());
    return r;
}

} // namespace sim
