#include "cli/commands.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "cli/output.h"
#include "cli/responsetimes.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "registers/registernames.h"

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

// A line of monitor's CSV file, handed on at once; false with errno set when it was not written.
bool writeCsvLine(std::FILE *csv, const std::string &line)
{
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
    struct Closer {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> csv;
    const auto csvFailed = [&o] {
        return fail(kOutputFailed,
                    say("cli", "cannot write %1: %2").arg(o.csvFile).arg(systemError(errno)));
    };
    if (!o.csvFile.empty()) {
        csv.reset(std::fopen(o.csvFile.c_str(), "w"));
        if (!csv)
            return fail(kBadInput,
                        say("cli", "cannot write %1: %2").arg(o.csvFile).arg(systemError(errno)));
        std::string header = registers::valuesHeader();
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
    if (csv && std::fclose(csv.release()) != 0)
        return csvFailed();
    return t.good > 0 ? kDone : kBoardFailed;
}

} // namespace

int runMonitor(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandMonitor(o, s); });
}

} // namespace cli
