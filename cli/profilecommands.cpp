#include "cli/commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include <QSysInfo>

#include "cli/bus.h"
#include "cli/dumpfile.h"
#include "cli/loginname.h"
#include "cli/output.h"
#include "cli/profile.h"
#include "cli/record.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "modbus/hextext.h"
#include "registers/registernames.h"
#include "storage/files.h"

namespace cli {

namespace {

std::string hexText(const modbus::Frame &frame)
{
    std::string text = modbus::requestText(frame);
    if (!text.empty())
        text.pop_back();
    return text;
}

// ----- apply and verify --------------------------------------------------------------------

// No profile is larger: a dump is about 1 KiB (18 settings, 3 live readings and a header), and
// this leaves room for comments of any length a technician writes by hand, while a file read
// never takes more.
constexpr std::size_t kLargestProfile = 64 * 1024;

// The text of the profile `file` into `text`; an error text when it cannot be read, is not a
// regular file (a device such as /dev/zero, a pipe, a folder; looked at without opening it, so
// that a pipe does not wait for a writer), or is larger than any profile.
std::optional<std::string> profileText(const std::string &file, std::string &text)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    if (!S_ISREG(info.st_mode))
        return say("cli", "cannot read %1: is not a regular file").arg(file).str();
    const auto tooLarge = [&file] {
        return say("cli", "cannot read %1: larger than a profile can be (at most %2 bytes)")
            .arg(file)
            .arg(kLargestProfile)
            .str();
    };
    if (std::size_t(info.st_size) > kLargestProfile)
        return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    // At most one byte beyond the bound: a file that grew since is refused all the same.
    text.assign(kLargestProfile + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (in.bad())
        return say("cli", "cannot read %1: %2").arg(file).arg(systemError(errno)).str();
    if (text.size() > kLargestProfile)
        return tooLarge();
    return std::nullopt;
}

// A profile read and checked for every board it is for, before anything is sent.
struct CheckedProfile {
    std::string text;
    std::vector<ProfileEntry> entries;
};

// The profile of apply's and verify's FILE, checked for each of --address; otherwise the exit
// status, said.
std::variant<CheckedProfile, int> checkedProfile(const Options &o)
{
    const std::string &file = o.args[0];
    CheckedProfile profile;
    if (const auto refused = profileText(file, profile.text))
        return fail(kBadInput, *refused);
    for (const int address : o.addresses) {
        auto read = readProfile(profile.text, address);
        if (const auto *error = std::get_if<std::string>(&read))
            return fail(kBadInput, file + ": " + *error);
        profile.entries = std::move(std::get<std::vector<ProfileEntry>>(read));
    }
    return profile;
}

void dryRun(const Options &o, const std::vector<ProfileEntry> &entries)
{
    for (const ProfileEntry &e : entries) {
        const modbus::Frame request = modbus::settingWriteRequest(
            std::uint8_t(o.address), std::uint8_t(e.row - registers::kFirstSetting), e.word);
        std::printf("%s  %s = %s\n", hexText(request).c_str(),
                    std::string(registers::registerName(e.row)).c_str(), e.value.c_str());
    }
}

// Reads the board's 24 registers into the record: all of them as its last state, the settings'
// words as found where `found`. False, said and its reason kept, when the board did not answer.
bool readInto(Session &s, BoardRecord &record, bool found)
{
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words) {
        record.reasons.push_back(
            say("cli", "address %1: %2").arg(s.address()).arg(describe(outcome)));
        Session::failed(s.address(), outcome);
        return false;
    }
    record.last = *words;
    record.addressAfter = s.address();
    if (found) {
        for (SettingResult &setting : record.settings)
            setting.found = (*words)[std::size_t(setting.row)];
    }
    return true;
}

// apply on the board at the session's address: each setting written and read back, the first
// failure stopping it. With a record the board is read before (the words found) and after (the
// measurements).
int applyToBoard(Session &s, BoardRecord &record, bool recorded)
{
    if (recorded && !readInto(s, record, true))
        return kBoardFailed;
    std::vector<std::string> written;
    for (SettingResult &setting : record.settings) {
        const std::string name(registers::registerName(setting.row));
        const std::string failure =
            writeAndVerify(s, setting.row, setting.asked, &setting.readBack);
        if (!failure.empty()) {
            setting.result = SettingResult::Fail;
            std::string done = written.empty() ? say("cli", "none") : std::string();
            for (const std::string &w : written)
                done += (done.empty() ? "" : ", ") + w;
            record.reasons.push_back(say("cli", "%1: %2").arg(name).arg(failure));
            fail(kBoardFailed, say("cli", "%1: address %2: %3; written before it: %4")
                                   .arg(name)
                                   .arg(s.address())
                                   .arg(failure)
                                   .arg(done));
            if (recorded)
                readInto(s, record, false);
            return kBoardFailed;
        }
        setting.result = SettingResult::Pass;
        written.push_back(name);
        std::printf("%s = %s (verified)\n", name.c_str(),
                    reportedValue(setting.row, setting.asked).c_str());
        if (!flushOutput())
            return kOutputFailed;
    }
    if (recorded && !readInto(s, record, false))
        return kBoardFailed;
    return kDone;
}

// verify on the board at the session's address: one read, each setting of the profile compared
// by its word, one line for each that differs.
int verifyBoard(Session &s, BoardRecord &record, const std::vector<ProfileEntry> &entries)
{
    if (!readInto(s, record, true))
        return kBoardFailed;
    int differing = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SettingResult &setting = record.settings[i];
        const bool same = setting.found == setting.asked;
        setting.result = same ? SettingResult::Pass : SettingResult::Fail;
        if (same)
            continue;
        ++differing;
        std::printf("%s: board %s, profile %s\n",
                    std::string(registers::registerName(setting.row)).c_str(),
                    registers::valueText(setting.row, *setting.found).c_str(),
                    entries[i].value.c_str());
    }
    if (!flushOutput())
        return kOutputFailed;
    if (differing == 0)
        return kDone;
    record.reasons.push_back(differing == 1
                                 ? say("cli", "1 setting differs from the profile").str()
                                 : say("cli", "%1 settings differ from the profile")
                                       .arg(differing)
                                       .str());
    return kBoardFailed;
}

// The worse of two exit statuses of boards: 4, then 3, 1, 0.
int worse(int a, int b)
{
    const auto rank = [](int status) {
        switch (status) {
        case kOutputFailed: return 3;
        case kPortFailed: return 2;
        case kDone: return 0;
        default: return 1;
        }
    };
    return rank(b) > rank(a) ? b : a;
}

// apply or verify on each board of --address in turn, on one port; with --record one record
// each.
int onBoards(const Options &o, const CheckedProfile &profile, bool apply)
{
    const bool recorded = o.recordDir.has_value();
    Session session(o);
    RecordRun run;
    if (recorded) {
        if (const storage::Error e = storage::systemFiles().makeFolder(*o.recordDir))
            return fail(kBadInput, say("cli", "cannot write records into %1: %2")
                                       .arg(*o.recordDir)
                                       .arg(systemError(e)));
        run.command = apply ? "apply" : "verify";
        run.toolVersion = VR_VERSION;
        run.host = QSysInfo::machineHostName().toStdString();
        run.operatorName = o.operatorName ? *o.operatorName : loginName();
        run.port = o.port;
        run.device = session.device();
        run.baud = o.baud;
        run.profileFile = o.args[0];
        run.profileSha256 = sha256Hex(profile.text);
        describePort(run, session.ports());
    }
    const std::optional<int> notOpened = session.open();
    int status = kDone;
    for (std::size_t b = 0; b < o.addresses.size(); ++b) {
        const int address = o.addresses[b];
        if (o.addresses.size() > 1) {
            std::printf("# address %d\n", address);
            if (!flushOutput())
                return kOutputFailed;
        }
        BoardRecord record;
        record.id = newRecordId();
        record.startedNs = cmdline::wallNs();
        record.started = cmdline::localDateTime(record.startedNs, true);
        record.addressBefore = address;
        if (!o.labelSerials.empty())
            record.labelSerial = o.labelSerials[b];
        for (const ProfileEntry &e : profile.entries) {
            SettingResult setting;
            setting.row = e.row;
            setting.asked = e.word;
            record.settings.push_back(setting);
        }
        int board = kPortFailed;
        if (notOpened) {
            record.reasons.push_back(say("cli", "the port %1 could not be opened").arg(o.port));
        } else {
            session.setAddress(address);
            const ExchangeCounts before = session.counts();
            board = apply ? applyToBoard(session, record, recorded)
                          : verifyBoard(session, record, profile.entries);
            record.counts = session.counts() - before;
        }
        record.pass = board == kDone;
        record.ended = cmdline::localDateTime(cmdline::wallNs(), true);
        if (recorded) {
            if (const auto why = writeRecord(storage::systemFiles(), *o.recordDir, run, record))
                board = fail(kOutputFailed, *why);
        }
        status = worse(status, board);
        if (board == kOutputFailed && outputFailed())
            return kOutputFailed;
    }
    return status;
}

// ----- dump --------------------------------------------------------------------------------

// The profile goes to FILE (or the file its link leads to) through a temporary file in that
// file's own folder, made with FILE's permissions before the board is asked, so that a file that
// cannot be written stops it with nothing sent; FILE is replaced only by a whole profile, and the
// temporary file is removed whatever stops the dump, Ctrl-C included.
int commandDump(const Options &o, Session &s)
{
    const std::string file = o.args.empty() ? std::string() : o.args.front();
    std::unique_ptr<DumpFile> dump;
    if (!file.empty()) {
        auto prepared = DumpFile::prepare(file);
        if (const std::string *refused = std::get_if<std::string>(&prepared))
            return fail(kBadInput, *refused);
        dump = std::move(std::get<std::unique_ptr<DumpFile>>(prepared));
        installInterruptHandlers();
    }
    Outcome outcome;
    const auto words = s.readRegisters(s.address(), outcome);
    if (!words)
        return Session::failed(s.address(), outcome);
    const std::string text = writeProfile(
        {o.address, s.device(), o.baud, cmdline::localDateTime(cmdline::wallNs(), false)}, *words);
    if (!dump) {
        std::fputs(text.c_str(), stdout);
        return kDone;
    }
    if (const std::optional<std::string> why = dump->commit(text))
        return fail(kOutputFailed, *why);
    return kDone;
}

} // namespace

int runDump(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandDump(o, s); });
}

int runApply(const Options &o)
{
    const auto profile = checkedProfile(o);
    if (const int *status = std::get_if<int>(&profile))
        return *status;
    const auto &checked = std::get<CheckedProfile>(profile);
    if (o.dryRun) {
        dryRun(o, checked.entries);
        return kDone;
    }
    return onBoards(o, checked, true);
}

int runVerify(const Options &o)
{
    const auto profile = checkedProfile(o);
    if (const int *status = std::get_if<int>(&profile))
        return *status;
    return onBoards(o, std::get<CheckedProfile>(profile), false);
}

} // namespace cli
