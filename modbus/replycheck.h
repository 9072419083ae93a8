#pragma once

#include <cstddef>
#include <cstdint>

#include "modbus/frame.h"
#include "modbus/framer.h"
#include "modbus/reason.h"

// The one judgement of received bytes as the reply to a request, for the window and the command
// line alike: the frame's integrity as the framer (modbus/framer.h) finds it, then whether the
// frame answers the request: its sender, its function, its byte count, the register and the value
// written. Plain C++.
namespace modbus {

// How strictly a reply is held. The same bytes can be judged differently by each.
enum class Strictness {
    // The board's form, as the window holds it. It has no read-back, so it believes only what it is
    // about to show:
    // - a read's reply: a whole read reply from the device asked, its registers as announced; a
    //   voltage read's reply must carry two data bytes;
    // - an exception reply from the device asked is believed as an exception however few of its
    //   bytes came: the technician learns that the device refused even when the reply was cut off;
    // - a setting write's answer: from the device asked, about the register written (and, in its
    //   eight-byte form, the value);
    // - an address read's answer: a read reply of one register from any address from 1 to 250,
    //   and that address is the answer;
    // - an address change's answer: only the board's six bytes D 06 0B D and their CRC, D the new
    //   address, since the window takes the address boxes from it; the request's own bytes back
    //   are the standard answer, which confirms nothing of the new address.
    BoardForm,
    // Whole frames as the command line holds them; it confirms a write by the read-back that
    // follows:
    // - a read's reply carries the registers the request asks for, from the device asked (any
    //   device for the address read);
    // - an exception reply is judged as whole, by its CRC, like any other;
    // - a write's answer (a setting or the address) is either form, from the device asked or (an
    //   address change) the new address.
    WholeFrame,
};

struct Verdict {
    Reason reason = Reason::Short;
    // Reason::Short before the bytes have ended: at least this many more are needed.
    std::size_t more = 0;
    // Believed as a write's six-byte answer, which the eight-byte one begins like: more bytes may
    // yet make it that. Whoever waits takes it once the line falls quiet.
    bool mayGrow = false;
    std::size_t length = 0;  // the bytes of the reply judged; all of them where none is made out
    int code = 0;            // Exception: its code, -1 when cut off before it; OtherAddress: the sender

    bool believed() const { return reason == Reason::Believed; }
    // The device answered the request: its reply believed, or its refusal (an exception).
    bool answered() const { return believed() || reason == Reason::Exception; }
    // More bytes are needed before there is a verdict.
    bool needsMore() const { return reason == Reason::Short && more > 0; }
};

// Judges data[0..n), received so far, as the reply to `request`, asked as `asked`, held as
// `strictness`. `ended`: no more bytes will come (the wait is over), so a frame not whole yet is
// judged as it stands; before that, a frame not whole yet needs more (Verdict::needsMore). No
// state: the same bytes give the same verdict.
Verdict judgeReply(Asked asked, const Frame &request, Strictness strictness,
                   const std::uint8_t *data, std::size_t n, bool ended = true);

} // namespace modbus
