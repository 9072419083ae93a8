// The dump's file on Windows: FILE itself (a link is the system's business), the temporary file
// beside it through the platform's files (storage/files.h), put in its place by a rename that
// replaces it.
#include "cli/dumpfile.h"

#include <sys/stat.h>

#include <random>
#include <utility>

#include "cli/texts.h"
#include "storage/files.h"

namespace cli {

struct DumpFile::Temporary {
    std::string path;
    std::unique_ptr<storage::WriteFile> file;
    bool done = false;  // renamed into FILE's place
};

// Only a FILE known to be something else than a regular file is refused here; when stat() fails,
// as for a new name, the creation below decides.
std::variant<std::unique_ptr<DumpFile>, std::string> DumpFile::prepare(const std::string &file)
{
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return say("cli", "cannot write %1: is not a regular file").arg(file).str();
    const std::string folder = storage::folderOf(file);
    const std::string base = storage::nameOf(file);
    // True for a bare name only: "a.txt" gets a temporary name without a folder, while "./a.txt"
    // keeps its "./" in front.
    const bool here = folder == "." && base == file;
    auto temporary = std::make_unique<Temporary>();
    std::random_device random;
    storage::Error error = 0;
    // Only a name already taken is worth another random number; any other error ends the loop at
    // once. After 16 taken names EEXIST itself is reported.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = "." + base + "." + std::to_string(random() % 1000000);
        temporary->path = here ? name : folder + "/" + name;
        error = storage::systemFiles().create(temporary->path, storage::Files::Creation::New,
                                              temporary->file);
        if (error != EEXIST)
            break;
    }
    if (error != 0)
        return say("cli", "cannot write %1: cannot make a file in %2: %3")
            .arg(file)
            .arg(folder)
            .arg(systemError(error))
            .str();
    return std::unique_ptr<DumpFile>(new DumpFile(file, std::move(temporary)));
}

DumpFile::DumpFile(std::string file, std::unique_ptr<Temporary> temporary)
    : m_file(std::move(file)), m_temporary(std::move(temporary))
{
}

// Closes before removing, since Windows commonly refuses to delete an open file. After commit()
// the file pointer is already null.
DumpFile::~DumpFile()
{
    if (m_temporary->file)
        (void)m_temporary->file->close();
    if (!m_temporary->done)
        (void)storage::systemFiles().remove(m_temporary->path);
}

// Can be called once, as it gives up the file. The first error is the one reported, and FILE is
// untouched until the rename.
std::optional<std::string> DumpFile::commit(const std::string &text)
{
    Temporary &t = *m_temporary;
    storage::Error error = t.file->write(text.data(), text.size());
    if (error == 0)
        error = t.file->sync();
    // Closed even after a failed write, so that the destructor can remove the file.
    const storage::Error closed = t.file->close();
    t.file.reset();
    if (error == 0)
        error = closed;
    if (error == 0)
        error = storage::systemFiles().rename(t.path, m_file);
    if (error != 0)
        return say("cli", "cannot write %1: %2").arg(m_file).arg(systemError(error)).str();
    // Set only after the rename; until then the destructor removes the temporary file.
    t.done = true;
    return std::nullopt;
}

} // namespace cli
