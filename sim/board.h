#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/measurements.h"
#include "sim/registerwords.h"

namespace sim {

// What the board made of one frame taken from the line.
enum class Outcome {
    Read,          // function 3 at its address: a read reply
    AddressRead,   // function 3 at address 250, register 0, count 1: a read reply from its address
    SettingWrite,  // function 6 at 0x0A00 + k: stored, echoed
    AddressChange, // function 6 at 0x0B00: new address taken, confirmed from it
    Exception,     // addressed to it but not supported: an exception reply
    BadCrc,        // ignored
    NotAddressed,  // ignored: for another device
    TooShort,      // ignored: fewer than 4 bytes
    Malformed,     // ignored: function 3 or 6 with a length other than 8
};

std::string_view outcomeName(Outcome outcome);

// The board's answer to one frame: what it made of it and the reply (empty when it stays silent).
struct Answer {
    Outcome outcome = Outcome::TooShort;
    std::vector<std::uint8_t> reply;
};

// Modbus exception codes the board answers with.
inline constexpr std::uint8_t kIllegalFunction = 1;
inline constexpr std::uint8_t kIllegalDataAddress = 2;
inline constexpr std::uint8_t kIllegalDataValue = 3;
inline constexpr std::uint8_t kDeviceFailure = 4;

// The board's side of the protocol: its bus address, its registers and its answer to each frame.
class Board final
{
public:
    // With `live` the measurements move with every read; without, every word stays as it is.
    // A `readOnly` board refuses every write with an exception reply.
    Board(std::uint8_t address, const RegisterWords &words, std::optional<Measurements> live,
          bool readOnly = false);

    std::uint8_t address() const { return address_; }
    const RegisterWords &words() const { return words_; }

    // The word a read of register address `a` gives: registers 0 to 23, 0 beyond.
    std::uint16_t word(unsigned a) const;

    // Judges one frame (data[0..n)) as the board does and carries it out.
    Answer answer(const std::uint8_t *data, std::size_t n);

    // Answers an address change as other Modbus devices answer a write, by the request's own
    // eight bytes from the old address, instead of its own six naming the new one.
    void answerAddressChangeInStandardForm() { standardAddressAnswer_ = true; }

private:
    Answer read(Outcome outcome, unsigned start, unsigned count);
    Answer write(const std::uint8_t *frame, unsigned reg, unsigned value);
    Answer exception(std::uint8_t function, std::uint8_t code) const;

    std::uint8_t address_;
    RegisterWords words_;
    std::optional<Measurements> live_;
    bool standardAddressAnswer_ = false;
    bool readOnly_;
};

// Appends the CRC-16/MODBUS of the bytes so far, low-order byte first.
void appendCrc(std::vector<std::uint8_t> &bytes);

} // namespace sim
