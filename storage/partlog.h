#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/files.h"

// A log kept in parts: the lines of one or more files (the session log's traffic and values,
// monitor's CSV file), each file's lines going into its current part, a new part started at a
// line boundary every hour and whenever a part would pass its size, each part with the file's
// header. Closed parts are compressed with gzip (NAME.gz) while the current one stays plain;
// written data reaches the disk within a second; the oldest of the log's own parts in its folders
// are removed once all of them together pass a limit. Nothing here waits on a clock or a thread:
// the owner hands in the times and calls service() (BackgroundLog does so on a thread of its
// own).
namespace storage {

struct PartRules {
    // A line that would take a part past partBytes starts a new one, and so does the first line
    // partNs or more after the part's start; all of the log's parts together are kept within
    // limitBytes, the oldest going beyond it; written data is handed to the disk within syncNs.
    std::uint64_t partBytes = 100'000'000;
    std::int64_t partNs = 3'600'000'000'000;
    std::uint64_t limitBytes = 2'000'000'000;
    std::int64_t syncNs = 1'000'000'000;
};

// The default limit of a log's parts, as --log-limit and log-limit= write it.
inline constexpr std::uint64_t kDefaultLogLimit = PartRules().limitBytes;

// How the parts of one file are named, in `folder`: PREFIX TIME[-K][.N] EXTENSION, TIME the local
// second the part started ("2026-12-31_18-17-53"), N the part's number in the run from 2 on, K
// from 2 on where another file took the name (a run started in the same second). A first part
// the user named (`first`, "poll.csv") has that name; a compressed part adds ".gz".
struct PartNames {
    std::string folder;
    std::string prefix;     // "traffic-", "poll."
    std::string extension;  // ".log", ".csv"
    std::string first;      // the first part's name where the user gave it; empty otherwise

    std::string name(const std::string &time, int taken, int sequence) const;
    // Whether `name` is one of these parts, plain or compressed: the log's own, and no other file.
    bool owns(const std::string &name) const;
};

// One file of a log: how its parts are named, and the header that begins each (empty for none).
struct PartFile {
    PartNames names;
    std::string header;  // one line, without its line break
};

// What the owner may have to say.
struct PartEvent {
    enum Kind {
        CannotWrite,     // `path` cannot be made or written (`folder`: its folder cannot be made)
        Removed,         // the current parts went from their folder: `before` is where they were,
                         // `after` where the log goes on
        LimitPassed,     // the parts passed the limit: the oldest go, `path` the first (once)
        CannotCompress,  // `path` cannot be compressed and stays plain
    };
    Kind kind = CannotWrite;
    std::string path;
    Error error = 0;
    bool folder = false;
    std::vector<std::string> before, after;
};

class PartLog final
{
public:
    PartLog(Files &files, PartRules rules, std::vector<PartFile> logFiles);
    ~PartLog();
    PartLog(const PartLog &) = delete;
    PartLog &operator=(const PartLog &) = delete;

    // Makes the folders and the first part of each file, named by `wallNs`: each new (a name
    // taken is passed by, K), and the user's first name replaced. False where one cannot be made.
    bool open(std::int64_t wallNs, std::int64_t monoNs);

    // Writes one line of file `f` (without its line break), of the time `wallNs`, into its
    // current part, which is first closed and a new one started where the line would take it
    // past its size or comes an hour or more after the part began. Current parts found removed
    // start again as at open(), named by `wallNs`.
    void write(std::size_t f, const std::string &line, std::int64_t wallNs, std::int64_t monoNs);

    // Hands to the disk what has waited long enough by `monoNs`, then compresses up to `budget`
    // bytes of closed parts.
    void service(std::int64_t monoNs, std::size_t budget);
    // When service() next has data to hand to the disk; none while nothing waits.
    std::optional<std::int64_t> nextSync() const;
    bool compressing() const { return m_job != nullptr || !m_closed.empty(); }

    // Hands everything to the disk and closes the current parts. A compression under way is
    // given up: its part stays plain.
    void close();

    std::size_t fileCount() const;
    std::string currentPath(std::size_t f) const;
    // What happened since the last call, in order.
    std::vector<PartEvent> takeEvents();

private:
    struct Current;
    struct Compression;

    bool openAll(std::int64_t wallNs, std::int64_t monoNs);
    bool openPart(Current &c, const std::string &time, int taken, bool replace);
    void startNext(Current &c, std::int64_t wallNs, std::int64_t monoNs);
    bool endPart(Current &c);
    void closePart(Current &c);
    void keepWithinLimit();
    bool compressSome(std::size_t &budget);
    void compressionFailed(const std::string &path, Error error);
    void abandonCompression();
    void failed(const std::string &path, Error error, bool folder = false);

    Files &m_files;
    PartRules m_rules;
    std::vector<Current> m_current;
    std::vector<std::string> m_closed;  // closed parts not compressed yet, oldest first
    std::unique_ptr<Compression> m_job;
    std::vector<PartEvent> m_events;
    std::uint64_t m_keptBytes = 0;  // the closed parts at the last look, as the limit counts them
    bool m_limitSaid = false;
    bool m_nothingToRemove = false;
};

} // namespace storage
