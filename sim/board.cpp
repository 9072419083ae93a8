/*
 * Plays the device's side of Modbus RTU on whole frames: answer() checks the CRC, the address, the
 * function and the length in that order, then lets read() or write() act on the registers and
 * build the reply. Frames that fail the CRC or address check, or have a wrong length, get silence,
 * while unsupported requests get an exception reply. The address and the registers are the state
 * that one frame leaves for the next, so an address change holds from the following request on.
 */
#include "sim/board.h"

#include <tuple>
#include <utility>

#include "modbus/frame.h"

namespace sim {

namespace {

constexpr unsigned kMaxReadCount = 125;   // the most registers one Modbus read may ask for
constexpr unsigned kSettingBlock = unsigned(modbus::kSettingBlockHigh) << 8;
constexpr unsigned kAddressRegister = unsigned(modbus::kAddressRegisterHigh) << 8;
constexpr std::size_t kRequestLength = std::tuple_size_v<modbus::Frame>;

// Joins two bytes, high one first: 0x0A and 0x03 give 0x0A03. It does no bounds check, so callers
// make sure of the frame's length first.
unsigned operand(const std::uint8_t *frame, int at)
{
    return unsigned(frame[at]) << 8 | frame[at + 1];
}

} // namespace

std::string_view outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Read: return "read";
    case Outcome::AddressRead: return "address-read";
    case Outcome::SettingWrite: return "setting-write";
    case Outcome::AddressChange: return "address-change";
    case Outcome::Exception: return "exception";
    case Outcome::BadCrc: return "bad-crc";
    case Outcome::NotAddressed: return "not-addressed";
    case Outcome::TooShort: return "too-short";
    case Outcome::Malformed: return "malformed";
    }
    return "?";
}

// Covers everything in `bytes`, so it must come after the last content byte. A CRC of 0x1234 is
// appended as 0x34, 0x12.
void appendCrc(std::vector<std::uint8_t> &bytes)
{
    const std::uint16_t crc = modbus::crc16(bytes.data(), bytes.size());
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFFu));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
}

Board::Board(std::uint8_t address, const RegisterWords &words, std::optional<Measurements> live,
             bool readOnly)
    : address_(address), words_(words), live_(std::move(live)), readOnly_(readOnly)
{
    // Works on the board's own copy of the words, not on the caller's.
    if (live_)
        live_->centreOn(words_);
}

std::uint16_t Board::word(unsigned a) const
{
    return a < words_.size() ? words_[a] : 0;
}

Answer Board::answer(const std::uint8_t *data, std::size_t n)
{
    // Four bytes are the least that hold an address, a function and a two-byte CRC; the lines
    // below index on that assumption.
    if (n < 4)
        return {Outcome::TooShort, {}};
    const unsigned crc = unsigned(data[n - 2]) | unsigned(data[n - 1]) << 8;
    if (modbus::crc16(data, n - 2) != crc)
        return {Outcome::BadCrc, {}};

    const std::uint8_t function = data[1];
    // The length is tested first, so that operand() reads only bytes that are there.
    const bool addressRead = n == kRequestLength && data[0] == modbus::kAddressReadStation
                             && function == modbus::kReadHoldingRegisters && operand(data, 2) == 0
                             && operand(data, 4) == 1;
    if (data[0] != address_ && !addressRead)
        return {Outcome::NotAddressed, {}};
    // The function is judged before the length, so an unsupported function gets an exception at
    // any length from 4 bytes up.
    if (function != modbus::kReadHoldingRegisters && function != modbus::kWriteSingleRegister)
        return exception(function, kIllegalFunction);
    if (n != kRequestLength)
        return {Outcome::Malformed, {}};

    if (function == modbus::kReadHoldingRegisters)
        return read(addressRead ? Outcome::AddressRead : Outcome::Read, operand(data, 2),
                    operand(data, 4));
    if (readOnly_)
        return exception(function, kIllegalFunction);
    return write(data, operand(data, 2), operand(data, 4));
}

Answer Board::read(Outcome outcome, unsigned start, unsigned count)
{
    if (count == 0 || count > kMaxReadCount)
        return exception(modbus::kReadHoldingRegisters, kIllegalDataValue);
    // The last register may be 0xFFFF: start 0xFFFF with count 1 gives 0x10000 and passes, count 2
    // does not.
    if (start + count > 0x10000)
        return exception(modbus::kReadHoldingRegisters, kIllegalDataAddress);
    // The measurements move once, before any word is copied, so one reply holds values of one
    // step. Refused reads do not move them.
    if (live_)
        live_->step(words_);

    // The byte count fits its byte, as 125 registers make 250. The reply carries the board's own
    // address, which is how an address read learns it.
    Answer a{outcome, {address_, modbus::kReadHoldingRegisters, std::uint8_t(count * 2)}};
    for (unsigned r = start; r < start + count; ++r) {
        a.reply.push_back(static_cast<std::uint8_t>(word(r) >> 8));
        a.reply.push_back(static_cast<std::uint8_t>(word(r) & 0xFFu));
    }
    appendCrc(a.reply);
    return a;
}

Answer Board::write(const std::uint8_t *frame, unsigned reg, unsigned value)
{
    if (reg >= kSettingBlock && reg < kSettingBlock + registers::kSettingCount) {
        // Turns the offset in the setting block into an index: the block's third register, offset
        // 2, lands at kFirstSetting + 2. The value is stored without a range check.
        words_[reg - kSettingBlock + registers::kFirstSetting] = static_cast<std::uint16_t>(value);
        return {Outcome::SettingWrite, std::vector<std::uint8_t>(frame, frame + kRequestLength)};
    }
    if (reg == kAddressRegister) {
        if (value < 1 || value > modbus::kHighestAddress)
            return exception(modbus::kWriteSingleRegister, kIllegalDataValue);
        // Taken before the reply is built, so the short form below already comes from the new
        // address; the standard form copies the request and so keeps the old one.
        address_ = static_cast<std::uint8_t>(value);
        if (standardAddressAnswer_)
            return {Outcome::AddressChange, std::vector<std::uint8_t>(frame, frame + kRequestLength)};
        // Byte 3 carries the new address: the tool reads it from there.
        Answer a{Outcome::AddressChange,
                 {address_, modbus::kWriteSingleRegister, modbus::kAddressRegisterHigh, address_}};
        appendCrc(a.reply);
        return a;
    }
    return exception(modbus::kWriteSingleRegister, kIllegalDataAddress);
}

Answer Board::exception(std::uint8_t function, std::uint8_t code) const
{
    // The top bit marks an exception: a refused function 6 is answered as 0x86.
    Answer a{Outcome::Exception, {address_, std::uint8_t(function | 0x80u), code}};
    appendCrc(a.reply);
    return a;
}

} // namespace sim
