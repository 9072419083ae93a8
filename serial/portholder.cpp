#include "serial/portholder.h"

#include "serial/deviceopening.h"
#include "serial/printabletext.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace serial {

namespace {

// A lock file or a comm file is a line or a few: more is not looked at.
constexpr std::size_t kMostRead = 4096;
// No pid is higher than the kernel's limit (PID_MAX_LIMIT on 64-bit systems).
constexpr long long kHighestPid = 4194304;

std::optional<std::string> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents(kMostRead, '\0');
    in.read(contents.data(), std::streamsize(contents.size()));
    contents.resize(std::size_t(in.gcount()));
    return contents;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numbers of the folders directly under `folder` whose names are all digits.
std::vector<pid_t> numberedFolders(const std::string &folder)
{
    std::vector<pid_t> pids;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return pids;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), isDigit))
            continue;
        pids.push_back(pid_t(std::stol(name)));
    }
    ::closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::string processFolder(const std::string &procRoot, pid_t pid)
{
    return procRoot + "/" + std::to_string(pid);
}

bool lives(const std::string &procRoot, pid_t pid)
{
    struct stat info{};
    return ::stat(processFolder(procRoot, pid).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The command name as it may be printed: whatever bytes a program gives itself (prctl) are
// printed as printableText has them, an escape sequence never colouring the terminal.
std::string commandOf(const std::string &procRoot, pid_t pid)
{
    std::string command = readFile(processFolder(procRoot, pid) + "/comm").value_or(std::string());
    while (!command.empty() && command.back() == '\n')
        command.pop_back();
    return printableText(command);
}

// Whether one of the process's descriptors leads to `path`; false when they may not be read.
bool hasOpen(const std::string &procRoot, pid_t pid, const std::string &path)
{
    const std::string fds = processFolder(procRoot, pid) + "/fd";
    DIR *dir = ::opendir(fds.c_str());
    if (!dir)
        return false;
    bool found = false;
    std::vector<char> target(PATH_MAX + 1);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = fds + "/" + entry->d_name;
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
        if (n > 0 && path.compare(0, std::string::npos, target.data(), std::size_t(n)) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::optional<pid_t> lockFilePid(const std::string &contents)
{
    const bool text = std::all_of(contents.begin(), contents.end(),
                                  [](char c) { return isDigit(c) || isBlank(c); });
    if (contents.size() == 4 && !text) {
        std::int32_t number = 0;
        std::memcpy(&number, contents.data(), sizeof number);
        return number > 0 && number <= kHighestPid ? std::optional<pid_t>(pid_t(number))
                                                   : std::nullopt;
    }
    const std::string line = contents.substr(0, contents.find('\n'));
    auto at = std::find_if_not(line.begin(), line.end(), isBlank);
    const auto digits = at;
    long long number = 0;
    for (; at != line.end() && isDigit(*at); ++at) {
        number = number * 10 + (*at - '0');
        if (number > kHighestPid)
            return std::nullopt;
    }
    if (at == digits || !std::all_of(at, line.end(), isBlank) || number == 0)
        return std::nullopt;
    return pid_t(number);
}

std::optional<PortHolder> portHolder(const std::string &path, const std::string &lockFile,
                                     const std::string &procRoot)
{
    if (!lockFile.empty()) {
        if (const std::optional<std::string> contents = readFile(lockFile)) {
            const std::optional<pid_t> pid = lockFilePid(*contents);
            if (pid && lives(procRoot, *pid))
                return PortHolder{*pid, commandOf(procRoot, *pid), PortHolder::Found::LockFile};
        }
    }
    const pid_t self = ::getpid();
    for (const pid_t pid : numberedFolders(procRoot)) {
        if (pid != self && hasOpen(procRoot, pid, path))
            return PortHolder{pid, commandOf(procRoot, pid), PortHolder::Found::OpenDescriptor};
    }
    return std::nullopt;
}

std::optional<PortHolder> portHolder(const std::string &path)
{
    return portHolder(path, lockFilePath(path), "/proc");
}

} // namespace serial
