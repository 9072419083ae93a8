#pragma once

#include <sys/types.h>

#include "serial/openingfailure.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a serial device is opened on this system, for the window's serial control and the command
// line alike: the path it is opened by, its lock file, and why an opening failed, with what to do
// about missing rights. Plain C++ on POSIX calls; the accounts it consults can be handed in.
namespace serial {

// The path a device is opened by: through a link, the device the link points to; the path as
// given when it leads nowhere. The lock file is named after this path, so a device reached through
// a link (a /dev/serial/by-id name) is locked by the name every program takes for it.
std::string openingPath(const std::string &device);

// Whether that name is longer than a file name may be: such a device cannot be locked.
bool lockNameTooLong(const std::string &path);

// The lock file of a device opened by `path`, in the first lock folder that is readable and
// either holds it already or can be written; empty when no folder is usable. The folders and their
// order are those of the serial port library the window opens its ports with.
std::string lockFilePath(const std::string &path);

// Why opening the device by `path` failed, from the system's error number of the open or the lock
// that failed: EBUSY for a lock or an exclusive use held by another, also where a refusal may
// have been either that or missing rights. The device itself is looked at for what the number
// leaves open (a device that is not there, or that this process may not read and write).
OpeningFailure openingFailure(const std::string &path, int error);

// Who a device belongs to.
struct DeviceOwnership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;  // as stat gives it, the file type included
};
std::optional<DeviceOwnership> deviceOwnership(const std::string &path);

// The process as the rights to a device see it.
struct ProcessIdentity {
    uid_t uid = 0;
    std::string user;            // the real user's login name
    gid_t loginGroup = 0;        // the user's group in the password database
    std::vector<gid_t> groups;   // the groups the process has now: effective and supplementary
};
ProcessIdentity currentIdentity();

// The group and password databases, as far as the advice needs them.
struct GroupEntry {
    std::string name;
    std::vector<std::string> members;
};
struct Accounts {
    std::function<std::optional<GroupEntry>(gid_t)> group;
    std::function<std::optional<std::string>(uid_t)> userName;
};
Accounts systemAccounts();

RightsAdvice rightsAdvice(const DeviceOwnership &device, const ProcessIdentity &process,
                          const Accounts &accounts);
// The advice for the device by `path` and this process; nothing when the device cannot be looked at.
std::optional<RightsAdvice> rightsAdvice(const std::string &path);

} // namespace serial
