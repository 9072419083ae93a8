#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modbus/frame.h"

// The checks a reply passes before it is believed: address, function, byte count, CRC; and how
// far the bytes received so far go. Plain C++.
namespace modbus {

// A read reply's frame, judged as far as the received bytes go: the function it answers, its byte
// count and its CRC. An exception reply to the function is whole at five bytes and judged by its
// CRC too. The sender's address is not looked at: the window and the command line each judge it
// in an order of their own (transactions/replies.cpp, and judge() below).
struct ReadFrame {
    enum Kind {
        Incomplete,     // more bytes are needed
        Whole,          // a read reply with a right CRC
        Exception,      // an exception reply with a right CRC
        OtherFunction,  // a reply to another function
        BadCount,       // a byte count other than the one expected
        BadCrc,
    };
    Kind kind = Incomplete;
    std::size_t length = 0;  // Whole, Exception, BadCrc: the bytes of the frame
};

// For checkReadFrame: take the byte count the reply announces.
inline constexpr int kAnnouncedByteCount = -1;

// Judges the bytes received so far as the reply to a read by `function` carrying `byteCount`
// data bytes (or kAnnouncedByteCount).
ReadFrame checkReadFrame(const std::uint8_t *data, std::size_t n, std::uint8_t function,
                         int byteCount);

// What the reply to one request must look like.
struct Expectation {
    std::uint8_t function = kReadHoldingRegisters;
    int registers = 0;                // a read: the registers the reply carries
    std::uint8_t registerHigh = 0;    // a write: the high byte of the register written
    std::vector<std::uint8_t> from;   // the addresses it may come from; empty: any address

    bool isWrite() const { return function == kWriteSingleRegister; }
};

// A read of `count` registers from `address`; the address read is answered from any address.
Expectation expectRead(std::uint8_t address, int count);
Expectation expectReadFromAny(int count);
// A write by `request`, answered from one of `from`: the 8-byte echo, or the 6-byte frame some
// boards send (address, 6, the register's high byte, a byte of their own, CRC).
Expectation expectWrite(const Frame &request, std::vector<std::uint8_t> from);

struct Verdict {
    enum Kind {
        Incomplete,    // more bytes are needed
        MaybeComplete, // a whole 6-byte write reply, unless more bytes follow
        Good,
        Exception,     // a whole exception reply from the right address
        BadCrc,
        OtherAddress,  // a whole reply, right CRC, from an address not expected
        Malformed,     // wrong function or byte count
    };
    Kind kind = Incomplete;
    std::size_t length = 0;  // bytes of the reply judged
    int code = 0;            // Exception: the exception code; OtherAddress: the address
};

// Judges the bytes received so far. `ended`: no more bytes are coming (the line fell quiet), so a
// 6-byte write reply is taken as whole. A read reply's frame is checked by checkReadFrame, and
// then its address: only a frame with a right CRC is taken to name its sender. A write's reply is
// taken as the standard 8-byte echo or the board's 6-byte frame, whichever the bytes are; the
// read-back that follows decides whether the write held. The window's rule for a write's reply is
// its own (transactions/replies.cpp): it has no read-back, so it believes an answer only about
// the register written and, after an address change, only the board's frame naming the new
// address.
Verdict judge(const Expectation &expected, const std::uint8_t *data, std::size_t n, bool ended);

} // namespace modbus
