#pragma once

#include <cstddef>
#include <cstdint>

#include "modbus/frame.h"
#include "modbus/reason.h"

// Where a reply ends: the one framer of the window and the command line. From the request and the
// bytes received so far it says how many more are needed, how long the frame is, or why the bytes
// make none. It looks at the frame's integrity only (its function, its length, its CRC); whether
// the frame answers the request is the judgement's (modbus/replycheck.h). Plain C++.
namespace modbus {

// The request the bytes answer, as far as it decides what its reply must be.
enum class Asked {
    Nothing,        // no request was sent
    Read,           // a read of registers: the reply carries them
    VoltageRead,    // the probe voltage's read: the reply must carry the voltage
    AddressRead,    // the address read, answered from any address: its sender is the answer
    SettingWrite,
    AddressChange,
};

// Whether `asked` is a read of registers, which a read reply answers.
constexpr bool isRead(Asked asked)
{
    return asked == Asked::Read || asked == Asked::VoltageRead || asked == Asked::AddressRead;
}

// The bytes of an exception reply, and the two forms of a write's answer: the request's own eight
// bytes, which Modbus lays down, and the six some boards send (address, 6, the register's high
// byte, a byte of their own, CRC).
inline constexpr std::size_t kExceptionLength = 5;
inline constexpr std::size_t kShortWriteLength = 6;
inline constexpr std::size_t kWriteAnswerLength = 8;

struct Framing {
    enum Kind {
        NeedMore,  // no frame yet: `length` more bytes at least
        Whole,     // a frame of `length` bytes with a right CRC at the front
        Invalid,   // no frame can be made of the bytes: `reason`, over `length` of them
    };
    Kind kind = NeedMore;
    std::size_t length = 0;
    Reason reason = Reason::Short;  // Invalid: OtherFunction or BadCrc
    // Whole: a write's six-byte answer, which the eight-byte one begins like: two more bytes,
    // while they come, make it the other.
    bool mayGrow = false;
    bool exception = false;  // Whole: an exception reply
};

// The reply the board gives `request`, asked as `asked`, when all goes well: a read's reply of the
// registers asked, the eight bytes of a setting write's answer, the board's six of an address
// change. Its time on the line makes the time the reply is due; its bytes are waited for before
// the bytes are looked at.
constexpr std::size_t expectedReplyLength(Asked asked, const Frame &request)
{
    switch (asked) {
    case Asked::Nothing: return 0;
    case Asked::Read:
    case Asked::VoltageRead:
    case Asked::AddressRead: return 5 + 2 * std::size_t(request[4] << 8 | request[5]);
    case Asked::SettingWrite: return kWriteAnswerLength;
    case Asked::AddressChange: return kShortWriteLength;
    }
    return 0;
}

// The frame at the front of data[0..n), received after `request`, asked as `asked`. No state: the
// same bytes give the same framing, and more bytes never undo a Whole or an Invalid.
Framing frameReply(Asked asked, const Frame &request, const std::uint8_t *data, std::size_t n);

} // namespace modbus
