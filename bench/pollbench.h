#pragma once

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Options;
class PollSubject;
class Results;
class SimLog;

// The measurements of the tool's polls against the board simulator: the overhead of single polls
// above the line's own time, the accuracy of the cyclic interval, and CPU and memory while cyclic
// polling runs. Each writes its figures under `prefix` ("path.38400", "window.9600").
class PollBench final
{
public:
    PollBench(PollSubject &subject, SimLog &log, const Results &results, QString prefix);

    // The measurement that the driver's options name: --measure overhead (--warmups, --polls),
    // intervals (--interval, --ticks) or load (--interval, --first, --last, --xserver PID).
    // The load run takes resident memory after start-up first.
    [[nodiscard]] bool measure(const Options &options);

    // Resident memory now, as "after start-up".
    [[nodiscard]] bool startUpMemory();

    // `polls` single polls one after the other, after `warmups` that are not counted: from the
    // start of the poll (which writes the request) to the last value box set.
    [[nodiscard]] bool overhead(int warmups, int polls);

    // Cyclic polling at `intervalMs` for `ticks` request spacings, as the simulator saw them.
    [[nodiscard]] bool intervals(int intervalMs, int ticks);

    // Cyclic polling at `intervalMs` up to the `last`-th reply: CPU per poll and resident memory
    // between the `first`-th reply and the last. With an X server's pid, its CPU too.
    [[nodiscard]] bool load(int intervalMs, int first, int last, std::optional<pid_t> xServer);

private:
    // Runs the event loop until the subject shows a reply or `timeoutMs` pass; the time it was
    // shown, nothing on timeout.
    std::optional<std::int64_t> waitForReply(int timeoutMs);
    void pause(int ms);
    [[nodiscard]] bool add(const QString &key, double value) const;

    PollSubject &m_subject;
    SimLog &m_log;
    const Results &m_results;
    QString m_prefix;
};

// A driver's main, once its application object exists: reads the options, points COM1 at the
// simulator's link, makes and starts the subject, lets it settle for `settleMs`, and runs the one
// measurement the options name. Returns the process's exit code; `name` prefixes its complaints.
int runPollDriver(const char *name, const std::function<std::unique_ptr<PollSubject>()> &makeSubject,
                  int settleMs);
