#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

// The file `dump FILE` writes: FILE (on POSIX where a symbolic link leads), replaced only by a
// whole profile. A temporary file is made beside it before the board is asked, so that a file
// that cannot be written stops the dump with nothing sent, and goes with this object unless the
// profile was put in its place. One source a platform (dumpfile_posix.cpp, dumpfile_windows.cpp),
// chosen by the build.
namespace cli {

class DumpFile final
{
public:
    // The temporary file for FILE; an error text when FILE cannot be written (a dangling link, not
    // a regular file, a folder where no file can be made).
    static std::variant<std::unique_ptr<DumpFile>, std::string> prepare(const std::string &file);
    ~DumpFile();  // removes the temporary file unless the profile replaced FILE
    DumpFile(const DumpFile &) = delete;
    DumpFile &operator=(const DumpFile &) = delete;

    // Writes `text` to the temporary file, hands it to the disk and puts it in FILE's place; an
    // error text when that fails.
    std::optional<std::string> commit(const std::string &text);

private:
    struct Temporary;  // the platform's open temporary file
    DumpFile(std::string file, std::unique_ptr<Temporary> temporary);
    std::string m_file;
    std::unique_ptr<Temporary> m_temporary;
};

} // namespace cli
