#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The files the programs keep, as the platform has them: one interface, one implementation a
// platform (posixfiles.cpp, windowsfiles.cpp), chosen by the build. Everything else in storage/ (files
// written whole, logs in parts) goes through it, and tests hand in their own to record what
// reaches the disk or to make a write fail. An error is the platform's error number (errno on
// POSIX), 0 for none.
namespace storage {

using Error = int;

// The words of an error number: "No space left on device".
std::string errorText(Error error);

// A file open for writing.
class WriteFile
{
public:
    virtual ~WriteFile() = default;
    // Writes all of the bytes, or fails.
    virtual Error write(const char *data, std::size_t size) = 0;
    // Hands the data written so far to the disk (fdatasync): what a crash must not lose.
    virtual Error syncData() = 0;
    // Hands the data and the file's own facts to the disk (fsync): before a rename replaces a
    // file.
    virtual Error sync() = 0;
    virtual Error close() = 0;
    // Whether the file has gone from its folder (removed, or its folder removed) while open.
    virtual bool removed() const = 0;
};

// A file open for reading.
class ReadFile
{
public:
    virtual ~ReadFile() = default;
    // Reads up to `size` bytes into `data`: the count read, 0 at the end; -1 with `error` set.
    virtual long read(char *data, std::size_t size, Error &error) = 0;
};

// A file in a folder, as a listing gives it.
struct FolderEntry {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970
};

class Files
{
public:
    enum class Creation {
        New,      // made here and now; fails (EEXIST) where the name is taken
        Replace,  // made, or emptied where it exists
    };

    virtual ~Files() = default;
    virtual Error create(const std::string &path, Creation how,
                         std::unique_ptr<WriteFile> &file) = 0;
    virtual Error open(const std::string &path, std::unique_ptr<ReadFile> &file) = 0;
    // Gives `from` the name `to`, replacing a file there in one step.
    virtual Error rename(const std::string &from, const std::string &to) = 0;
    virtual Error remove(const std::string &path) = 0;
    // Makes the folder and the folders above it where missing.
    virtual Error makeFolder(const std::string &path) = 0;
    // Hands the folder's entries to the disk, so that a rename in it survives a crash.
    virtual Error syncFolder(const std::string &path) = 0;
    // The regular files in the folder; none where it cannot be read.
    virtual std::vector<FolderEntry> list(const std::string &folder) = 0;
};

// The platform's files.
Files &systemFiles();

// The characters that separate a path's folders on this platform: "/" on POSIX, "/\\" on
// Windows.
extern const char *const kPathSeparators;

// The folder of a path ("." for a bare name) and the name within it.
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

} // namespace storage
