#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/bus.h"
#include "cli/line.h"
#include "cli/options.h"
#include "modbus/frame.h"
#include "registers/registermap.h"
#include "serial/ports.h"

// What the commands share: the board through one open port, and how they fail and print.
namespace cli {

using Words = std::array<std::uint16_t, registers::kRegisterCount>;

// "vr2750k: MESSAGE" on standard error; returns `code`, the exit status.
int fail(int code, const std::string &message);

// `s` padded with blanks to `width` columns of a terminal, each UTF-8 character one column.
std::string padded(const std::string &s, std::size_t width);

// A register's unit as the window shows it in the language chosen ("℃" or "°C", "%", or empty).
std::string unit(int r);

// The board reached through one open port.
class Session
{
public:
    explicit Session(const Options &o);
    ~Session();

    // Opens the port; an exit status when that fails.
    std::optional<int> open();

    Bus &bus() { return *m_bus; }
    const std::string &device() const { return m_device; }
    // The run's ports, that the device was resolved by.
    serial::Ports &ports() { return m_ports; }
    // The board the session talks to: --address, or the one of its list being worked on.
    std::uint8_t address() const { return m_address; }
    void setAddress(int address) { m_address = std::uint8_t(address); }
    // What went over the line so far.
    const ExchangeCounts &counts() const { return m_bus->counts(); }

    Outcome exchange(const modbus::Frame &request, Asked asked);

    // The 24 registers by the window's poll request (function 3, start 0, count 24).
    std::optional<Words> readRegisters(std::uint8_t address, Outcome &o);

    // The failure of an exchange with the board at `address`, as the exit status.
    static int failed(std::uint8_t address, const Outcome &o, const std::string &what = {});

private:
    const Options &m_options;
    serial::Ports m_ports;
    std::string m_device;
    std::uint8_t m_address;
    std::unique_ptr<Line> m_line;
    std::unique_ptr<Bus> m_bus;
};

// Opens the port and runs `command` on the session: the exit status of the one or of the other.
template <typename Command>
int onBoard(const Options &o, Command command)
{
    Session session(o);
    if (const auto failed = session.open())
        return *failed;
    return command(session);
}

// Writes one checked setting and reads it back: an empty text when the register holds the word,
// else why not. `readBack`, when given, gets the word read back, where the read-back came.
std::string writeAndVerify(Session &s, int r, std::uint16_t word,
                           std::optional<std::uint16_t> *readBack = nullptr);

} // namespace cli
