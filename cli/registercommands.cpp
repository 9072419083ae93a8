/*
 * Carries out the commands that read all registers, print one register and write one setting. Each
 * run function checks its arguments first and returns kBadInput without calling onBoard when they
 * are wrong; otherwise it passes onBoard a lambda that does the work on the Session. Reading and
 * getting both fetch the whole register set and differ in what they print, while setting goes
 * through writeAndVerify.
 */
#include "cli/commands.h"

#include <cstdio>
#include <optional>

#include "cli/profile.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "registers/settingcheck.h"

namespace cli {

namespace {

// The caption beside row r's box, as the window shows it in the language chosen.
std::string caption(int r)
{
    return windowText("Registers", registers::registerMap()[std::size_t(r)].caption.data());
}

// A ROW or NAME argument: the register index, or nothing.
std::optional<int> registerArgument(const std::string &text)
{
    // Names are tried before numbers, so a text that is a register's name is never read as a row.
    if (const auto byName = registers::registerByName(text))
        return byName;
    // Digits only rules out signs, so the row cannot be negative, and three characters at most
    // keep std::stoi from overflowing. So 007 means row 7, but 0007 is refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
        return std::nullopt;
    const int r = std::stoi(text);
    return r < registers::kRegisterCount ? std::optional<int>(r) : std::nullopt;
}

// The 24 registers as the board holds them (valueText). JSON: "values" by name, "words", and
// "window", the values as the window shows them; CSV: a value column for each register, then a
// word column for each; the text table names the window's value where it differs.
void printRegisters(const Options &o, const Words &words)
{
    const auto word = [&words](int r) { return words[std::size_t(r)]; };
    if (o.json) {
        // One pass builds all three lists. The values and the window's texts go in unquoted, so
        // both must be valid JSON by themselves.
        std::string values, shown, held;
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const std::string key =
                std::string(r ? "," : "") + "\"" + std::string(registers::registerName(r)) + "\":";
            values += key + registers::valueText(r, word(r));
            shown += key + registers::displayText(r, word(r));
            held += (r ? "," : "") + std::to_string(word(r));
        }
        std::printf("{\"address\":%d,\"values\":{%s},\"words\":[%s],\"window\":{%s}}\n", o.address,
                    values.c_str(), held.c_str(), shown.c_str());
        return;
    }
    if (o.csv) {
        std::string header = "address", row = std::to_string(o.address);
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            header += "," + std::string(registers::registerName(r));
            row += "," + registers::valueText(r, word(r));
        }
        // A second loop, because the word columns come after all the value columns; the line has 1
        // + 2 * kRegisterCount fields.
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            header += "," + std::string(registers::registerName(r)) + "_word";
            row += "," + std::to_string(word(r));
        }
        std::printf("%s\n%s\n", header.c_str(), row.c_str());
        return;
    }
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const std::string value = registers::valueText(r, word(r));
        const std::string shown = registers::displayText(r, word(r));
        // Right-aligns the value in ten columns: four characters get six spaces. The size test
        // comes first because the unsigned subtraction would wrap around for a longer value.
        const std::string padValue = std::string(value.size() < 10 ? 10 - value.size() : 0, ' ') + value;
        std::string line = padded(std::string(registers::registerName(r)), 30) + padValue + " "
                           + padded(unit(r), 5) + caption(r);
        if (shown != value)
            line += "  " + say("cli", "(the window shows %1)").arg(shown).str();
        std::printf("%3d  %s\n", r, line.c_str());
    }
}

int commandRead(const Options &o, Session &s)
{
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words)
        return Session::failed(s.address(), outcome);
    printRegisters(o, *words);
    return kDone;
}

// Reads the full set even for one register and picks out row r, which registerArgument has already
// bounded. Only the value is printed.
int commandGet(Session &s, int r)
{
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words)
        return Session::failed(s.address(), outcome);
    std::printf("%s\n", reportedValue(r, (*words)[std::size_t(r)]).c_str());
    return kDone;
}

// Narrows a register argument down to a row that may be set. `error` is filled in only when
// nothing is returned, and the first test that fails decides the message.
std::optional<int> settingRow(const std::string &text, std::string &error)
{
    const auto r = registerArgument(text);
    if (!r) {
        error = say("cli", "no register is row or named \"%1\"").arg(text);
        return std::nullopt;
    }
    if (*r < registers::kFirstSetting) {
        error = say("cli", "row %1 is a measurement; settings are rows %2 to %3")
                    .arg(*r)
                    .arg(registers::kFirstSetting)
                    .arg(registers::kRegisterCount - 1);
        return std::nullopt;
    }
    if (!registers::holdsWhatIsWritten(*r)) {
        error = liveReadingRefusal(*r);
        return std::nullopt;
    }
    return r;
}

// An empty text from writeAndVerify means success. The value printed is the word asked for, which
// is why it is shown as verified only after that check.
int commandSet(Session &s, int r, std::uint16_t word)
{
    const std::string failure = writeAndVerify(s, r, word);
    const std::string name(registers::registerName(r));
    if (!failure.empty())
        return fail(kBoardFailed,
                    say("cli", "%1: address %2: %3").arg(name).arg(s.address()).arg(failure));
    std::printf("%d %s = %s (verified)\n", r, name.c_str(), reportedValue(r, word).c_str());
    return kDone;
}

} // namespace

int runRead(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandRead(o, s); });
}

int runGet(const Options &o)
{
    // args[0] is taken without a check, so the caller must have made sure that the argument is
    // there.
    const auto r = registerArgument(o.args[0]);
    if (!r)
        return fail(kBadInput, say("cli", "no register is row or named \"%1\"").arg(o.args[0]));
    return onBoard(o, [r](Session &s) { return commandGet(s, *r); });
}

int runSet(const Options &o)
{
    std::string error;
    const auto r = settingRow(o.args[0], error);
    if (!r)
        return fail(kBadInput, error);
    // The check counts settings from zero, not registers, so the row is shifted: the row
    // kFirstSetting becomes 0. settingRow has already ruled out lower rows, so the index cannot be
    // negative.
    const auto checked = registers::checkSettingWrite(*r - registers::kFirstSetting, o.args[1],
                                                      std::to_string(o.address));
    // get_if gives null when the check did not refuse, so the word is taken out only after this
    // test.
    if (const auto *refusal = std::get_if<registers::SettingRefusal>(&checked))
        return fail(kBadInput, messageFor(*refusal));
    const std::uint16_t word = std::get<registers::SettingWrite>(checked).word;
    return onBoard(o, [r, word](Session &s) { return commandSet(s, *r, word); });
}

} // namespace cli
