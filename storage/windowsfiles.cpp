// The files of storage/files.h on Windows: paths are UTF-8, '/' and '\' both separate folders,
// errors are the nearest error numbers (storage/windowserror.h). A file being written may be
// removed or renamed by others meanwhile (it is shared for deletion), as on POSIX.
#include "storage/files.h"
#include "storage/windowserror.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace storage {

const char *const kPathSeparators = "/\\";

namespace {

std::wstring wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
    return text;
}

std::string utf8(const wchar_t *text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(std::size_t(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

Error lastError()
{
    return errorNumberOfWindowsCode(GetLastError());
}

// FILETIME counts 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
std::int64_t nanosecondsSince1970(const FILETIME &time)
{
    const std::int64_t ticks =
        (std::int64_t(time.dwHighDateTime) << 32) | std::int64_t(time.dwLowDateTime);
    return (ticks - 116444736000000000LL) * 100;
}

constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsWriteFile final : public WriteFile
{
public:
    WindowsWriteFile(HANDLE handle, std::wstring path) : m_handle(handle), m_path(std::move(path))
    {
    }
    ~WindowsWriteFile() override
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    Error write(const char *data, std::size_t size) override
    {
        for (std::size_t done = 0; done < size;) {
            const DWORD chunk = DWORD(std::min<std::size_t>(size - done, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(m_handle, data + done, chunk, &written, nullptr))
                return lastError();
            if (written == 0)
                return EIO;
            done += written;
        }
        return 0;
    }

    Error syncData() override { return sync(); }
    Error sync() override { return FlushFileBuffers(m_handle) ? 0 : lastError(); }

    Error close() override
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) ? 0 : lastError();
    }

    bool removed() const override
    {
        FILE_STANDARD_INFO info{};
        if (GetFileInformationByHandleEx(m_handle, FileStandardInfo, &info, sizeof info)
            && (info.DeletePending || info.NumberOfLinks == 0))
            return true;
        return GetFileAttributesW(m_path.c_str()) == INVALID_FILE_ATTRIBUTES;
    }

private:
    HANDLE m_handle;
    std::wstring m_path;
};

class WindowsReadFile final : public ReadFile
{
public:
    explicit WindowsReadFile(HANDLE handle) : m_handle(handle) {}
    ~WindowsReadFile() override { CloseHandle(m_handle); }

    long read(char *data, std::size_t size, Error &error) override
    {
        DWORD got = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(size, 1u << 30));
        if (!::ReadFile(m_handle, data, chunk, &got, nullptr)) {
            error = lastError();
            return -1;
        }
        return long(got);
    }

private:
    HANDLE m_handle;
};

class WindowsFiles final : public Files
{
public:
    Error create(const std::string &path, Creation how, std::unique_ptr<WriteFile> &file) override
    {
        const std::wstring name = wide(path);
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, kShared, nullptr,
                        how == Creation::New ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return lastError();
        file = std::make_unique<WindowsWriteFile>(handle, name);
        return 0;
    }

    Error open(const std::string &path, std::unique_ptr<ReadFile> &file) override
    {
        const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ, kShared, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return lastError();
        file = std::make_unique<WindowsReadFile>(handle);
        return 0;
    }

    Error rename(const std::string &from, const std::string &to) override
    {
        return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : lastError();
    }

    Error remove(const std::string &path) override
    {
        return DeleteFileW(wide(path).c_str()) ? 0 : lastError();
    }

    Error makeFolder(const std::string &path) override
    {
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
        const std::string above = folderOf(path);
        if (above != path && above != ".") {
            if (const Error e = makeFolder(above))
                return e;
        }
        if (CreateDirectoryW(wide(path).c_str(), nullptr)
            || GetLastError() == ERROR_ALREADY_EXISTS)
            return 0;
        return lastError();
    }

    // NTFS journals a folder's entries itself; a folder cannot be flushed as a file is.
    Error syncFolder(const std::string &) override { return 0; }

    std::vector<FolderEntry> list(const std::string &folder) override
    {
        std::vector<FolderEntry> entries;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return entries;
        do {
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
                                          | FILE_ATTRIBUTE_DEVICE))
                continue;
            entries.push_back({utf8(found.cFileName),
                               (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                               nanosecondsSince1970(found.ftLastWriteTime)});
        } while (FindNextFileW(search, &found));
        FindClose(search);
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
    static WindowsFiles files;
    return files;
}

} // namespace storage
