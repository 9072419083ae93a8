/*
 * Carries out the parsed command line: run answers the commands that need no board, checks the
 * arguments of the others, and only then opens a Session on the port and calls the command's
 * function. The Session owns the line and the Bus, and the command functions send their requests
 * through it. Each returns an exit status, with results on standard output and failures worded by
 * fail on standard error. Settings are read back after they are written, and an address change is
 * preceded by a look at both addresses. Long runs watch for Ctrl-C between exchanges.
 */
#include "cli/commands.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/bus.h"
#include "cli/line.h"
#include "cli/output.h"
#include "cli/profile.h"
#include "cli/responsetimes.h"
#include "cli/scanplan.h"
#include "modbus/replycheck.h"
#include "cli/texts.h"
#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "registers/addresscheck.h"
#include "registers/calibration.h"
#include "registers/numbertext.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "registers/settingcheck.h"
#include "serial/ports.h"

namespace cli {

namespace {

using Words = std::array<std::uint16_t, registers::kRegisterCount>;

// The window's start-up texts of the two resistance boxes.
constexpr const char *kDefaultLowResistance = "107.79";
constexpr const char *kDefaultHighResistance = "119.4";

// Hands the code back so that a caller can report and leave in one statement, as in return
// fail(...).
int fail(int code, const std::string &message)
{
    std::fprintf(stderr, "vr2750k: %s\n", message.c_str());
    return code;
}

std::string hexText(const modbus::Frame &frame)
{
    // The last character of the request text is dropped so that the caller can go on with the
    // line. The test for empty is needed because pop_back on an empty string is undefined.
    std::string text = modbus::requestText(frame);
    if (!text.empty())
        text.pop_back();
    return text;
}

// Local time: "2026-12-31T10:42:07.123+0100" (milliseconds when asked).
std::string isoTime(bool milliseconds)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char text[64];
    // The nanoseconds are cut, not rounded: 123999999 gives .123. Rounding could give 1000, which
    // does not fit the three digits.
    if (milliseconds)
        std::snprintf(text, sizeof text, "%s.%03ld%s", date, now.tv_nsec / 1000000, zone);
    else
        std::snprintf(text, sizeof text, "%s%s", date, zone);
    return text;
}

// Columns a UTF-8 text takes on a terminal, counting each character as one.
std::size_t columns(const std::string &s)
{
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so leaving those out
    // counts characters. A degree sign followed by C is three bytes and counts as 2.
    return std::size_t(std::count_if(s.begin(), s.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(const std::string &s, std::size_t width)
{
    // A text already as wide as the column is returned whole, not cut, so a long one pushes the
    // rest of its line to the right.
    const std::size_t used = columns(s);
    return used >= width ? s : s + std::string(width - used, ' ');
}

// The index is not checked here: callers pass one from registerArgument or from a loop up to
// kRegisterCount.
std::string caption(int r)
{
    return std::string(registers::registerMap()[std::size_t(r)].caption);
}

std::string unit(int r)
{
    return std::string(registers::registerMap()[std::size_t(r)].unit);
}

// A ROW or NAME argument: the register index, or nothing.
std::optional<int> registerArgument(const std::string &text)
{
    // Names go first; only a text that is no register's name is tried as a row number.
    if (const auto byName = registers::registerByName(text))
        return byName;
    // Digits only, and at most three, so that std::stoi below can neither throw nor overflow.
    // "-1", "+5" and " 5" are refused here, "007" is taken as 7, and "999" passes on to the range
    // check.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
        return std::nullopt;
    const int r = std::stoi(text);
    return r < registers::kRegisterCount ? std::optional<int>(r) : std::nullopt;
}

// The board reached through one open port.
class Session
{
public:
    // Only resolves the port's name. Nothing is opened until open is called, so device() can be
    // used before that but bus() and exchange cannot.
    explicit Session(const Options &o) : m_options(o), m_device(resolvePort(o.port)) {}

    // Opens the port; an exit status when that fails.
    std::optional<int> open()
    {
        auto opened = Line::open(m_device, m_options.baud);
        if (auto *failure = std::get_if<OpenFailure>(&opened))
            return fail(kPortFailed, describe(*failure, m_device));
        // The line gets its final owner before the Bus is made, because the Bus keeps a reference
        // to it.
        m_line = std::move(std::get<std::unique_ptr<Line>>(opened));
        // Ctrl-C ends a wait early, and the line is closed as it was found.
        installInterruptHandlers();
        m_bus = std::make_unique<Bus>(*m_line, m_options.timeoutMs, m_options.verbose);
        return std::nullopt;
    }

    // Valid only after open returned nothing; before that m_bus is null.
    Bus &bus() { return *m_bus; }
    const std::string &device() const { return m_device; }
    std::uint8_t address() const { return std::uint8_t(m_options.address); }

    Outcome exchange(const modbus::Frame &request, Asked asked)
    {
        // Uses the retries from the command line. Scan and monitor go to the Bus directly instead,
        // to choose their own count.
        return m_bus->exchange(request, asked, m_options.retries);
    }

    // The 24 registers by the window's poll request (function 3, start 0, count 24).
    std::optional<Words> readRegisters(std::uint8_t address, Outcome &o)
    {
        o = exchange(modbus::pollRequest(address, modbus::kReadHoldingRegisters, 0,
                                         registers::kRegisterCount),
                     Asked::Read);
        // The caller's Outcome keeps the reason, so that it can word the failure when no words are
        // returned.
        if (!o.believed())
            return std::nullopt;
        Words words{};
        // The data start at byte 3 of the reply, two bytes a register with the high byte first.
        // Register 0 is in bytes 3 and 4, register 23 in bytes 49 and 50; the bytes 0x01 0x2C make
        // 300.
        for (std::size_t r = 0; r < words.size(); ++r)
            words[r] = std::uint16_t(o.reply[3 + 2 * r] << 8 | o.reply[4 + 2 * r]);
        return words;
    }

    // The failure of an exchange with the board at `address`, as the exit status.
    static int failed(std::uint8_t address, const Outcome &o, const std::string &what = {})
    {
        // With a `what` of "address read" the message starts "address read: address 5: ", without
        // it "address 5: ".
        return fail(kBoardFailed, (what.empty() ? "" : what + ": ") + "address "
                                      + std::to_string(address) + ": " + describe(o));
    }

private:
    // A reference, so the Options given to the constructor must outlive the Session.
    const Options &m_options;
    std::string m_device;
    std::unique_ptr<Line> m_line;
    // Declared after m_line so that it is destroyed first: the Bus refers to the line until its
    // end.
    std::unique_ptr<Bus> m_bus;
};

// ----- ports -------------------------------------------------------------------------------

// The present ports with the COM number the window gives each (as it resolves COM1 to COM25 now),
// then the present ports no COM number reaches; and devices named for a COM number that exist
// without being listed by the system, such as pseudo-terminals.
int commandPorts()
{
    // One printed line. `adapter` is empty for a device that exists under a COM number's name but
    // is not in the system's list.
    struct Row {
        std::string com;
        QString device;
        std::optional<serial::PresentPort> adapter;
    };
    const serial::PortTable table = serial::portTable();
    std::vector<Row> rows;
    for (const serial::PortEntry &entry : table.entries) {
        const serial::ResolvedPort &port = entry.port;
        // A number without an adapter is skipped unless its device is named for the number and the
        // path exists; otherwise the list would show numbers that lead nowhere.
        if (!entry.adapter && !(serial::isNamed(port.origin) && QFileInfo::exists(port.device)))
            continue;
        rows.push_back({serial::portName(port.number).toStdString(), port.device, entry.adapter});
    }
    // A dash takes the place of the COM number, so that the device stays in the second column.
    for (const serial::PresentPort &present : table.unnumbered)
        rows.push_back({"-", present.device, present});
    for (const Row &r : rows) {
        std::string line = padded(r.com, 6) + r.device.toStdString();
        if (r.adapter) {
            const serial::PresentPort &a = *r.adapter;
            // The number may lead to the adapter by another path than the adapter's own, such as a
            // link; then the adapter's own path follows in brackets.
            if (r.device != a.device)
                line += "  (" + a.device.toStdString() + ")";
            if (!a.byIdName.isEmpty())
                line += "  by-id=/dev/serial/by-id/" + a.byIdName.toStdString();
            if (!a.description.isEmpty())
                line += "  description=\"" + a.description.toStdString() + "\"";
            if (!a.manufacturer.isEmpty())
                line += "  maker=\"" + a.manufacturer.toStdString() + "\"";
            if (!a.serialNumber.isEmpty())
                line += "  serial=" + a.serialNumber.toStdString();
        }
        std::printf("%s\n", line.c_str());
    }
    return kDone;
}

// ----- read, get ---------------------------------------------------------------------------

// The 24 registers as the board holds them (valueText). JSON: "values" by name, "words", and
// "window", the values as the window shows them; CSV: a value column for each register, then a
// word column for each; the text table names the window's value where it differs.
void printRegisters(const Options &o, const Words &words)
{
    const auto word = [&words](int r) { return words[std::size_t(r)]; };
    if (o.json) {
        // Three lists built in one pass over the registers, so that their order agrees. The comma
        // is put before each item except the first, which leaves none at the end.
        std::string values, shown, held;
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const std::string key =
                std::string(r ? "," : "") + "\"" + std::string(registers::registerName(r)) + "\":";
            // The texts go into the JSON without quotes, so they stand there as numbers and not as
            // strings.
            values += key + registers::valueText(r, word(r));
            shown += key + registers::displayText(r, word(r));
            held += (r ? "," : "") + std::to_string(word(r));
        }
        std::printf("{\"address\":%d,\"values\":{%s},\"words\":[%s],\"window\":{%s}}\n", o.address,
                    values.c_str(), held.c_str(), shown.c_str());
        return;
    }
    if (o.csv) {
        // Header and row must add their columns in the same order: the address, 24 values, then 24
        // words, 49 in all.
        std::string header = "address", row = std::to_string(o.address);
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            header += "," + std::string(registers::registerName(r));
            row += "," + registers::valueText(r, word(r));
        }
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            header += "," + std::string(registers::registerName(r)) + "_word";
            row += "," + std::to_string(word(r));
        }
        std::printf("%s\n%s\n", header.c_str(), row.c_str());
        return;
    }
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const std::string value = registers::valueText(r, word(r));
        const std::string shown = registers::displayText(r, word(r));
        // Numbers are aligned to the right in ten places: "107.79" gets four spaces before it. A
        // longer text gets none, since the subtraction of unsigned sizes would wrap round.
        const std::string padValue = std::string(value.size() < 10 ? 10 - value.size() : 0, ' ') + value;
        std::string line = padded(std::string(registers::registerName(r)), 30) + padValue + " "
                           + padded(unit(r), 5) + caption(r);
        if (shown != value)
            line += "  (the window shows " + shown + ")";
        std::printf("%3d  %s\n", r, line.c_str());
    }
}

int commandRead(const Options &o, Session &s)
{
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words)
        return Session::failed(s.address(), outcome);
    printRegisters(o, *words);
    return kDone;
}

// Reads all 24 registers in one poll and picks out one, so a single value is got by the same
// request as the full read. The index must come from registerArgument.
int commandGet(Session &s, int r)
{
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words)
        return Session::failed(s.address(), outcome);
    std::printf("%s\n", reportedValue(r, (*words)[std::size_t(r)]).c_str());
    return kDone;
}

// ----- set, apply --------------------------------------------------------------------------

// Writes one checked setting and reads it back: an empty text when the register holds the word,
// else why not.
std::string writeAndVerify(Session &s, int r, std::uint16_t word)
{
    // Write requests count from the first setting, while the rest of this code counts rows from
    // register 0.
    const int k = r - registers::kFirstSetting;
    const modbus::Frame request = modbus::settingWriteRequest(s.address(), std::uint8_t(k), word);
    const Outcome written = s.exchange(request, Asked::SettingWrite);
    // A write that was not believed ends here without the read-back, so the text tells what became
    // of the write and nothing about what the register holds.
    if (!written.believed())
        return describe(written);
    Outcome read;
    const auto words = s.readRegisters(s.address(), read);
    if (!words)
        return "reading it back: " + describe(read);
    const std::uint16_t held = (*words)[std::size_t(r)];
    // Words are compared, not their texts, so two different words that print alike still count as
    // a failure. The message gives both forms for that reason.
    if (held != word) {
        char text[160];
        std::snprintf(text, sizeof text, "verification failed: the board holds %s (word %u), not %s (word %u)",
                      registers::valueText(r, held).c_str(), unsigned(held),
                      registers::valueText(r, word).c_str(), unsigned(word));
        return text;
    }
    return {};
}

// Accepts a row only if it exists, lies in the settings part and is one that the window writes. On
// a refusal `error` holds the text and nothing is returned; on success `error` is left as it was.
std::optional<int> settingRow(const std::string &text, std::string &error)
{
    const auto r = registerArgument(text);
    if (!r) {
        error = "no register is row or named \"" + text + "\"";
        return std::nullopt;
    }
    // This must come before the test on windowWrites to give a measurement row its own message
    // with the range of valid rows.
    if (*r < registers::kFirstSetting) {
        error = "row " + std::to_string(*r) + " is a measurement; settings are rows "
                + std::to_string(registers::kFirstSetting) + " to "
                + std::to_string(registers::kRegisterCount - 1);
        return std::nullopt;
    }
    if (!registers::registerInfo(*r).windowWrites) {
        error = "row " + std::to_string(*r) + " " + std::string(registers::registerName(*r))
                + " is a live reading, which the window cannot write";
        return std::nullopt;
    }
    return r;
}

// Expects a row from settingRow and a word from checkSettingWrite; neither is checked again before
// it is sent.
int commandSet(Session &s, int r, std::uint16_t word)
{
    const std::string failure = writeAndVerify(s, r, word);
    const std::string name(registers::registerName(r));
    if (!failure.empty())
        return fail(kBoardFailed, name + ": address " + std::to_string(s.address()) + ": " + failure);
    std::printf("%d %s = %s (verified)\n", r, name.c_str(), reportedValue(r, word).c_str());
    return kDone;
}

int commandApply(const Options &o, const std::vector<ProfileEntry> &entries, Session *s)
{
    // A null session means a dry run: the write requests are printed as hex in the profile's
    // order, and nothing is sent.
    if (!s) {
        for (const ProfileEntry &e : entries) {
            // Built with the same call as in writeAndVerify, so the bytes shown are the ones a
            // real run would send to that address.
            const modbus::Frame request = modbus::settingWriteRequest(
                std::uint8_t(o.address), std::uint8_t(e.row - registers::kFirstSetting), e.word);
            std::printf("%s  %s = %s\n", hexText(request).c_str(),
                        std::string(registers::registerName(e.row)).c_str(), e.value.c_str());
        }
        return kDone;
    }
    // The names of the settings already in the board. They are not undone when a later one fails,
    // so the failure message lists them, or says "none" when the first one failed.
    std::vector<std::string> written;
    for (const ProfileEntry &e : entries) {
        const std::string name(registers::registerName(e.row));
        const std::string failure = writeAndVerify(*s, e.row, e.word);
        if (!failure.empty()) {
            std::string done = written.empty() ? std::string("none") : std::string();
            for (const std::string &w : written)
                done += (done.empty() ? "" : ", ") + w;
            return fail(kBoardFailed, name + ": address " + std::to_string(s->address()) + ": " + failure
                                          + "; written before it: " + done);
        }
        written.push_back(name);
        std::printf("%s = %s (verified)\n", name.c_str(), reportedValue(e.row, e.word).c_str());
        // Flushed after each setting, so that the run stops before changing more of the board when
        // its results can no longer be written.
        if (!flushOutput())
            return kOutputFailed;
    }
    return kDone;
}

// ----- dump --------------------------------------------------------------------------------

// The file `dump FILE` writes, into `path`: FILE, or where a symbolic link leads; an error text
// when that is a dangling link or not a regular file. A name that does not exist yet is a new
// file (`target` then all zero).
std::optional<std::string> dumpTarget(const std::string &file, std::string &path,
                                      struct stat &target)
{
    struct stat named {};
    target = {};
    // lstat looks at the name itself and does not follow a link. ENOENT therefore means the name
    // is free, while a dangling link gets past here and is caught by realpath.
    if (lstat(file.c_str(), &named) != 0) {
        if (errno != ENOENT)
            return "cannot write " + file + ": " + std::strerror(errno);
        path = file;
        return std::nullopt;
    }
    // With a null second argument realpath allocates the result, which is why it is freed once
    // copied into `path`.
    char *resolved = realpath(file.c_str(), nullptr);
    if (!resolved) {
        if (S_ISLNK(named.st_mode) && errno == ENOENT)
            return "cannot write " + file + ": the link leads to no file";
        return "cannot write " + file + ": " + std::strerror(errno);
    }
    path = resolved;
    std::free(resolved);
    // Looks at the file at the link's end: its type is tested here, and its permissions are used
    // by commandDump for the temporary file.
    if (stat(path.c_str(), &target) != 0)
        return "cannot write " + file + ": " + std::strerror(errno);
    // Pipes, devices and folders are refused, since the dump later renames a file over this path
    // and would replace them. The message names the resolved path when it differs from the one
    // given.
    if (!S_ISREG(target.st_mode))
        return "cannot write " + file + ": " + (path == file ? std::string() : path + " ")
               + "is not a regular file";
    return std::nullopt;
}

// Writes all of `text` to `fd`, then hands it to the disk; false with errno set when that fails.
bool writeWhole(int fd, const std::string &text)
{
    // write may take fewer bytes than it was given, so the loop goes on from where it stopped.
    // With 1000 bytes and a first write of 600, the second starts at 600 with 400 left.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that arrives before anything was written is no failure: the same part is
        // written again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message;
            // without this branch the loop could run for ever.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    // Waits until the data have gone to the disk, so that the rename that follows does not put an
    // unfinished file in place of the old one after a crash.
    return fsync(fd) == 0;
}

// The profile goes to FILE (or the file its link leads to) through a temporary file in that
// file's own folder, made with FILE's permissions before the board is asked, so that a file that
// cannot be written stops it with nothing sent; FILE is replaced only by a whole profile, and the
// temporary file is removed whatever stops the dump, Ctrl-C included.
int commandDump(const Options &o, Session &s)
{
    // Without a file name the profile goes to standard output, and `fd` stays -1 through the whole
    // function.
    const std::string file = o.args.empty() ? std::string() : o.args.front();
    std::string target, temporary;
    int fd = -1;
    if (!file.empty()) {
        struct stat existing {};
        if (const auto refused = dumpTarget(file, target, existing))
            return fail(kBadInput, *refused);
        // For "/tmp/a.txt" the folder is "/tmp/", the base "a.txt" and the pattern
        // "/tmp/.a.txt.XXXXXX". The same folder is needed because rename cannot move a file to
        // another file system.
        const std::size_t slash = target.rfind('/');
        const bool here = slash == std::string::npos;
        const std::string folder = here ? std::string(".") : target.substr(0, slash + 1);
        const std::string base = here ? target : target.substr(slash + 1);
        std::string pattern = (here ? std::string() : folder) + "." + base + ".XXXXXX";
        // mkstemp replaces the six X in place, so the string holds the real name of the new file
        // only after this call.
        fd = mkstemp(pattern.data());
        if (fd < 0)
            return fail(kBadInput, "cannot write " + file + ": cannot make a file in " + folder
                                       + ": " + std::strerror(errno));
        temporary = pattern;
        // mkstemp makes its file readable and writable by the owner alone, so the mode must be set
        // by hand or the dump would change the permissions of the file it replaces.
        mode_t mode = existing.st_mode & 07777;
        if (!S_ISREG(existing.st_mode)) {
            // The mask can only be read by setting it, so it is put back at once. With a mask of
            // 022 a new file gets 0666 & ~022 = 0644.
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmod(fd, mode);
        installInterruptHandlers();
    }
    // Does nothing when the profile goes to standard output, as `fd` is then -1.
    const auto discard = [&] {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
    };
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words) {
        discard();
        return Session::failed(s.address(), outcome);
    }
    const std::string text = writeProfile({o.address, s.device(), o.baud, isoTime(false)}, *words);
    if (file.empty()) {
        std::fputs(text.c_str(), stdout);
        return kDone;
    }
    // The steps run in this order and stop at the first failure, so the rename happens only after
    // the text was written, synced and closed. `fd` is set to -1 before the result of close is
    // known, because the descriptor must not be closed a second time.
    if (!writeWhole(fd, text) || ::close(std::exchange(fd, -1)) != 0
        || std::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved first, since close and unlink may change errno.
        const std::string why = std::strerror(errno);
        // Still open only when writeWhole failed; a failed close or rename leaves -1 here.
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return fail(kOutputFailed, "cannot write " + file + ": " + why);
    }
    return kDone;
}

// ----- address, probe, calibrate -----------------------------------------------------------

// What the bytes of an exchange that was not believed may mean, for a message: "; several
// boards may be answering" where they were garbled.
std::string collisionNote(const Outcome &o)
{
    return garbled(o) ? std::string("; ") + kSeveralBoards : std::string();
}

int commandAddress(Session &s)
{
    // Sent to the address that every board answers, so this works without knowing the board's own,
    // but several boards on one line reply at once.
    const Outcome o = s.exchange(modbus::addressReadRequest(), Asked::AddressRead);
    if (!o.believed())
        return fail(kBoardFailed, "address read: " + describe(o) + collisionNote(o)
                                      + (garbled(o) ? " (scan finds each)" : ""));
    std::printf("%u\n", unsigned(o.reply[0]));
    return kDone;
}

// Whether a board answers at an address: asked for the probe voltage, with the retries.
struct Presence {
    // Unclear also covers a failed port and Ctrl-C, so a caller that must tell those apart looks
    // at the outcome's kind first.
    enum Kind { Answers, Silent, Unclear } kind = Unclear;
    Outcome outcome;
};

// Asks by a read, so the test changes nothing in the board. Bytes that make no reply count as
// Unclear and not as Silent, since something may be there.
Presence presenceAt(Session &s, std::uint8_t address)
{
    Presence p;
    p.outcome = s.exchange(registers::probeVoltageRequest(address), Asked::VoltageRead);
    if (p.outcome.answered())  // a refusal is an answer too
        p.kind = Presence::Answers;
    else if (p.outcome.is(Reason::NoReply))
        p.kind = Presence::Silent;
    else
        p.kind = Presence::Unclear;
    return p;
}

// What was seen at an address, for a message: "address 5 answers", "address 5: no reply (3
// attempts)".
std::string seenAt(std::uint8_t address, const Presence &p)
{
    const std::string at = "address " + std::to_string(address);
    if (p.kind == Presence::Answers)
        return at + " answers";
    return at + ": " + describe(p.outcome) + collisionNote(p.outcome);
}

// Changes the address only after the board was found at the old one and none at the new one; the
// change is confirmed by the board's answer to it or, that answer lost, by the old address falling
// silent while the new one answers.
int commandChangeAddress(Session &s, const registers::AddressChange &change)
{
    const std::uint8_t from = change.oldAddress, to = change.newAddress;
    const Presence old = presenceAt(s, from);
    // Tested before the three kinds below, which would report a lost port as an Unclear board.
    if (old.outcome.kind == Outcome::LineFailed || old.outcome.kind == Outcome::Interrupted)
        return Session::failed(from, old.outcome);
    if (old.kind == Presence::Silent)
        return fail(kBoardFailed, "no board at " + std::to_string(from) + ": " + describe(old.outcome)
                                      + "; nothing changed");
    if (old.kind == Presence::Unclear)
        return fail(kBoardFailed, seenAt(from, old) + "; nothing changed");
    // Skipped when both addresses are equal: the board itself would answer there and its own
    // address would be reported as taken.
    if (from != to) {
        const Presence taken = presenceAt(s, to);
        if (taken.outcome.kind == Outcome::LineFailed || taken.outcome.kind == Outcome::Interrupted)
            return Session::failed(to, taken.outcome);
        if (taken.kind == Presence::Answers)
            return fail(kBoardFailed, "address " + std::to_string(to) + " is taken; nothing changed");
        // Garbled bytes at the new address also stop the change, as only plain silence shows that
        // the address is free.
        if (taken.kind == Presence::Unclear)
            return fail(kBoardFailed, seenAt(to, taken) + "; nothing changed");
    }

    const modbus::Frame request = modbus::addressChangeRequest(from, to);
    const Outcome written = s.exchange(request, Asked::AddressChange);
    const std::string done = std::to_string(from) + " -> " + std::to_string(to) + " (confirmed)\n";
    if (written.believed()) {
        std::fputs(done.c_str(), stdout);
        return kDone;
    }
    // These are final: a refusal is the board's own answer, and a lost port or Ctrl-C leaves no
    // way to ask again. What remains below is a reply that was missing or could not be believed.
    if (written.is(Reason::Exception) || written.kind == Outcome::LineFailed
        || written.kind == Outcome::Interrupted)
        return Session::failed(from, written, "address change");
    // Its answer was lost: where the board answers now decides.
    const Presence before = presenceAt(s, from);
    // For equal addresses the one answer serves for both, which saves a second exchange.
    const Presence after = from == to ? before : presenceAt(s, to);
    // Changing 5 to 7 is confirmed when 5 is silent and 7 answers. With equal addresses the
    // silence cannot be asked for, so an answer there is enough.
    if ((from == to || before.kind == Presence::Silent) && after.kind == Presence::Answers) {
        std::fputs(done.c_str(), stdout);
        return kDone;
    }
    return fail(kBoardFailed, "address change " + std::to_string(from) + " -> " + std::to_string(to)
                                  + " not confirmed: the change: " + describe(written)
                                  + collisionNote(written) + "; then " + seenAt(from, before)
                                  + (from == to ? "" : ", " + seenAt(to, after)));
}

// The reply holds a single register, in bytes 3 and 4 with the high byte first: 0x04 0xD2 is 1234.
// On failure nothing is returned and `o` says why.
std::optional<std::uint16_t> readProbe(Session &s, Outcome &o)
{
    o = s.exchange(registers::probeVoltageRequest(s.address()), Asked::VoltageRead);
    if (!o.believed())
        return std::nullopt;
    return std::uint16_t(o.reply[3] << 8 | o.reply[4]);
}

int commandProbe(Session &s)
{
    Outcome o;
    const auto voltage = readProbe(s, o);
    if (!voltage)
        return Session::failed(s.address(), o);
    std::printf("%u\n", unsigned(*voltage));
    return kDone;
}

int commandCalibrate(const Options &o, Session *s)
{
    std::string ul = o.lowVoltage.value_or(""), uh = o.highVoltage.value_or("");
    // There is a session only when one of the two voltages is missing, as run demands at least one
    // and opens the port unless both are given. The probe's reading fills the missing one: with
    // --ul given it becomes UH, otherwise UL.
    if (s) {
        Outcome outcome;
        const auto voltage = readProbe(*s, outcome);
        if (!voltage)
            return Session::failed(s->address(), outcome);
        (o.lowVoltage ? uh : ul) = std::to_string(*voltage);
    }
    const std::string rl = o.lowResistance.value_or(kDefaultLowResistance);
    const std::string rh = o.highResistance.value_or(kDefaultHighResistance);
    // All four go in as texts, the probe's reading included. A pair that allows no calibration is
    // refused as bad input, even after the board was read.
    const auto result = registers::computeCalibration(ul, uh, rl, rh);
    if (const auto *refusal = std::get_if<registers::CalibrationRefusal>(&result))
        return fail(kBadInput, std::string(messageFor(*refusal)));
    const auto &texts = std::get<registers::CalibrationTexts>(result);
    std::printf("# UL %s  UH %s  RL %s  RH %s\n", ul.c_str(), uh.c_str(), rl.c_str(), rh.c_str());
    // The pointers lead into `result`, which must stay alive until both loops are done.
    const std::pair<int, const std::string *> boxes[] = {
        {registers::kSlopeRow, &texts.slope}, {registers::kInterceptRow, &texts.intercept}};
    for (const auto &[r, text] : boxes)
        std::printf("%d %s = %s\n", r, std::string(registers::registerName(r)).c_str(), text->c_str());
    // The window puts these into the boxes of those rows, whose settings take other ranges.
    for (const auto &[r, text] : boxes) {
        // Only a remark for the user: a value outside the setting's range is printed all the same,
        // and the exit status stays kDone.
        const auto checked = registers::checkSettingWrite(r - registers::kFirstSetting, *text,
                                                          std::to_string(o.address));
        if (const auto *refusal = std::get_if<registers::SettingRefusal>(&checked))
            std::printf("# set %d %s would be refused: %s\n", r, text->c_str(),
                        std::string(messageFor(*refusal)).c_str());
    }
    return kDone;
}

// ----- scan --------------------------------------------------------------------------------

// At each speed one address read finds whether anything answers there, and one board gives its
// address at once; only where replies collide are the addresses swept one by one.
int commandScan(const Options &o, Session &s)
{
    // The progress line overwrites itself with control codes, so it is shown only when standard
    // error is a terminal and kept out of log files.
    const bool progress = isatty(STDERR_FILENO);
    // Unless retries were asked for, scan uses none: each one would add a full timeout at every
    // silent address.
    const ScanPlan plan{o.scanBauds, o.from, o.to, o.timeoutMs, o.retriesGiven ? o.retries : 0};
    std::fprintf(stderr, "vr2750k: %s\n", planText(plan).c_str());
    int found = 0;
    const auto show = [&](int baud, const std::string &doing, double leftMs) {
        // The codes \r and ESC[K go back to the start of the line and clear it, so a shorter text
        // leaves nothing of a longer one behind.
        if (progress)
            std::fprintf(stderr, "\r\033[Kscanning %d baud: %s, %d found, at most %s left", baud,
                         doing.c_str(), found, durationText(leftMs).c_str());
    };
    // Each board as it is found; false when the output cannot be written, which ends the scan.
    const auto report = [&](const std::string &line) {
        if (progress)
            std::fputs("\r\033[K", stderr);
        std::fputs(line.c_str(), stdout);
        return flushOutput();
    };
    for (std::size_t i = 0; i < plan.bauds.size() && !interrupted(); ++i) {
        const int baud = plan.bauds[i];
        if (!s.bus().line().setBaud(baud))
            return fail(kPortFailed, "cannot set " + std::to_string(baud) + " baud on " + s.device());
        show(baud, "address read", plan.addressReadsMs(i));
        const Outcome read = s.bus().exchange(modbus::addressReadRequest(), Asked::AddressRead,
                                              plan.retries);
        if (read.kind == Outcome::LineFailed)
            return Session::failed(modbus::kAddressReadStation, read, "address read");
        // After Ctrl-C the loop's own condition ends the scan; after silence the next speed is
        // tried without a sweep.
        if (read.kind == Outcome::Interrupted || read.is(Reason::NoReply))
            continue;
        if (read.believed()) {
            ++found;
            if (!report("address " + std::to_string(read.reply[0]) + " baud " + std::to_string(baud)
                        + "\n"))
                return kOutputFailed;
            // A believed reply means that one board answered alone, so the sweep is not needed at
            // this speed.
            continue;
        }
        // Something is there, but not one board that could be told apart: sweep this speed.
        if (progress)
            std::fputs("\r\033[K", stderr);
        const std::string seen = garbled(read) ? "the address read's replies collide ("
                                                     + describe(read) + "), " + kSeveralBoards
                                               : "the address read: " + describe(read);
        std::fprintf(stderr, "vr2750k: %d baud: %s; trying addresses %d to %d, at most %s\n", baud,
                     seen.c_str(), plan.from, plan.to, durationText(plan.sweepMs(baud)).c_str());
        for (int a = plan.from; a <= plan.to && !interrupted(); ++a) {
            // The time left is the rest of this sweep from address `a` on plus the address reads
            // of the later speeds. Sweeps that those speeds may need are not included.
            show(baud, "address " + std::to_string(a) + " (" + std::to_string(plan.from) + " to "
                           + std::to_string(plan.to) + ")",
                 plan.sweepMs(baud, a) + plan.addressReadsMs(i + 1));
            const std::uint8_t address = std::uint8_t(a);
            const Outcome r = s.bus().exchange(registers::probeVoltageRequest(address),
                                               Asked::VoltageRead, plan.retries);
            if (r.kind == Outcome::LineFailed)
                return Session::failed(address, r);
            // A refusal counts as a board, and so do garbled bytes. Silence and a reply from
            // another address do not, so the sweep moves on.
            if (!r.answered() && !garbled(r))
                continue;
            ++found;
            if (garbled(r)) {
                if (progress)
                    std::fputs("\r\033[K", stderr);
                std::fprintf(stderr, "vr2750k: address %d at %d baud: %s; %s at this address\n", a,
                             baud, describe(r).c_str(), kSeveralBoards);
            }
            if (!report("address " + std::to_string(a) + " baud " + std::to_string(baud) + "\n"))
                return kOutputFailed;
        }
    }
    if (progress)
        std::fputs("\r\033[K", stderr);
    // Comes before the test on `found`, so a scan that was cut short ends with a failure status
    // even when boards were found and printed.
    if (interrupted())
        return fail(kBoardFailed, "interrupted, " + std::to_string(found) + " found before");
    if (found == 0)
        return fail(kBoardFailed, "no board answered");
    return kDone;
}

// ----- monitor -----------------------------------------------------------------------------

struct Tally {
    // Every judged poll adds to exactly one of the other counters. `polls` can be larger than
    // their sum by one, for the poll on which the port failed.
    long polls = 0, good = 0, timeouts = 0, crcErrors = 0, exceptions = 0, otherAddress = 0,
         malformed = 0;
    ResponseTimes responses;
};

void printSummary(const Tally &t)
{
    std::printf("polls %ld, good replies %ld, timeouts %ld, CRC errors %ld, exceptions %ld, "
                "replies from another address %ld",
                t.polls, t.good, t.timeouts, t.crcErrors, t.exceptions, t.otherAddress);
    if (t.malformed)
        std::printf(", malformed %ld", t.malformed);
    std::printf("\n");
    const ResponseTimes &r = t.responses;
    // With no good reply there is nothing to take a minimum or quantile from, so the function ends
    // here.
    if (r.count() == 0) {
        std::printf("response time: no replies\n");
        return;
    }
    std::printf("response time ms: min %.1f, median %.1f, p99 %.1f, max %.1f\n", r.min(),
                r.quantile(0.5), r.quantile(0.99), r.max());
}

void sleepUntil(Clock::time_point when)
{
    while (!interrupted()) {
        // The time left is worked out anew in each round, so a sleep ended early by a signal goes
        // on for the rest unless the signal was Ctrl-C. A wait of 2.5 s becomes 2 s and 500000000
        // ns.
        const auto left = when - Clock::now();
        if (left <= Clock::duration::zero())
            return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait{time_t(ns / 1000000000), long(ns % 1000000000)};
        nanosleep(&wait, nullptr);  // a signal ends it early
    }
}

// A line of monitor's CSV file, handed on at once; false with errno set when it was not written.
bool writeCsvLine(std::FILE *csv, const std::string &line)
{
    // Cleared so that the test below can tell a failure that set errno from one that did not; the
    // caller prints strerror(errno) and would otherwise show an old error or none.
    errno = 0;
    if (std::fprintf(csv, "%s\n", line.c_str()) >= 0 && std::fflush(csv) == 0)
        return true;
    if (!errno)
        errno = EIO;
    return false;
}

// Polls until --count or Ctrl-C. Every line goes out as it is made; output that cannot be written
// (standard output or the CSV file) ends the run at once.
int commandMonitor(const Options &o, Session &s)
{
    // Closes the CSV file on the early returns. The normal end closes it by hand to see whether
    // that worked.
    struct Closer {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> csv;
    const auto csvFailed = [&o] {
        return fail(kOutputFailed, "cannot write " + o.csvFile + ": " + std::strerror(errno));
    };
    if (!o.csvFile.empty()) {
        // Opening with "w" empties an existing file at once, before the first poll.
        csv.reset(std::fopen(o.csvFile.c_str(), "w"));
        if (!csv)
            return fail(kBadInput, "cannot write " + o.csvFile + ": " + std::strerror(errno));
        std::string header = "time";
        // The header lists the names of the values first and then those of the words; the rows
        // below are put together in the same order.
        for (int r = 0; r < registers::kRegisterCount; ++r)
            header += "," + std::string(registers::registerName(r));
        for (int r = 0; r < registers::kRegisterCount; ++r)
            header += "," + std::string(registers::registerName(r)) + "_word";
        if (!writeCsvLine(csv.get(), header))
            return csvFailed();
    }
    installInterruptHandlers();
    Tally t;
    const modbus::Frame request = modbus::pollRequest(s.address(), modbus::kReadHoldingRegisters, 0,
                                                      registers::kRegisterCount);
    const auto interval = std::chrono::milliseconds(o.intervalMs);
    auto next = Clock::now();
    // Counts completed polls whatever their result, so --count 10 ends after ten polls even if
    // none was answered.
    while (!interrupted() && (!o.count || t.polls < *o.count)) {
        const std::string time = isoTime(true);
        // No retries, so that each poll is one attempt and the tallies show how often the line
        // really fails.
        const Outcome r = s.bus().exchange(request, Asked::Read, 0);
        // A poll cut short by Ctrl-C is left out of the count, and the summary still follows.
        if (r.kind == Outcome::Interrupted)
            break;
        ++t.polls;
        std::string line = time;
        // A failed line gave no verdict and is counted in no tally: Reason::NoRequest, which no
        // whole frame is judged, stands for it.
        switch (r.kind == Outcome::Judged ? r.reason : Reason::NoRequest) {
        case Reason::Believed: {
            ++t.good;
            t.responses.add(r.responseMs);
            // `words` gets a comma before each item, its first included, so the two strings can
            // simply be joined into one CSV row.
            std::string values = time, words;
            for (int reg = 0; reg < registers::kRegisterCount; ++reg) {
                // The printed line shows only the measurements, so without a CSV file the settings
                // need not be decoded.
                if (!csv && reg >= registers::kFirstSetting)
                    break;
                const auto word = std::uint16_t(r.reply[3 + 2 * reg] << 8 | r.reply[4 + 2 * reg]);
                const std::string value = registers::valueText(reg, word);
                values += "," + value;
                words += "," + std::to_string(word);
                if (reg < registers::kFirstSetting)
                    line += "  " + value + " " + unit(reg);
            }
            char ms[32];
            std::snprintf(ms, sizeof ms, "  (%.1f ms)", r.responseMs);
            line += ms;
            if (csv && !writeCsvLine(csv.get(), values + words))
                return csvFailed();
            break;
        }
        case Reason::NoReply:
        // A reply cut short is counted with the silent ones, as no complete reply came in time.
        case Reason::Short: ++t.timeouts; break;
        case Reason::BadCrc: ++t.crcErrors; break;
        case Reason::Exception: ++t.exceptions; break;
        case Reason::OtherAddress: ++t.otherAddress; break;
        case Reason::NoRequest: break;
        default: ++t.malformed; break;
        }
        if (!r.believed())
            line += "  " + describe(r);
        std::printf("%s\n", line.c_str());
        if (!flushOutput())
            return kOutputFailed;
        // The port is gone, so the run ends here, but only after this poll's line was printed; the
        // summary goes out before the error.
        if (r.kind == Outcome::LineFailed) {
            printSummary(t);
            return Session::failed(s.address(), r);
        }
        // The next time follows from the last planned one, not from now, so the length of a poll
        // does not shift the schedule. At 1000 ms a poll that takes 300 ms is followed by a wait
        // of 700; one that takes 2500 is followed at once.
        next += interval;
        const auto now = Clock::now();
        if (next < now)
            next = now;  // a slow reply: the next poll goes at once, the schedule does not pile up
        // No wait after the last poll, so that the summary appears at once.
        if (!o.count || t.polls < *o.count)
            sleepUntil(next);
    }
    printSummary(t);
    // release takes the file from the unique_ptr, which would otherwise close it a second time.
    // Closing can still report a write error, so its result is checked.
    if (csv && std::fclose(csv.release()) != 0)
        return csvFailed();
    // One good reply is enough for success; a run with none, including one stopped before its
    // first poll, gives a failure status.
    return t.good > 0 ? kDone : kBoardFailed;
}

} // namespace

std::string resolvePort(const std::string &port)
{
    // Both a COM name and a path come through here. The conversion to QString may not give every
    // byte of a path back, which is why a given path is returned from the argument itself.
    const serial::ResolvedPort resolved = serial::resolvePort(QString::fromLocal8Bit(port.c_str()));
    // A path is used byte for byte as it was given.
    if (resolved.origin == serial::PortOrigin::Given)
        return port;
    return resolved.device.toLocal8Bit().toStdString();
}

int run(const Options &o)
{
    // These commands need neither a port nor checked arguments, so they return before any of that
    // starts.
    switch (o.command) {
    case Command::Help: {
        const std::string text = helpText(o.args.empty() ? std::string() : o.args.front());
        if (text.empty())
            return fail(kBadInput, "unknown command \"" + o.args.front() + "\" (see vr2750k help)");
        std::fputs(text.c_str(), stdout);
        return kDone;
    }
    case Command::Version:
        std::fputs(versionText().c_str(), stdout);
        return kDone;
    case Command::Ports:
        return commandPorts();
    default:
        break;
    }

    // Everything the command line gives is checked before the port is opened.
    int row = -1;
    // Filled in by the checking switch and used by the second switch once the port is open. Each
    // command reads only the ones that its own case has set.
    std::uint16_t word = 0;
    std::optional<registers::AddressChange> change;
    std::vector<ProfileEntry> profile;
    bool needsPort = true;
    switch (o.command) {
    case Command::Get: {
        const auto r = registerArgument(o.args[0]);
        if (!r)
            return fail(kBadInput, "no register is row or named \"" + o.args[0] + "\"");
        row = *r;
        break;
    }
    case Command::Set: {
        std::string error;
        const auto r = settingRow(o.args[0], error);
        if (!r)
            return fail(kBadInput, error);
        row = *r;
        // The check takes the setting's number counted from the first setting, as the write
        // request does, and gives back the word to send.
        const auto checked = registers::checkSettingWrite(row - registers::kFirstSetting, o.args[1],
                                                          std::to_string(o.address));
        if (const auto *refusal = std::get_if<registers::SettingRefusal>(&checked))
            return fail(kBadInput, std::string(messageFor(*refusal)));
        word = std::get<registers::SettingWrite>(checked).word;
        break;
    }
    case Command::Address:
        // Without a new address `change` stays empty, and the last switch then picks the plain
        // address read.
        if (o.newAddress) {
            const auto checked = registers::checkAddressChange(std::to_string(o.address), *o.newAddress);
            if (const auto *refusal = std::get_if<registers::AddressRefusal>(&checked))
                return fail(kBadInput, std::string(messageFor(*refusal)));
            change = std::get<registers::AddressChange>(checked);
        }
        break;
    case Command::Calibrate:
        // Only the options that were given are checked. The resistances left out get their default
        // texts in commandCalibrate.
        for (const auto *given : {&o.lowVoltage, &o.highVoltage, &o.lowResistance, &o.highResistance}) {
            if (*given && !numbertext::isNumeric(**given))
                return fail(kBadInput, std::string(messageFor(registers::CalibrationRefusal::NotNumeric)));
        }
        if (!o.lowVoltage && !o.highVoltage)
            return fail(kBadInput, "give --ul or --uh: the probe is read at one reference "
                                   "temperature a run, the other voltage is given");
        // With both voltages given, the calibration is plain arithmetic and no board has to be
        // connected.
        needsPort = !(o.lowVoltage && o.highVoltage);
        break;
    case Command::Apply: {
        // Binary mode gives the profile reader the bytes of the file as they are. The whole file
        // is read and checked before the first setting is sent, so a bad line near its end leaves
        // the board unchanged.
        std::ifstream in(o.args[0], std::ios::binary);
        if (!in)
            return fail(kBadInput, "cannot read " + o.args[0] + ": " + std::strerror(errno));
        std::ostringstream text;
        text << in.rdbuf();
        const auto read = readProfile(text.str(), o.address);
        if (const auto *error = std::get_if<std::string>(&read))
            return fail(kBadInput, o.args[0] + ": " + *error);
        profile = std::get<std::vector<ProfileEntry>>(read);
        needsPort = !o.dryRun;
        break;
    }
    default:
        break;
    }

    // Only Calibrate and Apply can clear needsPort, so whatever is not Calibrate here is a dry run
    // of Apply.
    if (!needsPort) {
        if (o.command == Command::Calibrate)
            return commandCalibrate(o, nullptr);
        return commandApply(o, profile, nullptr);
    }
    // Lives until run returns, so the port is closed when the command's function is done, whatever
    // its status.
    Session session(o);
    if (const auto failed = session.open())
        return *failed;
    switch (o.command) {
    case Command::Read: return commandRead(o, session);
    case Command::Get: return commandGet(session, row);
    case Command::Set: return commandSet(session, row, word);
    case Command::Address: return change ? commandChangeAddress(session, *change) : commandAddress(session);
    case Command::Probe: return commandProbe(session);
    case Command::Calibrate: return commandCalibrate(o, &session);
    case Command::Dump: return commandDump(o, session);
    case Command::Apply: return commandApply(o, profile, &session);
    case Command::Scan: return commandScan(o, session);
    case Command::Monitor: return commandMonitor(o, session);
    // Help, Version and Ports have returned above; this covers a command value without a case
    // here.
    default: return kBadInput;
    }
}

} // namespace cli
