#pragma once

// What the benchmark drivers and the report share: the poll they measure, their options, the
// figures they write, order statistics, and what the kernel accounts to a process.

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "modbus/frame.h"
#include "modbus/framer.h"
#include "registers/registermap.h"

// The poll that every measurement makes, a read of all the board's registers: its request and its
// reply, in bytes on the line.
inline constexpr int kPollRegisters = registers::kRegisterCount;
inline constexpr int kRequestBytes = int(std::tuple_size_v<modbus::Frame>);
inline constexpr int kPollReplyBytes = int(modbus::expectedReplyLength(
    modbus::Asked::Read, modbus::Frame{1, modbus::kReadHoldingRegisters, 0, 0, 0, kPollRegisters}));

// The "--name value" options of a benchmark driver.
class Options final
{
public:
    // Takes every "--name value" pair ("--name=value" too); false, with a message on stderr, for
    // anything else.
    [[nodiscard]] bool parse(const QStringList &arguments);

    bool has(const QString &name) const { return m_values.count(name) > 0; }
    QString text(const QString &name, const QString &fallback = {}) const;
    std::optional<double> number(const QString &name) const;
    double number(const QString &name, double fallback) const;

    // Names that must be given; false, with a message on stderr, when one is missing.
    [[nodiscard]] bool require(const QStringList &names) const;

private:
    std::map<QString, QString> m_values;
};

// The figures of a run, appended one JSON line each ({"key": ..., "value": ...}) to a file
// that several drivers share; the report reads them back.
class Results final
{
public:
    explicit Results(QString path) : m_path(std::move(path)) {}

    // Appends one figure; false when the file cannot be written.
    [[nodiscard]] bool add(const QString &key, double value) const;

private:
    QString m_path;
};

// Order statistics of a sample.
namespace stats {

// The nearest-rank percentile p (0 to 100) of `values`; 0 for an empty sample.
double percentile(std::vector<double> values, double p);

// The middle value; the mean of the two middle values of an even sample.
double median(std::vector<double> values);
double mean(const std::vector<double> &values);
double maximum(const std::vector<double> &values);

} // namespace stats

// What the kernel accounts to a process: CPU time and resident memory.
namespace procstat {

// User + system CPU of this process, all its threads, ended ones included (getrusage).
std::int64_t selfCpuNs();

// Bytes of this process's heap that are allocated and not freed (mallinfo2), so that a heap that
// holds more from one whose free space is only scattered can be told apart.
std::int64_t selfHeapInUse();

// Minor page faults and context switches (voluntary and not) of this process, all its threads.
long selfMinorFaults();
long selfSwitches();

// The same of another process (/proc/PID/stat and /proc/PID/status: its main thread's switches).
std::optional<long> minorFaults(pid_t pid);
std::optional<long> switches(pid_t pid);

// CPU time of another process: the sum over its live threads of the time the scheduler ran them
// (/proc/PID/task/*/schedstat), in nanoseconds.
std::optional<std::int64_t> cpuNs(pid_t pid);

// Resident memory in KiB: all of it (VmRSS), or one part, "RssAnon" (the heap and other private
// memory) or "RssFile" (pages of mapped files: libraries, fonts).
std::optional<long> rssKiB(pid_t pid, const char *field = "VmRSS");
std::optional<long> selfRssKiB(const char *field = "VmRSS");

} // namespace procstat
