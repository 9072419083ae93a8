#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "modbus/frame.h"
#include "modbus/framer.h"
#include "modbus/reason.h"

// An adapter that hears itself: some two-wire RS-485 adapters keep their receiver on while they
// send, so every request comes back on the line ahead of the board's reply. The one place where
// that echo is told from the reply, for the window and the command line alike. Plain C++.
namespace modbus {

// The bytes an echoing adapter puts before each reply: the request itself.
inline constexpr std::size_t kEchoLength = std::tuple_size<Frame>::value;

// What the front of the received bytes is, against the request just sent.
struct EchoSplit {
    enum Kind {
        None,        // no echo at the front: every byte is the reply's
        Dropped,     // the echo expected came back exactly: the reply is what follows it
        Partial,     // the echo expected has begun and is not whole yet: more bytes are needed
        Unexpected,  // no echo expected, yet a read's bytes begin with its request: the adapter
                     // echoes, and the bytes are no reply (Reason::Echo)
    };
    Kind kind = None;
    std::size_t echo = 0;  // Dropped: the bytes at the front that are the echo

    bool needsMore() const { return kind == Partial; }
};

// How the bytes data[0..n), received after `request` asked as `asked`, begin. With the echo
// `expected` (the port is known to echo), the request's bytes come first and are dropped when they
// come back exactly; bytes that begin otherwise are all the reply's. Without it, the bytes of a
// read (a poll, a probe read, an address read) that are its request as far as they go, three bytes
// at least, are the echo: a read's reply and an exception differ from the request by its third
// byte (the byte count, where the request has the start's high byte, 0) or its second. A write's
// answer is the request's own bytes, so without the echo expected they are taken as the answer.
// No state: the same bytes give the same split.
EchoSplit splitEcho(Asked asked, const Frame &request, bool expected, const std::uint8_t *data,
                    std::size_t n);

// The bytes that come before a reply: the echo's when the port echoes, else none.
constexpr int echoBytes(bool echoes)
{
    return echoes ? int(kEchoLength) : 0;
}

} // namespace modbus
