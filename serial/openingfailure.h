#pragma once

#include <string>

// Why a serial device could not be opened, and what to do about missing rights, as both programs
// word it on every platform. Plain C++; the platform's own look at a device is
// serial/deviceopening.h (POSIX).
namespace serial {

// The name of the lock file of a device opened by `path`: "LCK.." and the path less a leading
// "/dev/", each '/' made '_' ("/dev/ttyUSB0" gives "LCK..ttyUSB0").
std::string lockFileName(const std::string &path);

// Why an opening failed.
enum class OpeningFailure {
    Missing,          // no such device (an adapter unplugged, a mistyped path)
    Busy,             // another program holds it (its lock file, or exclusive use)
    NoRights,         // this process may not read and write it
    LockNameTooLong,  // its lock file's name would be longer than a file name may be
    NotSerial,        // not a terminal device
    InUse,            // another program holds it, and the system does not say which (Windows)
    Other,
};

// What to do when the process may not read and write a device.
struct RightsAdvice {
    enum Kind {
        JoinGroup,   // the process is not in the device's group, nor is the user listed in it
        LogInAgain,  // the user is listed in the group, the process (started before) lacks it
        SeeOwner,    // the group is not the way in: the device's owner, group and mode say why
    };
    Kind kind = SeeOwner;
    std::string group;  // the device's group by name (by number when it has none)
    std::string owner;  // the device's owner by name (by number when it has none)
    std::string mode;   // as ls shows it: "crw-rw----"
};

// The advice of a kind as one sentence: its source text in the catalogue (UTF-8, the window's
// Chinese), in the context "DeviceOpening", with %1 for the device's group, %2 its owner and %3
// its mode. The program that shows it translates it into its language and fills it in with
// rightsAdviceText, so that the window and the command line say the same.
const char *rightsAdviceSource(RightsAdvice::Kind kind);

// `text`, the advice's source text or its translation, with the advice's group, owner and mode in
// place of %1, %2 and %3.
std::string rightsAdviceText(const RightsAdvice &advice, const std::string &text);

} // namespace serial
