#include "cli/commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "cli/bus.h"
#include "cli/output.h"
#include "cli/profile.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "modbus/hextext.h"
#include "registers/registernames.h"

namespace cli {

namespace {

std::string hexText(const modbus::Frame &frame)
{
    std::string text = modbus::requestText(frame);
    if (!text.empty())
        text.pop_back();
    return text;
}

// ----- apply -------------------------------------------------------------------------------

// No profile is larger: a dump is about 1 KiB (18 settings, 3 live readings and a header), and
// this leaves room for comments of any length a technician writes by hand, while a file read
// never takes more.
constexpr std::size_t kLargestProfile = 64 * 1024;

// The text of the profile `file` into `text`; an error text when it cannot be read, is not a
// regular file (a device such as /dev/zero, a pipe, a folder; looked at without opening it, so
// that a pipe does not wait for a writer), or is larger than any profile.
std::optional<std::string> profileText(const std::string &file, std::string &text)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    if (!S_ISREG(info.st_mode))
        return say("cli", "cannot read %1: is not a regular file").arg(file).str();
    const auto tooLarge = [&file] {
        return say("cli", "cannot read %1: larger than a profile can be (at most %2 bytes)")
            .arg(file)
            .arg(kLargestProfile)
            .str();
    };
    if (std::size_t(info.st_size) > kLargestProfile)
        return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    // At most one byte beyond the bound: a file that grew since is refused all the same.
    text.assign(kLargestProfile + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (in.bad())
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    if (text.size() > kLargestProfile)
        return tooLarge();
    return std::nullopt;
}

int commandApply(const Options &o, const std::vector<ProfileEntry> &entries, Session *s)
{
    if (!s) {
        for (const ProfileEntry &e : entries) {
            const modbus::Frame request = modbus::settingWriteRequest(
                std::uint8_t(o.address), std::uint8_t(e.row - registers::kFirstSetting), e.word);
            std::printf("%s  %s = %s\n", hexText(request).c_str(),
                        std::string(registers::registerName(e.row)).c_str(), e.value.c_str());
        }
        return kDone;
    }
    std::vector<std::string> written;
    for (const ProfileEntry &e : entries) {
        const std::string name(registers::registerName(e.row));
        const std::string failure = writeAndVerify(*s, e.row, e.word);
        if (!failure.empty()) {
            std::string done = written.empty() ? say("cli", "none") : std::string();
            for (const std::string &w : written)
                done += (done.empty() ? "" : ", ") + w;
            return fail(kBoardFailed, say("cli", "%1: address %2: %3; written before it: %4")
                                          .arg(name)
                                          .arg(s->address())
                                          .arg(failure)
                                          .arg(done));
        }
        written.push_back(name);
        std::printf("%s = %s (verified)\n", name.c_str(), reportedValue(e.row, e.word).c_str());
        if (!flushOutput())
            return kOutputFailed;
    }
    return kDone;
}

// ----- dump --------------------------------------------------------------------------------

// The file `dump FILE` writes, into `path`: FILE, or where a symbolic link leads; an error text
// when that is a dangling link or not a regular file. A name that does not exist yet is a new
// file (`target` then all zero).
std::optional<std::string> dumpTarget(const std::string &file, std::string &path,
                                      struct stat &target)
{
    struct stat named {};
    target = {};
    if (lstat(file.c_str(), &named) != 0) {
        if (errno != ENOENT)
            return say("cli", "cannot write %1: %2").arg(file).arg(systemError(errno));
        path = file;
        return std::nullopt;
    }
    char *resolved = realpath(file.c_str(), nullptr);
    if (!resolved) {
        if (S_ISLNK(named.st_mode) && errno == ENOENT)
            return say("cli", "cannot write %1: the link leads to no file").arg(file);
        return say("cli", "cannot write %1: %2").arg(file).arg(systemError(errno));
    }
    path = resolved;
    std::free(resolved);
    if (stat(path.c_str(), &target) != 0)
        return say("cli", "cannot write %1: %2").arg(file).arg(systemError(errno));
    if (!S_ISREG(target.st_mode))
        return path == file
                   ? say("cli", "cannot write %1: is not a regular file").arg(file)
                   : say("cli", "cannot write %1: %2 is not a regular file").arg(file).arg(path);
    return std::nullopt;
}

// Writes all of `text` to `fd`, then hands it to the disk; false with errno set when that fails.
bool writeWhole(int fd, const std::string &text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return fsync(fd) == 0;
}

// The profile goes to FILE (or the file its link leads to) through a temporary file in that
// file's own folder, made with FILE's permissions before the board is asked, so that a file that
// cannot be written stops it with nothing sent; FILE is replaced only by a whole profile, and the
// temporary file is removed whatever stops the dump, Ctrl-C included.
int commandDump(const Options &o, Session &s)
{
    const std::string file = o.args.empty() ? std::string() : o.args.front();
    std::string target, temporary;
    int fd = -1;
    if (!file.empty()) {
        struct stat existing {};
        if (const auto refused = dumpTarget(file, target, existing))
            return fail(kBadInput, *refused);
        const std::size_t slash = target.rfind('/');
        const bool here = slash == std::string::npos;
        const std::string folder = here ? std::string(".") : target.substr(0, slash + 1);
        const std::string base = here ? target : target.substr(slash + 1);
        std::string pattern = (here ? std::string() : folder) + "." + base + ".XXXXXX";
        fd = mkstemp(pattern.data());
        if (fd < 0)
            return fail(kBadInput, say("cli", "cannot write %1: cannot make a file in %2: %3")
                                       .arg(file)
                                       .arg(folder)
                                       .arg(systemError(errno)));
        temporary = pattern;
        mode_t mode = existing.st_mode & 07777;
        if (!S_ISREG(existing.st_mode)) {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmod(fd, mode);
        installInterruptHandlers();
    }
    const auto discard = [&] {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
    };
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words) {
        discard();
        return Session::failed(s.address(), outcome);
    }
    const std::string text = writeProfile(
        {o.address, s.device(), o.baud, cmdline::localDateTime(cmdline::wallNs(), false)}, *words);
    if (file.empty()) {
        std::fputs(text.c_str(), stdout);
        return kDone;
    }
    if (!writeWhole(fd, text) || ::close(std::exchange(fd, -1)) != 0
        || std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string why = systemError(errno);
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return fail(kOutputFailed, say("cli", "cannot write %1: %2").arg(file).arg(why));
    }
    return kDone;
}

} // namespace

int runDump(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandDump(o, s); });
}

int runApply(const Options &o)
{
    const std::string &file = o.args[0];
    std::string text;
    if (const auto refused = profileText(file, text))
        return fail(kBadInput, *refused);
    const auto read = readProfile(text, o.address);
    if (const auto *error = std::get_if<std::string>(&read))
        return fail(kBadInput, file + ": " + *error);
    const auto profile = std::get<std::vector<ProfileEntry>>(read);
    if (o.dryRun)
        return commandApply(o, profile, nullptr);
    return onBoard(o, [&o, &profile](Session &s) { return commandApply(o, profile, &s); });
}

} // namespace cli
