#include "serial/deviceopening.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace serial {

namespace {

bool exists(const std::string &path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

std::string modeText(mode_t mode)
{
    std::string text = S_ISCHR(mode) ? "c" : S_ISBLK(mode) ? "b" : S_ISDIR(mode) ? "d" : "-";
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400u >> bit)) ? letters[bit] : '-';
    return text;
}

} // namespace

std::string openingPath(const std::string &device)
{
    char *target = ::realpath(device.c_str(), nullptr);
    if (!target)
        return device;
    std::string path(target);
    std::free(target);
    return path;
}

bool lockNameTooLong(const std::string &path)
{
    return lockFileName(path).size() > NAME_MAX;
}

std::string lockFilePath(const std::string &path)
{
    const std::string name = "/" + lockFileName(path);
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        const std::string file = folder + name;
        if (::access(folder, R_OK) == 0 && (exists(file) || ::access(folder, W_OK) == 0))
            return file;
    }
    return {};
}

OpeningFailure openingFailure(const std::string &path, int error)
{
    using F = OpeningFailure;
    if (error == ENOENT || error == ENODEV || error == ENXIO || !exists(path))
        return F::Missing;
    if (lockNameTooLong(path))
        return F::LockNameTooLong;
    if (error == EACCES || error == EPERM || ::access(path.c_str(), R_OK | W_OK) != 0)
        return F::NoRights;
    if (error == EBUSY)
        return F::Busy;
    if (error == ENOTTY || error == EINVAL)
        return F::NotSerial;
    return F::Other;
}

std::optional<DeviceOwnership> deviceOwnership(const std::string &path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return DeviceOwnership{info.st_uid, info.st_gid, info.st_mode};
}

ProcessIdentity currentIdentity()
{
    ProcessIdentity process;
    process.uid = ::getuid();
    process.loginGroup = ::getgid();
    if (const passwd *account = ::getpwuid(process.uid)) {
        process.user = account->pw_name;
        process.loginGroup = account->pw_gid;
    }
    process.groups.push_back(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> supplementary(std::size_t(count), 0);
        const int got = ::getgroups(count, supplementary.data());
        supplementary.resize(std::size_t(std::max(got, 0)));
        process.groups.insert(process.groups.end(), supplementary.begin(), supplementary.end());
    }
    return process;
}

Accounts systemAccounts()
{
    Accounts accounts;
    accounts.group = [](gid_t gid) -> std::optional<GroupEntry> {
        const group *entry = ::getgrgid(gid);
        if (!entry)
            return std::nullopt;
        GroupEntry g{entry->gr_name, {}};
        for (char **member = entry->gr_mem; member && *member; ++member)
            g.members.emplace_back(*member);
        return g;
    };
    accounts.userName = [](uid_t uid) -> std::optional<std::string> {
        const passwd *entry = ::getpwuid(uid);
        return entry ? std::optional<std::string>(entry->pw_name) : std::nullopt;
    };
    return accounts;
}

RightsAdvice rightsAdvice(const DeviceOwnership &device, const ProcessIdentity &process,
                          const Accounts &accounts)
{
    RightsAdvice advice;
    const std::optional<GroupEntry> group = accounts.group(device.group);
    advice.group = group ? group->name : std::to_string(device.group);
    advice.owner = accounts.userName(device.owner).value_or(std::to_string(device.owner));
    advice.mode = modeText(device.mode);
    const bool processInGroup = std::find(process.groups.begin(), process.groups.end(),
                                          device.group) != process.groups.end();
    // Joining the group helps only where the group may read and write, and never for root's.
    const bool groupGrantsRights = (device.mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (processInGroup || device.group == 0 || !groupGrantsRights) {
        advice.kind = RightsAdvice::SeeOwner;
        return advice;
    }
    const bool listed = process.loginGroup == device.group
                        || (group && !process.user.empty()
                            && std::find(group->members.begin(), group->members.end(),
                                         process.user) != group->members.end());
    advice.kind = listed ? RightsAdvice::LogInAgain : RightsAdvice::JoinGroup;
    return advice;
}

std::optional<RightsAdvice> rightsAdvice(const std::string &path)
{
    const std::optional<DeviceOwnership> device = deviceOwnership(path);
    if (!device)
        return std::nullopt;
    return rightsAdvice(*device, currentIdentity(), systemAccounts());
}

} // namespace serial
