#include "sim/ptylink.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

std::string failure(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

bool addFlags(int fd, int getCmd, int setCmd, int flags)
{
    const int old = fcntl(fd, getCmd);
    return old >= 0 && fcntl(fd, setCmd, old | flags) == 0;
}

} // namespace

PtyLink::~PtyLink()
{
    close();
}

bool PtyLink::open(std::string &error)
{
    close();
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        error = failure("openpty");
        return false;
    }
    termios raw{};
    char name[PATH_MAX];
    if (tcgetattr(slave_, &raw) != 0 || (cfmakeraw(&raw), tcsetattr(slave_, TCSANOW, &raw)) != 0
        || !addFlags(master_, F_GETFL, F_SETFL, O_NONBLOCK)
        || !addFlags(master_, F_GETFD, F_SETFD, FD_CLOEXEC)
        || !addFlags(slave_, F_GETFD, F_SETFD, FD_CLOEXEC)
        || ptsname_r(master_, name, sizeof name) != 0) {
        error = failure("pseudo-terminal set-up");
        close();
        return false;
    }
    path_ = name;
    return true;
}

bool PtyLink::makeLink(const std::string &linkPath, std::string &error)
{
    struct stat st {};
    if (lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = linkPath + ": exists and is not a symbolic link";
        return false;
    }
    // Made under a temporary name and renamed, so the link never leads nowhere.
    const std::string temporary = linkPath + ".new." + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(path_.c_str(), temporary.c_str()) != 0) {
        error = failure(linkPath);
        return false;
    }
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = failure(linkPath);
        unlink(temporary.c_str());
        return false;
    }
    link_ = linkPath;
    return true;
}

void PtyLink::close()
{
    if (!link_.empty()) {
        // Another simulator may have taken the link over since; its link stays.
        char target[PATH_MAX];
        const ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, std::size_t(n)) == path_)
            unlink(link_.c_str());
        link_.clear();
    }
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    path_.clear();
}

} // namespace sim
