#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/files.h"

// Files written whole or not at all, for what must never be found half written (a commissioning
// record and its summary): each into a temporary file beside it, handed to the disk, and only
// then given its name in one step.
namespace storage {

struct WholeFile {
    std::string path;
    std::string bytes;
};

// Where a write of whole files failed, and why.
struct WholeFailure {
    std::string path;  // the file it was for
    Error error = 0;
};

// Writes every one of `wanted` whole, replacing a file of the same name, or none of them: all the
// temporary files are written and synced before the first is renamed, so that a full disk leaves
// every file as it was and no temporary file behind. Then each is renamed and its folder synced.
// Nothing when all went well.
std::optional<WholeFailure> writeWhole(Files &files, const std::vector<WholeFile> &wanted);

} // namespace storage
