/*
 * Holds one board connection for a command: it resolves the port, opens the line, puts a bus on it
 * and sends requests through that bus. Opening comes first, since the bus exists only once it has
 * succeeded. Exchanges return an outcome, which the callers either turn into register words or
 * into a message with an exit status. Writing a setting combines two exchanges, the write and a
 * full read of the registers, and judges by what the board then holds.
 */
#include "cli/session.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cli/commands.h"
#include "cli/texts.h"
#include "modbus/replycheck.h"

namespace cli {

namespace {

// Columns a UTF-8 text takes on a terminal, counting each character as one.
std::size_t columns(const std::string &s)
{
    // UTF-8 continuation bytes have the top bits 10 and are skipped: "℃" is three bytes but counts
    // once.
    return std::size_t(std::count_if(s.begin(), s.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

int fail(int code, const std::string &message)
{
    std::fprintf(stderr, "vr2750k: %s\n", message.c_str());
    return code;
}

// A text already wider than the column is returned whole, never cut.
std::string padded(const std::string &s, std::size_t width)
{
    const std::size_t used = columns(s);
    return used >= width ? s : s + std::string(width - used, ' ');
}

std::string unit(int r)
{
    // `r` indexes the register map unchecked, so it must be a valid register number.
    return windowText("Registers", registers::registerMap()[std::size_t(r)].unit.data());
}

// The options are kept by reference and must outlive the session. m_ports is declared before
// m_device, so it is ready when the port is resolved through it.
Session::Session(const Options &o)
    : m_options(o), m_ports(o.settings.ports), m_device(resolvePort(m_ports, o.port)),
      m_address(std::uint8_t(o.address))
{
}

Session::~Session() = default;

std::optional<int> Session::open()
{
    // The result holds either a failure or the open line. On failure m_line and m_bus stay null,
    // so bus(), counts() and exchange() must not be used.
    auto opened = Line::open(m_device, m_options.baud);
    if (auto *failure = std::get_if<OpenFailure>(&opened))
        return fail(kPortFailed, describe(*failure, m_device));
    m_line = std::move(std::get<std::unique_ptr<Line>>(opened));
    // Ctrl-C ends a wait early, and the line is closed as it was found.
    installInterruptHandlers();
    // The bus works on the line that m_line owns. Being declared after it, m_bus is destroyed
    // first and never outlasts its line.
    m_bus = std::make_unique<Bus>(*m_line, m_options.timeoutMs, m_options.verbose);
    // The function given here words the notice for when the echo turns out other than declared. It
    // captures the port and the settings path by value, so it does not depend on the session.
    m_bus->setEcho(m_options.echo || echoDeclared(m_ports, m_options.port),
                   [port = m_options.port, settings = settingsFilePath(m_options)](bool echoes) {
        if (echoes)
            return say("cli", "the adapter on %1 sends each request back before the reply (it "
                              "echoes); from now on that echo is dropped. Give --echo, or put the "
                              "line echo=%1 into %2")
                .arg(port)
                .arg(settings)
                .str();
        return say("cli", "the adapter on %1 was said to echo each request, but the replies come "
                          "without it; from now on no echo is expected. Leave out --echo, or the "
                          "line echo=%1 in %2")
            .arg(port)
            .arg(settings)
            .str();
    });
    return std::nullopt;
}

Outcome Session::exchange(const modbus::Frame &request, Asked asked)
{
    return m_bus->exchange(request, asked, m_options.retries);
}

std::optional<Words> Session::readRegisters(std::uint8_t address, Outcome &o)
{
    // One request fetches all registers from 0 on, so the words come from the same reply and index
    // by register number.
    o = exchange(modbus::pollRequest(address, modbus::kReadHoldingRegisters, 0,
                                     registers::kRegisterCount),
                 Asked::Read);
    // `o` is set in either case, so the caller can describe why no words came.
    if (!o.believed())
        return std::nullopt;
    Words words{};
    for (std::size_t r = 0; r < words.size(); ++r)
        words[r] = o.word(r);
    return words;
}

int Session::failed(std::uint8_t address, const Outcome &o, const std::string &what)
{
    if (what.empty())
        return fail(kBoardFailed, say("cli", "address %1: %2").arg(address).arg(describe(o)));
    return fail(kBoardFailed,
                say("cli", "%1: address %2: %3").arg(what).arg(address).arg(describe(o)));
}

std::string writeAndVerify(Session &s, int r, std::uint16_t word,
                           std::optional<std::uint16_t> *readBack)
{
    // The write request counts settings from 0, while `r` counts registers: the first setting
    // register gives k = 0.
    const int k = r - registers::kFirstSetting;
    const modbus::Frame request = modbus::settingWriteRequest(s.address(), std::uint8_t(k), word);
    const Outcome written = s.exchange(request, Asked::SettingWrite);
    // A refusal is the board's answer; after an answer lost or not believed, the board may have
    // carried out the write all the same: the read-back tells.
    if (written.is(Reason::Exception) || written.kind != Outcome::Judged)
        return describe(written);
    Outcome read;
    const auto words = s.readRegisters(s.address(), read);
    // When the read-back fails as well, a doubtful write is reported with both reasons; after a
    // believed write only the read-back's reason matters.
    if (!words)
        return written.believed() ? say("cli", "reading it back: %1").arg(describe(read)).str()
                                  : say("cli", "%1; reading it back: %2")
                                        .arg(describe(written))
                                        .arg(describe(read))
                                        .str();
    // The read-back is indexed by `r`, the register number, not by `k`.
    const std::uint16_t held = (*words)[std::size_t(r)];
    if (readBack)
        *readBack = held;
    // The held word decides: a write whose answer was lost still counts as done when the register
    // has the word.
    if (held == word)
        return {};
    // From here the word differs. A doubtful write is reported with its own reason; only a
    // believed one is called a failed verification.
    if (!written.believed())
        return say("cli", "%1; the board holds %2 (word %3)")
            .arg(describe(written))
            .arg(registers::valueText(r, held))
            .arg(held);
    return say("cli", "verification failed: the board holds %1 (word %2), not %3 (word %4)")
        .arg(registers::valueText(r, held))
        .arg(held)
        .arg(registers::valueText(r, word))
        .arg(word);
}

} // namespace cli
