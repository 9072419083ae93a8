#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modbus/frame.h"

// The checks a reply passes before it is believed: address, function, byte count, CRC; and how
// far the bytes received so far go. Plain C++.
namespace modbus {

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
// 6-byte write reply is taken as whole.
Verdict judge(const Expectation &expected, const std::uint8_t *data, std::size_t n, bool ended);

} // namespace modbus
