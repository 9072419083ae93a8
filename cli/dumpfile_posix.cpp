// The dump's file on a POSIX system: a link followed to its file, the temporary file made with
// mkstemp and given FILE's permissions (a new file those of the umask).
#include "cli/dumpfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "cli/texts.h"

namespace cli {

namespace {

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

} // namespace

struct DumpFile::Temporary {
    std::string target;  // FILE, or where its link leads
    std::string path;
    int fd = -1;
    bool done = false;  // renamed into the target's place
};

std::variant<std::unique_ptr<DumpFile>, std::string> DumpFile::prepare(const std::string &file)
{
    auto temporary = std::make_unique<Temporary>();
    struct stat existing {};
    if (const auto refused = dumpTarget(file, temporary->target, existing))
        return *refused;
    const std::string &target = temporary->target;
    const std::size_t slash = target.rfind('/');
    const bool here = slash == std::string::npos;
    const std::string folder = here ? std::string(".") : target.substr(0, slash + 1);
    const std::string base = here ? target : target.substr(slash + 1);
    std::string pattern = (here ? std::string() : folder) + "." + base + ".XXXXXX";
    temporary->fd = mkstemp(pattern.data());
    if (temporary->fd < 0)
        return say("cli", "cannot write %1: cannot make a file in %2: %3")
            .arg(file)
            .arg(folder)
            .arg(systemError(errno))
            .str();
    temporary->path = pattern;
    mode_t mode = existing.st_mode & 07777;
    if (!S_ISREG(existing.st_mode)) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(temporary->fd, mode);
    return std::unique_ptr<DumpFile>(new DumpFile(file, std::move(temporary)));
}

DumpFile::DumpFile(std::string file, std::unique_ptr<Temporary> temporary)
    : m_file(std::move(file)), m_temporary(std::move(temporary))
{
}

DumpFile::~DumpFile()
{
    if (m_temporary->fd >= 0)
        ::close(m_temporary->fd);
    if (!m_temporary->done)
        ::unlink(m_temporary->path.c_str());
}

std::optional<std::string> DumpFile::commit(const std::string &text)
{
    Temporary &t = *m_temporary;
    if (!writeWhole(t.fd, text) || ::close(std::exchange(t.fd, -1)) != 0
        || std::rename(t.path.c_str(), t.target.c_str()) != 0)
        return say("cli", "cannot write %1: %2").arg(m_file).arg(systemError(errno)).str();
    t.done = true;
    return std::nullopt;
}

} // namespace cli
