#include "cli/profile.h"

#include <set>
#include <sstream>
#include <string_view>

#include "cli/texts.h"
#include "registers/registernames.h"
#include "registers/settingcheck.h"

namespace cli {

namespace {

std::string trimmed(const std::string &s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

bool writesBack(int r, std::uint16_t word)
{
    const auto checked = registers::checkSettingWrite(r - registers::kFirstSetting,
                                                      registers::valueText(r, word), "1");
    const auto *write = std::get_if<registers::SettingWrite>(&checked);
    return write && write->word == word;
}

std::string liveReadingRefusal(int r)
{
    const std::string_view name = registers::registerName(r);
    if (!registers::registerInfo(r).windowWrites)
        return say("cli", "row %1 %2 is a live reading, which the window cannot write")
            .arg(r)
            .arg(name);
    return say("cli", "row %1 %2 is a live reading, which the board overwrites with what it "
                      "measures: its write could not be verified")
        .arg(r)
        .arg(name);
}

std::string reportedValue(int r, std::uint16_t word)
{
    const std::string value = registers::valueText(r, word);
    const std::string shown = registers::displayText(r, word);
    return shown == value ? value : value + " (the window shows " + shown + ")";
}

std::string writeProfile(const ProfileHeader &header,
                         const std::array<std::uint16_t, registers::kRegisterCount> &words)
{
    std::ostringstream out;
    out << "# VR2750K settings profile\n"
        << "# board address " << header.address << ", read on " << header.port << " at "
        << header.baud << " baud, " << header.time << "\n"
        << "# name = value, the word the board holds; apply with: vr2750k apply FILE\n";
    for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r) {
        const std::uint16_t word = words[std::size_t(r)];
        const std::string line = std::string(registers::registerName(r)) + " = "
                                 + registers::valueText(r, word);
        const std::string shown = registers::displayText(r, word);
        if (!registers::holdsWhatIsWritten(r))
            out << "# " << line << "  (live reading, not applied)\n";
        else if (!writesBack(r, word))
            out << line << "  # word " << word
                << ": the window could not write it, apply refuses it\n";
        else if (shown != registers::valueText(r, word))
            out << line << "  # the window shows " << shown << "\n";
        else
            out << line << "\n";
    }
    return out.str();
}

std::variant<std::vector<ProfileEntry>, std::string> readProfile(const std::string &text, int address)
{
    std::vector<ProfileEntry> entries;
    std::set<int> seen;
    // A byte-order mark, which some editors put first, is not part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                              ? text.substr(kByteOrderMark.size())
                              : text);
    std::string raw;
    const std::string station = std::to_string(address);
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trimmed(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        const auto at = [number](const std::string &what) -> std::string {
            return say("cli", "line %1: %2").arg(number).arg(what);
        };
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return at(say("cli", "not a setting (name = value): \"%1\"").arg(line));
        const std::string name = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        const auto r = registers::registerByName(name);
        if (!r)
            return at(say("cli", "no register is named \"%1\"").arg(name));
        if (*r < registers::kFirstSetting)
            return at(say("cli", "%1 is a measurement, not a setting").arg(name));
        if (!seen.insert(*r).second)
            return at(say("cli", "%1 is given twice").arg(name));
        if (!registers::holdsWhatIsWritten(*r))
            return at(liveReadingRefusal(*r));
        const auto checked = registers::checkSettingWrite(*r - registers::kFirstSetting, value, station);
        if (const auto *refusal = std::get_if<registers::SettingRefusal>(&checked))
            return at(say("cli", "row %1 %2 = %3: %4")
                          .arg(*r)
                          .arg(name)
                          .arg(value)
                          .arg(messageFor(*refusal)));
        entries.push_back({*r, number, value, std::get<registers::SettingWrite>(checked).word});
    }
    if (entries.empty())
        return say("cli", "the profile holds no setting");
    return entries;
}

} // namespace cli
