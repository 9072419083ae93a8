// The files of storage/files.h on a POSIX system.
#include "storage/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace storage {

const char *const kPathSeparators = "/";

namespace {

Error lastError()
{
    return errno ? errno : EIO;
}

class PosixWriteFile final : public WriteFile
{
public:
    explicit PosixWriteFile(int fd) : m_fd(fd) {}
    ~PosixWriteFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    Error write(const char *data, std::size_t size) override
    {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(m_fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0 ? EIO : lastError();
            done += std::size_t(n);
        }
        return 0;
    }

    Error syncData() override { return retried([this] { return ::fdatasync(m_fd); }); }
    Error sync() override { return retried([this] { return ::fsync(m_fd); }); }

    Error close() override
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : lastError();
    }

    bool removed() const override
    {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 && st.st_nlink == 0;
    }

private:
    template <typename Call>
    static Error retried(Call call)
    {
        for (;;) {
            if (call() == 0)
                return 0;
            if (errno != EINTR)
                return lastError();
        }
    }

    int m_fd;
};

class PosixReadFile final : public ReadFile
{
public:
    explicit PosixReadFile(int fd) : m_fd(fd) {}
    ~PosixReadFile() override { ::close(m_fd); }

    long read(char *data, std::size_t size, Error &error) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, data, size);
            if (n >= 0)
                return long(n);
            if (errno != EINTR) {
                error = lastError();
                return -1;
            }
        }
    }

private:
    int m_fd;
};

class PosixFiles final : public Files
{
public:
    Error create(const std::string &path, Creation how, std::unique_ptr<WriteFile> &file) override
    {
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC
                          | (how == Creation::New ? O_EXCL : O_TRUNC);
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0)
            return lastError();
        file = std::make_unique<PosixWriteFile>(fd);
        return 0;
    }

    Error open(const std::string &path, std::unique_ptr<ReadFile> &file) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        file = std::make_unique<PosixReadFile>(fd);
        return 0;
    }

    Error rename(const std::string &from, const std::string &to) override
    {
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
    }

    Error remove(const std::string &path) override
    {
        return ::unlink(path.c_str()) == 0 ? 0 : lastError();
    }

    Error makeFolder(const std::string &path) override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        const std::string above = folderOf(path);
        if (above != path && above != ".") {
            if (const Error e = makeFolder(above))
                return e;
        }
        if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST)
            return 0;
        return lastError();
    }

    Error syncFolder(const std::string &path) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        const Error e = ::fsync(fd) == 0 ? 0 : lastError();
        ::close(fd);
        return e;
    }

    std::vector<FolderEntry> list(const std::string &folder) override
    {
        std::vector<FolderEntry> entries;
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            return entries;
        while (const dirent *e = ::readdir(dir)) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(st.st_mode))
                continue;
            entries.push_back({e->d_name, std::uint64_t(st.st_size),
                               std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        }
        ::closedir(dir);
        return entries;
    }
};

} // namespace

std::string errorText(Error error)
{
    return std::strerror(error);
}

Files &systemFiles()
{
    static PosixFiles files;
    return files;
}

} // namespace storage
