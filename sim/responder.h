#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/board.h"
#include "sim/faults.h"

namespace sim {

// What goes back on the line for one frame, and why.
struct Response {
    // The boards' judgement and their true reply: the judgement of the first board that answered
    // (or, when none did, of the first that took the frame as its own); when several answered,
    // their replies as they collide on the line.
    Answer answer;
    std::vector<std::uint8_t> answered;  // the addresses of the boards that answered, in order
    FaultKind fault = FaultKind::None;   // the fault laid on that reply
    Pieces pieces;                       // the bytes actually sent; none for silence
};

// The protocol core: one frame in, the bytes that go back on the line out, faults included.
// It does no input or output and keeps no time, so it can be driven directly. Every board on the
// line hears every frame; the faults are laid on what reaches the line.
class Responder final
{
public:
    Responder(std::vector<Board> boards, FaultPlan faults);
    Responder(Board board, FaultPlan faults);

    Response respond(const std::uint8_t *data, std::size_t n);

    const std::vector<Board> &boards() const { return boards_; }
    const Board &board() const { return boards_.front(); }

private:
    std::vector<Board> boards_;
    FaultPlan faults_;
};

// Replies that go out together: the line carries the bitwise AND of their bytes, aligned at their
// first byte, as long as the longest (a byte missing from a shorter reply leaves the line idle,
// all ones).
std::vector<std::uint8_t> collide(const std::vector<std::vector<std::uint8_t>> &replies);

} // namespace sim
