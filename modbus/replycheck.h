#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modbus/frame.h"

// The one judgement of received bytes as the reply to a request, for the window and the command
// line alike, and the one vocabulary of its reasons with their words. Plain C++.
namespace modbus {

// Why received bytes are believed or not, or (NoReply) that none came.
enum class Reason {
    Believed,
    NoRequest,      // nothing was sent that they could answer
    NoReply,        // nothing came in its time (told by whoever waits, never by the judgement)
    Short,          // fewer bytes than the reply announces or needs
    OtherAddress,   // from another device than the one asked
    Exception,      // the device refused the request: an exception reply
    OtherFunction,  // a reply to another function
    BadCrc,         // whole, but the CRC is wrong
    NoData,         // a checked probe reply without the two bytes of a voltage
    OtherRegister,  // a write's answer about another register than the one written
    BadCount,       // a byte count other than the one the request asks for
    BadAddress,     // an address read's answer naming no device address (0, or above 250)
    Echo,           // the request itself came back: the adapter echoes, and none was expected
                    // (told by splitEcho, modbus/adapterecho.h, never by the judgement)
    StandardAnswer, // an address change answered by the request's own bytes from the old
                    // address, the standard answer to a write, which does not name the new
                    // address as the board's own answer does (the board's form only)
};
inline constexpr int kReasonCount = int(Reason::StandardAnswer) + 1;

// The request the bytes answer, as far as it decides what its reply must be.
enum class Asked {
    Nothing,        // no request was sent
    Read,           // a read of registers: the reply carries them
    VoltageRead,    // the probe voltage's read: the reply must carry the voltage
    AddressRead,    // the address read, answered from any address: its sender is the answer
    SettingWrite,
    AddressChange,
};

// How strictly a reply is held. The same bytes can be judged differently by each.
enum class Strictness {
    // The board's form, judged once on the bytes of one receive event, as the window does. It has
    // no read-back, so it believes only what it is about to show:
    // - a read's reply: a whole read reply from the device asked, the byte count as announced;
    //   another device's reply of five bytes or more is named as such before its CRC is looked at;
    //   a voltage read's reply must carry two data bytes;
    // - an exception reply from the device asked is believed as an exception however few of its
    //   bytes came: the technician learns that the device refused even when the reply was cut off;
    // - a setting write's answer: its first four bytes are the request's (address, function 6,
    //   register); its length is the board's, so nothing after them is looked at;
    // - an address read's answer: a whole read reply of one register from any address from 1 to
    //   250, and that address is the answer;
    // - an address change's answer: only the board's six bytes D 06 0B D and their CRC, D the new
    //   address, since the window takes the address boxes from it; the request's own first six
    //   bytes back are the standard answer, which confirms nothing of the new address.
    BoardForm,
    // Whole frames with a right CRC, judged as the bytes arrive until there is a verdict, as the
    // command line does; it confirms a write by the read-back that follows:
    // - a read's reply carries the registers the request asks for, from the device asked (any
    //   device for the address read); only a frame with a right CRC is taken to name its sender;
    // - an exception reply is whole at five bytes and judged by its CRC too;
    // - a write's answer (a setting or the address) is the standard 8-byte echo or the 6-byte
    //   frame some boards send (address, 6, the register's high byte, a byte of their own, CRC),
    //   whichever the bytes are, from the device asked or (an address change) the new address.
    WholeFrame,
};

struct Verdict {
    Reason reason = Reason::Short;
    // Believed as the 6-byte write reply, which the 8-byte echo begins like: more bytes may yet
    // make it the echo. Whoever waits takes it once the line falls quiet (WholeFrame only).
    bool mayGrow = false;
    std::size_t length = 0;  // the bytes of the reply judged; all of them where none is made out
    int code = 0;            // Exception: its code, -1 when cut off before it; OtherAddress: the sender

    bool believed() const { return reason == Reason::Believed; }
};

// Judges data[0..n), received so far, as the reply to `request`, asked as `asked`, held as
// `strictness`. Short, under WholeFrame, means that more bytes are needed. No state: the same
// bytes give the same verdict.
Verdict judgeReply(Asked asked, const Frame &request, Strictness strictness,
                   const std::uint8_t *data, std::size_t n);

// A read reply's frame, judged as far as the received bytes go: the function it answers, its byte
// count and its CRC; a step of judgeReply. An exception reply to the function is whole at five
// bytes and judged by its CRC too. The sender's address is not looked at.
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

// A reason in the words of the logs. Empty where that log never gives the reason.
struct ReasonWords {
    Reason reason;
    std::string_view session;  // the window's session log: "ok", "bad CRC", "exception" (+ code)
    std::string_view trace;    // the command line's trace (-v): "bad CRC", "malformed", ...
};
const ReasonWords &wordsFor(Reason reason);

} // namespace modbus
