#include "storage/wholefiles.h"

#include <cerrno>
#include <memory>

namespace storage {

namespace {

// A temporary file beside `path`, made new: ".NAME.tmp", else ".NAME.tmp2" and on.
Error createBeside(Files &files, const std::string &path, std::string &temporary,
                   std::unique_ptr<WriteFile> &file)
{
    const std::string folder = folderOf(path);
    const std::string stem = (path.find('/') == std::string::npos ? std::string() : folder + "/")
                             + "." + nameOf(path) + ".tmp";
    for (int n = 1;; ++n) {
        temporary = n == 1 ? stem : stem + std::to_string(n);
        const Error e = files.create(temporary, Files::Creation::New, file);
        if (e != EEXIST || n >= 1000)
            return e;
    }
}

} // namespace

std::optional<WholeFailure> writeWhole(Files &files, const std::vector<WholeFile> &wanted)
{
    std::vector<std::string> temporaries;
    const auto failed = [&](const std::string &path, Error e) {
        for (const std::string &t : temporaries)
            files.remove(t);
        return WholeFailure{path, e};
    };
    for (const WholeFile &w : wanted) {
        std::string temporary;
        std::unique_ptr<WriteFile> file;
        if (const Error e = createBeside(files, w.path, temporary, file))
            return failed(w.path, e);
        temporaries.push_back(temporary);
        Error e = file->write(w.bytes.data(), w.bytes.size());
        if (!e)
            e = file->sync();
        const Error closed = file->close();
        if (!e)
            e = closed;
        if (e)
            return failed(w.path, e);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (const Error e = files.rename(temporaries[i], wanted[i].path)) {
            temporaries.erase(temporaries.begin(), temporaries.begin() + std::ptrdiff_t(i));
            return failed(wanted[i].path, e);
        }
        files.syncFolder(folderOf(wanted[i].path));
    }
    return std::nullopt;
}

} // namespace storage
