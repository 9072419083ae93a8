#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/board.h"
#include "sim/faults.h"

namespace sim {

// What goes back on the line for one frame, and why.
struct Response {
    Answer answer;                      // the board's judgement and its true reply
    FaultKind fault = FaultKind::None;  // the fault laid on that reply
    Pieces pieces;                      // the bytes actually sent; none for silence
};

// The protocol core: one frame in, the bytes that go back on the line out, faults included.
// It does no input or output and keeps no time, so it can be driven directly.
class Responder final
{
public:
    Responder(Board board, FaultPlan faults);

    Response respond(const std::uint8_t *data, std::size_t n);

    const Board &board() const { return board_; }

private:
    Board board_;
    FaultPlan faults_;
};

} // namespace sim
