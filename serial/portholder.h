#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Who holds a serial device that this process could not open because it is busy: the process its
// lock file names, or one of the user's own processes that has it open. Facts only (a pid, a
// command name, where they were found); the window and the command line each word them. Plain C++
// on the process file system, whose root can be handed in.
namespace serial {

struct PortHolder {
    enum class Found {
        LockFile,        // the live process that the device's lock file names
        OpenDescriptor,  // a process with a descriptor open on the device
    };
    pid_t pid = 0;
    std::string command;  // its command name as PROC/PID/comm gives it, made printable
                          // (serial/printabletext.h); empty when unreadable
    Found found = Found::LockFile;
};

// The pid that a lock file's contents name: the decimal number on its first line, blanks around
// it allowed (the serial library's own lock files, whose further lines name the program and the
// machine, and the ten-character ASCII form of older programs), or a 4-byte binary number (the
// oldest form). Nothing for anything else, and for a number that is no pid.
std::optional<pid_t> lockFilePid(const std::string &contents);

// Who holds the device opened by `path` (the opening path, serial/deviceopening.h): the process
// that the lock file `lockFile` names while it lives (a folder PROC/PID exists), otherwise the
// process of lowest pid other than this one with a descriptor open on `path` (PROC/PID/fd/N
// leading to it). A process whose descriptors may not be read (another user's) is passed over
// without a word. Nothing when no holder can be found.
std::optional<PortHolder> portHolder(const std::string &path, const std::string &lockFile,
                                     const std::string &procRoot);

// The same with the device's own lock file (lockFilePath) and the system's /proc.
std::optional<PortHolder> portHolder(const std::string &path);

} // namespace serial
