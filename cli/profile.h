#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "registers/registermap.h"

// A settings profile: the board's 18 settings as text, one `name = value` a line, with the values
// as the window shows them; lines from a `#` on are comments. The live voltages (rows 10, 14 and
// 19) are readings, not configuration: a dump writes them as comments, so an apply leaves them.
namespace cli {

struct ProfileHeader {
    int address = 1;
    std::string port;
    int baud = 9600;
    std::string time;  // local ISO time of the reading
};

// The profile of a board whose 24 registers read `words`.
std::string writeProfile(const ProfileHeader &header,
                         const std::array<std::uint16_t, registers::kRegisterCount> &words);

// One setting of a profile, checked and encoded for the device at `address`.
struct ProfileEntry {
    int row = 0;           // register index, 6 to 23
    int line = 0;          // line number in the profile
    std::string value;     // the text as written
    std::uint16_t word = 0;
};

// The settings of a profile in the order written, each checked as the window checks a setting
// write; or one line saying what is wrong ("LINE: ..."), so that nothing is sent.
std::variant<std::vector<ProfileEntry>, std::string> readProfile(const std::string &text, int address);

// Whether register r is one of the live voltages, which the board measures itself.
bool isLiveValue(int r);

} // namespace cli
