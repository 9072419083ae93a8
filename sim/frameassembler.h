#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "modbus/frame.h"

namespace sim {

// One frame taken from the line, with its times (nanoseconds on the monotonic clock).
struct ReceivedFrame {
    std::vector<std::uint8_t> bytes;
    std::int64_t arrived = 0;   // when its first byte was read
    std::int64_t lineEnd = 0;   // when its last byte's last bit left the line
    std::int64_t complete = 0;  // when the board knew it was whole: its 8th byte or the gap's end
};

// Cuts the received byte stream into frames as the board does: a frame is complete after 8 bytes,
// or when the line has been quiet for the frame gap after its last byte. Each byte holds the line
// for one character time from when it is read (or from the end of the byte before it, if later),
// so bytes that arrive together follow each other as they would on the wire. Times are passed in,
// so the framing can be driven without a clock.
class FrameAssembler final
{
public:
    static constexpr std::size_t kFrameLength = std::tuple_size_v<modbus::Frame>;

    // charNs: the line time of one byte (0 for an unpaced line); gapNs: the quiet time that ends a
    // frame (3.5 character times).
    FrameAssembler(std::int64_t charNs, std::int64_t gapNs);

    // Takes one byte read at `arrived`. Appends to `out` the frame that a gap before this byte
    // closed, and the frame this byte completes.
    void push(std::uint8_t byte, std::int64_t arrived, std::vector<ReceivedFrame> &out);

    // The frame so far, when the line has been quiet for the gap by `now`.
    std::optional<ReceivedFrame> expire(std::int64_t now);

    // When the frame so far closes unless another byte comes; nothing when no frame is open.
    std::optional<std::int64_t> deadline() const;

private:
    ReceivedFrame close(std::int64_t complete);

    std::int64_t charNs_;
    std::int64_t gapNs_;
    ReceivedFrame open_;
    std::int64_t lineEnd_ = 0;  // when the last byte received left the line
};

} // namespace sim
