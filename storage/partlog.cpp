/*
 * Writes lines into log parts, rolls them over by size or age, gzips the closed ones step by step
 * and removes the oldest beyond a byte limit. A line goes through write(), which may close the
 * current part and queue it; service() later syncs waiting data and works through that queue
 * within a budget. The size counters decide cheaply when a limit check is due, while the check
 * itself lists the folders afresh. Failures become events for the owner to fetch. There is no
 * locking here, so calls must not overlap.
 */
#include "storage/partlog.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <tuple>
#include <utility>

#include "cmdline/timestamp.h"

namespace storage {

namespace {

constexpr std::size_t kChunk = 64 * 1024;  // read and compressed at a time
constexpr std::string_view kCompressed = ".gz";

// Whether s[at..] starts "2026-12-31_18-17-53": where it does, `at` moves past it.
bool fileTime(const std::string &s, std::size_t &at)
{
    // Each d stands for any digit and the other characters for themselves. Only the shape is
    // checked, so a month 99 passes too.
    static constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd";
    if (at + shape.size() > s.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = s[at + i];
        if (shape[i] == 'd' ? !(c >= '0' && c <= '9') : c != shape[i])
            return false;
    }
    at += shape.size();
    return true;
}

// Whether s[at..] starts with `mark` and a number from 2 on without a leading zero: where it
// does, `at` moves past them.
bool numbered(const std::string &s, std::size_t &at, char mark)
{
    if (at >= s.size() || s[at] != mark)
        return false;
    std::size_t end = at + 1;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9')
        ++end;
    // Turns down a bare mark, a leading zero and the number 1, none of which name() writes: "-2"
    // and "-10" pass, "-", "-02" and "-1" do not. `at` then stays put, and the length check in
    // owns() fails.
    if (end == at + 1 || s[at + 1] == '0' || (end == at + 2 && s[at + 1] == '1'))
        return false;
    at = end;
    return true;
}

bool endsWith(const std::string &s, std::string_view end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string joined(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder == ".")
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

// With prefix "traffic-", extension ".log", taken 2 and sequence 3 this gives
// "traffic-2026-12-31_18-17-53-2.3.log". A user's first name ignores both time and `taken`, so
// trying a higher K cannot get round a clash; the callers replace such a file instead.
std::string PartNames::name(const std::string &time, int taken, int sequence) const
{
    if (sequence <= 1 && !first.empty())
        return first;
    std::string name = prefix + time;
    if (taken > 1)
        name += "-" + std::to_string(taken);
    if (sequence > 1)
        name += "." + std::to_string(sequence);
    return name + extension;
}

// Reads a name the way name() builds it, after taking off one ".gz". It must stay in step with
// name(): keepWithinLimit() deletes by this answer, so a looser match would put other files at
// risk, and a stricter one would leave parts uncounted.
bool PartNames::owns(const std::string &candidate) const
{
    std::string name = candidate;
    if (endsWith(name, kCompressed))
        name.resize(name.size() - kCompressed.size());
    if (!first.empty() && name == first)
        return true;
    if (name.compare(0, prefix.size(), prefix) != 0 || !endsWith(name, extension))
        return false;
    std::size_t at = prefix.size();
    if (!fileTime(name, at))
        return false;
    // Both numbers are optional, so the results are not looked at. The last comparison catches the
    // rest: anything left between the numbers and the extension makes the lengths differ.
    numbered(name, at, '-');
    numbered(name, at, '.');
    return at + extension.size() == name.size();
}

// The part a file of the log is writing.
struct PartLog::Current {
    PartFile file;
    std::unique_ptr<WriteFile> out;  // none while no part could be made
    std::string path;
    std::uint64_t size = 0;  // bytes written, the header's included
    long lines = 0;          // lines written, the header's not
    std::int64_t startWall = 0;
    int sequence = 1;        // the part's number in the run
    std::optional<std::int64_t> unsyncedSince;  // when the first data not on the disk was written
};

// The closed part being compressed: read in chunks into NAME.gz.tmp, which becomes NAME.gz.
struct PartLog::Compression {
    std::string source, temporary;
    std::unique_ptr<ReadFile> in;
    std::unique_ptr<WriteFile> out;
    z_stream z{};
    std::uint64_t plainBytes = 0, packedBytes = 0;
    std::vector<char> input = std::vector<char>(kChunk), output = std::vector<char>(kChunk);

    // A gzip stream (window bits 15, +16 for gzip's header and trailer), at zlib's default level.
    Compression()
    {
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    }
    ~Compression() { deflateEnd(&z); }

    // Deflates what `z` holds as input; `flush` Z_FINISH at the end. 0 or the write's error.
    Error deflateAll(int flush)
    {
        // Each turn offers an empty output buffer. Without a flush it ends once the input is used
        // up, and what zlib still holds back comes out in later calls; with Z_FINISH it goes on
        // until the stream's end is written. Z_BUF_ERROR only means that no progress was possible,
        // so it is not a failure.
        for (;;) {
            z.next_out = reinterpret_cast<Bytef *>(output.data());
            z.avail_out = uInt(output.size());
            const int result = deflate(&z, flush);
            const std::size_t made = output.size() - z.avail_out;
            if (made > 0) {
                if (const Error e = out->write(output.data(), made))
                    return e;
                packedBytes += made;
            }
            if (result == Z_STREAM_END || (flush == Z_NO_FLUSH && z.avail_in == 0))
                return 0;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return EIO;
        }
    }
};

PartLog::PartLog(Files &files, PartRules rules, std::vector<PartFile> logFiles)
    : m_files(files), m_rules(rules)
{
    for (PartFile &f : logFiles) {
        m_current.emplace_back();
        m_current.back().file = std::move(f);
    }
}

PartLog::~PartLog()
{
    close();
}

void PartLog::failed(const std::string &path, Error error, bool folder)
{
    PartEvent e;
    e.kind = PartEvent::CannotWrite;
    e.path = path;
    e.error = error;
    e.folder = folder;
    m_events.push_back(std::move(e));
}

std::vector<PartEvent> PartLog::takeEvents()
{
    return std::exchange(m_events, {});
}

std::size_t PartLog::fileCount() const
{
    return m_current.size();
}

std::string PartLog::currentPath(std::size_t f) const
{
    return m_current.at(f).path;
}

bool PartLog::open(std::int64_t wallNs, std::int64_t monoNs)
{
    const bool opened = openAll(wallNs, monoNs);
    keepWithinLimit();
    return opened;
}

// Sets the path even when the file cannot be made, so that events and currentPath() have a name to
// give. The error travels in errno, which callers must read before any other call can change it;
// it is set after the reset for the same reason.
bool PartLog::openPart(Current &c, const std::string &time, int taken, bool replace)
{
    const PartNames &n = c.file.names;
    c.path = joined(n.folder, n.name(time, taken, c.sequence));
    c.size = 0;
    c.lines = 0;
    c.unsyncedSince.reset();
    const Files::Creation how = replace ? Files::Creation::Replace : Files::Creation::New;
    const Error e = m_files.create(c.path, how, c.out);
    if (e) {
        c.out.reset();
        errno = e;
        return false;
    }
    return true;
}

// The first parts of the files, named alike: where one name is taken, every file passes on to
// the next K, so that the parts of one run share their names.
bool PartLog::openAll(std::int64_t wallNs, std::int64_t monoNs)
{
    const std::string time = cmdline::localFileTime(wallNs);
    // A file whose folder cannot be made sits out the rounds below, while the others still get
    // their parts.
    std::vector<bool> usable(m_current.size(), true);
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        Current &c = m_current[i];
        c.sequence = 1;
        c.out.reset();
        if (const Error e = m_files.makeFolder(c.file.names.folder)) {
            c.path = joined(c.file.names.folder, c.file.names.name(time, 1, 1));
            failed(c.file.names.folder, e, true);
            usable[i] = false;
        }
    }
    bool all = true;
    // One round for each K. If the traffic file's name is free but the values file's is taken at K
    // 1, the traffic part just made is closed and removed, and both try again with "-2". After
    // 1000 rounds a taken name is reported as a failure.
    for (int taken = 1;; ++taken) {
        bool clash = false;
        all = true;
        for (std::size_t i = 0; i < m_current.size(); ++i) {
            Current &c = m_current[i];
            if (!usable[i]) {
                all = false;
                continue;
            }
            const bool replace = !c.file.names.first.empty();
            if (openPart(c, time, taken, replace))
                continue;
            all = false;
            if (errno == EEXIST && taken < 1000)
                clash = true;
            else
                failed(c.path, errno);
        }
        if (!clash)
            break;
        for (Current &c : m_current) {
            // A part with the user's own name stays out of this: it has no K, and the next round
            // simply makes it again with Replace.
            if (c.out && c.file.names.first.empty()) {
                c.out->close();
                c.out.reset();
                m_files.remove(c.path);
            }
        }
    }
    // Headers wait until the names are settled, so a part removed in a round above was still
    // empty. A header that fails is reported, but the part stays open and the result is unchanged.
    for (Current &c : m_current) {
        c.startWall = wallNs;
        if (!c.out || c.file.header.empty())
            continue;
        const std::string header = c.file.header + "\n";
        if (const Error e = c.out->write(header.data(), header.size())) {
            failed(c.path, e);
            continue;
        }
        c.size = header.size();
        c.unsyncedSince = monoNs;
    }
    return all;
}

// A new part for one file: its next number, named by `wallNs`, with its header.
void PartLog::startNext(Current &c, std::int64_t wallNs, std::int64_t monoNs)
{
    const std::string time = cmdline::localFileTime(wallNs);
    if (const Error e = m_files.makeFolder(c.file.names.folder)) {
        failed(c.file.names.folder, e, true);
        return;
    }
    // The user's name applies only while the file is still at its first part, which happens here
    // when an earlier attempt to make it failed. Later parts must be new files.
    const bool replace = c.sequence <= 1 && !c.file.names.first.empty();
    for (int taken = 1;; ++taken) {
        if (openPart(c, time, taken, replace))
            break;
        if (errno != EEXIST || taken >= 1000) {
            failed(c.path, errno);
            return;
        }
    }
    c.startWall = wallNs;
    if (c.file.header.empty())
        return;
    const std::string header = c.file.header + "\n";
    if (const Error e = c.out->write(header.data(), header.size())) {
        failed(c.path, e);
        return;
    }
    c.size = header.size();
    c.unsyncedSince = monoNs;
}

// Hands the part's data to the disk and closes it. False when no part was open.
bool PartLog::endPart(Current &c)
{
    if (!c.out)
        return false;
    if (c.unsyncedSince) {
        if (const Error e = c.out->syncData())
            failed(c.path, e);
    }
    if (const Error e = c.out->close())
        failed(c.path, e);
    // The path and size are left in place, as closePart() still needs them.
    c.out.reset();
    c.unsyncedSince.reset();
    return true;
}

void PartLog::closePart(Current &c)
{
    if (!endPart(c))
        return;
    m_closed.push_back(c.path);
    m_keptBytes += c.size;
}

void PartLog::write(std::size_t f, const std::string &line, std::int64_t wallNs,
                    std::int64_t monoNs)
{
    // Looks at the parts of all files, not just the one written to: if one has gone, all start
    // again together and go on sharing their names.
    const bool removed = std::any_of(m_current.begin(), m_current.end(), [](const Current &c) {
        return c.out && c.out->removed();
    });
    if (removed) {
        PartEvent e;
        e.kind = PartEvent::Removed;
        for (Current &c : m_current) {
            e.before.push_back(c.path);
            c.out.reset();  // gone with its name: nothing of it is kept
            c.unsyncedSince.reset();
        }
        openAll(wallNs, monoNs);
        for (const Current &c : m_current)
            e.after.push_back(c.path);
        m_events.push_back(std::move(e));
    }
    Current &c = m_current.at(f);
    const std::uint64_t bytes = line.size() + 1;
    // The line break counts: with partBytes 100 and 90 bytes written, a line of 9 characters still
    // fits, and one of 10 starts a new part. A part without lines takes any line, so one longer
    // than partBytes does not leave a part holding only a header.
    if (!c.out) {
        startNext(c, wallNs, monoNs);
        if (!c.out)
            return;
    } else if (c.lines > 0
               && (c.size + bytes > m_rules.partBytes || wallNs - c.startWall >= m_rules.partNs)) {
        closePart(c);
        ++c.sequence;
        startNext(c, wallNs, monoNs);
        // The part just closed may now be removed, so the limit is looked at again, after the new
        // part has taken its place as the one being written.
        m_nothingToRemove = false;
        keepWithinLimit();
        if (!c.out)
            return;
    }
    std::string text;
    text.reserve(bytes);
    text.append(line).push_back('\n');
    if (const Error e = c.out->write(text.data(), text.size())) {
        failed(c.path, e);
        return;
    }
    c.size += bytes;
    ++c.lines;
    if (!c.unsyncedSince)
        c.unsyncedSince = monoNs;
    std::uint64_t current = 0;
    for (const Current &other : m_current)
        current += other.size;
    // Once a check has found the limit passed with nothing more to remove, the flag spares listing
    // the folders again for every line.
    if (!m_nothingToRemove && m_keptBytes + current > m_rules.limitBytes)
        keepWithinLimit();
}

std::optional<std::int64_t> PartLog::nextSync() const
{
    std::optional<std::int64_t> next;
    for (const Current &c : m_current) {
        if (c.out && c.unsyncedSince && (!next || *c.unsyncedSince + m_rules.syncNs < *next))
            next = *c.unsyncedSince + m_rules.syncNs;
    }
    return next;
}

void PartLog::service(std::int64_t monoNs, std::size_t budget)
{
    for (Current &c : m_current) {
        if (!c.out || !c.unsyncedSince || monoNs < *c.unsyncedSince + m_rules.syncNs)
            continue;
        // Cleared before the sync, so a failure is reported once rather than at every call; the
        // next write sets it again.
        c.unsyncedSince.reset();
        if (const Error e = c.out->syncData())
            failed(c.path, e);
    }
    while (budget > 0 && compressSome(budget)) {
    }
}

// The oldest parts that are not being written or compressed go, until the parts together are
// within the limit again.
void PartLog::keepWithinLimit()
{
    struct Kept {
        std::string path;
        std::uint64_t size;
        std::int64_t modified;
    };
    std::vector<Kept> kept;
    std::vector<std::string> folders;
    std::uint64_t current = 0;
    for (const Current &c : m_current) {
        current += c.size;
        if (std::find(folders.begin(), folders.end(), c.file.names.folder) == folders.end())
            folders.push_back(c.file.names.folder);
    }
    std::uint64_t keptBytes = 0;
    for (const std::string &folder : folders) {
        for (const FolderEntry &e : m_files.list(folder)) {
            const std::string path = joined(folder, e.name);
            bool own = false, writing = false;
            for (const Current &c : m_current) {
                own = own || (c.file.names.folder == folder && c.file.names.owns(e.name));
                writing = writing || (c.out && c.path == path);
            }
            if (!own || writing)
                continue;
            // The part being compressed counts towards the limit but is not offered for removal,
            // since its source is still being read.
            keptBytes += e.size;
            if (!m_job || m_job->source != path)
                kept.push_back({path, e.size, e.modifiedNs});
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        return std::tie(a.modified, a.path) < std::tie(b.modified, b.path);
    });
    // With a limit of 100, 60 bytes in current parts and closed parts of 30 and 20, the sum is
    // 110: the older one of 30 goes, and 80 remain. A part that cannot be removed stays counted,
    // and the next is tried.
    for (const Kept &k : kept) {
        if (keptBytes + current <= m_rules.limitBytes)
            break;
        if (m_files.remove(k.path) != 0)
            continue;
        keptBytes -= k.size;
        // A removed part must also leave the queue, or compression would try to open it.
        m_closed.erase(std::remove(m_closed.begin(), m_closed.end(), k.path), m_closed.end());
        if (!m_limitSaid) {
            m_limitSaid = true;
            PartEvent e;
            e.kind = PartEvent::LimitPassed;
            e.path = k.path;
            m_events.push_back(std::move(e));
        }
    }
    m_keptBytes = keptBytes;
    m_nothingToRemove = keptBytes + current > m_rules.limitBytes;
}

// One step of compressing the closed parts: a chunk read and deflated, or a part begun or
// finished. False when nothing is left to compress.
bool PartLog::compressSome(std::size_t &budget)
{
    if (!m_job) {
        if (m_closed.empty())
            return false;
        auto job = std::make_unique<Compression>();
        job->source = m_closed.front();
        // Taken off the queue before it is opened, so a part that fails is not tried again.
        m_closed.erase(m_closed.begin());
        job->temporary = job->source + std::string(kCompressed) + ".tmp";
        Error e = m_files.open(job->source, job->in);
        if (!e)
            e = m_files.create(job->temporary, Files::Creation::Replace, job->out);
        if (e) {
            compressionFailed(job->source, e);
            return true;
        }
        m_job = std::move(job);
        return true;
    }
    Compression &j = *m_job;
    // The budget must be above 0 here, as service() sees to: a read of 0 bytes would look like the
    // end of the file and finish the archive early.
    const std::size_t want = std::min(j.input.size(), budget);
    Error e = 0;
    const long n = j.in->read(j.input.data(), want, e);
    if (n < 0) {
        j.z.avail_in = 0;
    } else {
        // The extra 1 makes the empty read at the end cost something too. A budget of 262144
        // allows three full chunks at 65537 each and then a read of 65533.
        budget -= std::min(budget, std::size_t(n) + 1);
        j.plainBytes += std::uint64_t(n);
        j.z.next_in = reinterpret_cast<Bytef *>(j.input.data());
        j.z.avail_in = uInt(n);
        e = j.deflateAll(n == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    if (!e && n == 0) {
        // The order protects against a crash: the archive is synced before it gets its final name,
        // and the plain part goes only after the folder is synced, so one whole copy exists
        // throughout.
        e = j.out->sync();
        const Error closed = j.out->close();
        j.out.reset();
        if (!e)
            e = closed;
        if (!e)
            e = m_files.rename(j.temporary, j.source + std::string(kCompressed));
        if (!e) {
            m_files.syncFolder(storage::folderOf(j.source));
            m_files.remove(j.source);
            // The packed size takes the place of the plain one: 500 kept, with 100 packed into 10,
            // becomes 410. The minimum keeps the unsigned sum from wrapping.
            m_keptBytes = m_keptBytes + j.packedBytes - std::min(m_keptBytes, j.plainBytes);
            // Ends the life of `j`, and must come before the limit check, which would otherwise
            // still treat this part as being compressed.
            m_job.reset();
            m_nothingToRemove = false;
            keepWithinLimit();
            return true;
        }
    }
    if (e) {
        // Reported first, because `j` and its path are gone once the job is abandoned.
        compressionFailed(j.source, e);
        abandonCompression();
    }
    return true;
}

void PartLog::compressionFailed(const std::string &path, Error error)
{
    if (error == ENOENT)  // the part or its folder removed meanwhile: nothing to say
        return;
    PartEvent event;
    event.kind = PartEvent::CannotCompress;
    event.path = path;
    event.error = error;
    m_events.push_back(std::move(event));
}

// A compression given up: its temporary file goes, the part stays plain.
void PartLog::abandonCompression()
{
    if (!m_job)
        return;
    if (m_job->out)
        m_job->out->close();
    m_files.remove(m_job->temporary);
    m_job.reset();
}

void PartLog::close()
{
    // The last parts are ended without being queued, so they stay plain. A second call, such as
    // the destructor's, finds nothing open.
    for (Current &c : m_current)
        endPart(c);
    abandonCompression();
}

} // namespace storage
