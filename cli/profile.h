#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "registers/registermap.h"

// A settings profile: the board's 18 settings as text, one `name = value` a line; lines from a `#`
// on are comments. Each value is the word the board holds, as the setting's write turns it back
// into that word (valueText), so a dump then an apply writes every word the window's checks
// allow unchanged; the word 0xFFFF reads -0.01, 6.5535 or 65535 where the window shows zero. A
// word the window's checks refuse (row 7 holding 327.68) is dumped with a comment saying so,
// and apply refuses the whole profile before sending anything. The live voltages (the register
// map's live rows: 10, 14 and 19) are readings, not configuration: a dump writes them as comments,
// so an apply leaves them, and a line for one is refused, as set refuses them.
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

// Whether setting row r's write, with the window's checks, turns valueText(r, word) back into
// `word`: false for the words no value the window takes reaches (row 7 above 10.00, say).
bool writesBack(int r, std::uint16_t word);

// Why setting row r, a live reading (registers::holdsWhatIsWritten is false), is not written: the
// window cannot write it (10, 14), or its write could not be verified (19).
std::string liveReadingRefusal(int r);

// Row r's value as the command line reports it: valueText, and where the window shows the word
// otherwise, that too: "-0.01 (the window shows 0.00)".
std::string reportedValue(int r, std::uint16_t word);

} // namespace cli
