#include "cli/commands.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "cli/output.h"
#include "cli/responsetimes.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "registers/registernames.h"
#include "storage/backgroundlog.h"
#include "storage/sizetext.h"

namespace cli {

namespace {

struct Tally {
    long polls = 0, good = 0, timeouts = 0, crcErrors = 0, exceptions = 0, otherAddress = 0,
         malformed = 0;
    ResponseTimes responses;
};

// A time in milliseconds as the summary gives it: "12.3".
std::string milliseconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

void printSummary(const Tally &t)
{
    std::string counts = say("cli", "polls %1, good replies %2, timeouts %3, CRC errors %4, "
                                    "exceptions %5, replies from another address %6")
                             .arg(t.polls)
                             .arg(t.good)
                             .arg(t.timeouts)
                             .arg(t.crcErrors)
                             .arg(t.exceptions)
                             .arg(t.otherAddress);
    if (t.malformed)
        counts += say("cli", ", malformed %1").arg(t.malformed);
    std::printf("%s\n", counts.c_str());
    const ResponseTimes &r = t.responses;
    if (r.count() == 0) {
        std::printf("%s\n", say("cli", "response time: no replies").str().c_str());
        return;
    }
    std::printf("%s\n", say("cli", "response time ms: min %1, median %2, p99 %3, max %4")
                           .arg(milliseconds(r.min()))
                           .arg(milliseconds(r.quantile(0.5)))
                           .arg(milliseconds(r.quantile(0.99)))
                           .arg(milliseconds(r.max()))
                           .str()
                            .c_str());
}

void sleepUntil(Clock::time_point when)
{
    while (!interrupted()) {
        const auto left = when - Clock::now();
        if (left <= Clock::duration::zero())
            return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait{time_t(ns / 1000000000), long(ns % 1000000000)};
        nanosleep(&wait, nullptr);  // a signal ends it early
    }
}

// monitor's CSV file, in parts that its own thread writes (storage/backgroundlog.h): FILE the
// first, the others named by FILE's name with their start and number; the limit --log-limit,
// else log-limit= of the settings file. A FILE that is no regular file (a device, a pipe) is
// written as one.
std::uint64_t csvLimit(const Options &o)
{
    return o.logLimit.value_or(o.settings.logLimit.value_or(storage::kDefaultLogLimit));
}

std::unique_ptr<storage::BackgroundLog> csvLog(const Options &o, const std::string &header)
{
    const std::string folder = storage::folderOf(o.csvFile);
    const std::string name = storage::nameOf(o.csvFile);
    const std::size_t dot = name.rfind('.');
    const bool extended = dot != std::string::npos && dot > 0;
    storage::PartRules rules;
    rules.limitBytes = csvLimit(o);
    struct stat st {};
    if (::stat(o.csvFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        rules.partBytes = std::numeric_limits<std::uint64_t>::max();
        rules.partNs = std::numeric_limits<std::int64_t>::max();
    }
    storage::PartFile file{{folder, (extended ? name.substr(0, dot) : name) + ".",
                            extended ? name.substr(dot) : std::string(), name},
                           header};
    return std::make_unique<storage::BackgroundLog>(storage::systemFiles(), rules,
                                                    std::vector<storage::PartFile>{file},
                                                    storage::BackgroundLog::Mode::Thread);
}

// What the CSV file's thread found: a write that failed ends the command (its message, exit 4);
// the limit passed, a part left plain or the file removed are said, the first two once.
std::optional<int> csvEvents(storage::BackgroundLog &csv, const Options &o, bool &limitSaid,
                             bool &compressionSaid)
{
    const auto notice = [](const std::string &text) {
        std::fprintf(stderr, "vr2750k: %s\n", text.c_str());
    };
    for (const storage::PartEvent &e : csv.takeEvents()) {
        switch (e.kind) {
        case storage::PartEvent::CannotWrite:
            return fail(kOutputFailed, say("cli", "cannot write %1: %2")
                                           .arg(e.path)
                                           .arg(systemError(e.error)));
        case storage::PartEvent::LimitPassed:
            if (!std::exchange(limitSaid, true))
                notice(say("cli", "the parts of %1 passed the log limit of %2 bytes; from now on "
                                  "the oldest are removed, first %3")
                           .arg(o.csvFile)
                           .arg(storage::sizeText(csvLimit(o)))
                           .arg(e.path));
            break;
        case storage::PartEvent::CannotCompress:
            if (!std::exchange(compressionSaid, true))
                notice(say("cli", "cannot compress %1: %2; it stays as it is")
                           .arg(e.path)
                           .arg(systemError(e.error)));
            break;
        case storage::PartEvent::Removed:
            notice(say("cli", "%1 was removed; going on in %2")
                       .arg(e.before.front())
                       .arg(e.after.front()));
            break;
        }
    }
    return std::nullopt;
}

// Polls until --count or Ctrl-C. Every line goes out as it is made; output that cannot be written
// (standard output or the CSV file) ends the run at once.
int commandMonitor(const Options &o, Session &s)
{
    std::unique_ptr<storage::BackgroundLog> csv;
    bool limitSaid = false, compressionSaid = false;
    if (!o.csvFile.empty()) {
        std::string header = registers::valuesHeader();
        for (int r = 0; r < registers::kRegisterCount; ++r)
            header += "," + std::string(registers::registerName(r)) + "_word";
        csv = csvLog(o, header);
        if (!csv->open(cmdline::wallNs())) {  // FILE cannot be made: nothing is sent
            for (const storage::PartEvent &e : csv->takeEvents()) {
                if (e.kind == storage::PartEvent::CannotWrite)
                    return fail(kBadInput, say("cli", "cannot write %1: %2")
                                               .arg(o.csvFile)
                                               .arg(systemError(e.error)));
            }
        }
        if (const auto failed = csvEvents(*csv, o, limitSaid, compressionSaid))
            return *failed;
    }
    installInterruptHandlers();
    Tally t;
    const modbus::Frame request = modbus::pollRequest(s.address(), modbus::kReadHoldingRegisters, 0,
                                                      registers::kRegisterCount);
    // The measurements' units in the run's language, looked up once rather than at every poll.
    std::vector<std::string> units;
    for (int reg = 0; reg < registers::kFirstSetting; ++reg)
        units.push_back(unit(reg));
    const auto interval = std::chrono::milliseconds(o.intervalMs);
    auto next = Clock::now();
    while (!interrupted() && (!o.count || t.polls < *o.count)) {
        const std::string time = cmdline::localDateTime(cmdline::wallNs(), true);
        const Outcome r = s.bus().exchange(request, Asked::Read, 0);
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
            std::string values = time, words;
            for (int reg = 0; reg < registers::kRegisterCount; ++reg) {
                if (!csv && reg >= registers::kFirstSetting)
                    break;
                const std::uint16_t word = r.word(std::size_t(reg));
                const std::string value = registers::valueText(reg, word);
                values += "," + value;
                words += "," + std::to_string(word);
                if (reg < registers::kFirstSetting)
                    line += "  " + value + " " + units[std::size_t(reg)];
            }
            char ms[32];
            std::snprintf(ms, sizeof ms, "  (%.1f ms)", r.responseMs);
            line += ms;
            if (csv)
                csv->append(0, values + words, cmdline::wallNs());
            break;
        }
        case Reason::NoReply:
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
        if (csv) {
            if (const auto failed = csvEvents(*csv, o, limitSaid, compressionSaid))
                return *failed;
        }
        if (r.kind == Outcome::LineFailed) {
            printSummary(t);
            return Session::failed(s.address(), r);
        }
        next += interval;
        const auto now = Clock::now();
        if (next < now)
            next = now;  // a slow reply: the next poll goes at once, the schedule does not pile up
        if (!o.count || t.polls < *o.count)
            sleepUntil(next);
    }
    printSummary(t);
    if (csv) {
        csv->close();
        if (const auto failed = csvEvents(*csv, o, limitSaid, compressionSaid))
            return *failed;
    }
    return t.good > 0 ? kDone : kBoardFailed;
}

} // namespace

int runMonitor(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandMonitor(o, s); });
}

} // namespace cli
