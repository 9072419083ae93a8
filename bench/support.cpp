/*
 * Gives the benchmark drivers their common ground: option parsing, the results file, sample
 * statistics and process accounting. Options::parse() fills a map of texts that the other Options
 * methods look up, turning a text into a number when it is asked for. The stats and procstat
 * functions hold no state, so a measurement takes procstat readings before and after a stretch,
 * and Results::add() writes a figure out as soon as it is known.
 */
#include "bench/support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <utility>

#include "cmdline/arguments.h"

bool Options::parse(const QStringList &arguments)
{
    std::vector<std::string> words;
    for (const QString &a : arguments)
        words.push_back(a.toStdString());
    // Every long option takes a value; which ones a driver needs, it asks with require().
    cmdline::Parser parser(std::move(words), [](const std::string &name) {
        // Names that do not begin with "--" get nullopt, which tells the parser that they are not
        // known options.
        return name.rfind("--", 0) == 0 ? std::optional(cmdline::Takes::Value) : std::nullopt;
    }, cmdline::Rules{false});
    while (!parser.done()) {
        const cmdline::Token t = parser.next();
        // Stops at the first word that is no option; pairs taken before it stay in the map.
        if (t.kind != cmdline::Token::Option) {
            std::fprintf(stderr, "expected --name value, got \"%s\"\n", t.text.c_str());
            return false;
        }
        // Stored without the dashes, so "--polls 200" is looked up as "polls". A name given twice
        // keeps its last value.
        m_values[QString::fromStdString(t.name.substr(2))] = QString::fromStdString(t.value);
    }
    return true;
}

QString Options::text(const QString &name, const QString &fallback) const
{
    const auto it = m_values.find(name);
    // An option given with an empty text returns that empty text, not the fallback.
    return it == m_values.end() ? fallback : it->second;
}

std::optional<double> Options::number(const QString &name) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    bool ok = false;
    const double value = it->second.toDouble(&ok);
    // The whole text must be a number: "20x" gives nothing, just as an absent option does.
    if (!ok)
        return std::nullopt;
    return value;
}

double Options::number(const QString &name, double fallback) const
{
    // The fallback therefore stands in for an unreadable number as well as for a missing one.
    return number(name).value_or(fallback);
}

bool Options::require(const QStringList &names) const
{
    for (const QString &name : names) {
        // Checks presence alone, not whether the value reads as a number, and reports the first
        // missing name.
        if (!has(name)) {
            std::fprintf(stderr, "missing --%s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

bool Results::add(const QString &key, double value) const
{
    QFile file(m_path);
    // Append mode keeps the figures that earlier drivers wrote to the same file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(m_path));
        return false;
    }
    const QJsonObject line{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    std::printf("  %-44s %.6g\n", qPrintable(key), value);
    std::fflush(stdout);
    return true;
}

namespace stats {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: p = 25 of 8 values gives rank 2, the second smallest, at index
    // 1. The clamp covers p = 0, whose rank of 0 would otherwise underflow.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Sorted 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5; with three values it is the one at index 1.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double mean(const std::vector<double> &values)
{
    if (values.empty())
        return 0;
    // The 0.0 makes the running sum a double; an int 0 would drop the fraction at every addition.
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double maximum(const std::vector<double> &values)
{
    // max_element returns the end iterator for an empty range, which must not be dereferenced.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace stats

namespace procstat {

namespace {

rusage selfUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// The number after "FIELD:" in /proc/PID/status.
std::optional<long> statusNumber(pid_t pid, const char *field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Matching the name with its colon at the start of a line rules out fields that merely contain
    // or extend it.
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith(name))
            continue;
        bool ok = false;
        const long value = line.mid(name.size()).trimmed().split(' ').value(0).toLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::int64_t selfCpuNs()
{
    // User and system time come from one snapshot, so they belong to the same moment.
    const rusage usage = selfUsage();
    const auto ns = [](const timeval &t) {
        return std::int64_t(t.tv_sec) * 1000000000 + std::int64_t(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

std::int64_t selfHeapInUse()
{
    // Adds the bytes in use inside malloc's arenas to those in separately mapped blocks.
    const struct mallinfo2 heap = mallinfo2();
    return std::int64_t(heap.uordblks + heap.hblkhd);
}

long selfMinorFaults()
{
    return selfUsage().ru_minflt;
}

long selfSwitches()
{
    const rusage usage = selfUsage();
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

std::optional<long> minorFaults(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // After "PID (COMMAND) ": state, ppid, pgrp, session, tty, tpgid, flags, minflt.
    const QByteArray stat = file.readAll();
    // Cutting after the last ')' keeps a command such as "a b) c" from shifting the fields; the 2
    // skips the bracket and the space.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const long faults = fields.value(7).toLong(&ok);
    if (!ok)
        return std::nullopt;
    return faults;
}

std::optional<long> switches(pid_t pid)
{
    const std::optional<long> voluntary = statusNumber(pid, "voluntary_ctxt_switches");
    const std::optional<long> forced = statusNumber(pid, "nonvoluntary_ctxt_switches");
    // Half a total would look like a real count, so both numbers must be there.
    if (!voluntary || !forced)
        return std::nullopt;
    return *voluntary + *forced;
}

std::optional<std::int64_t> cpuNs(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No task directory entries means that the process is gone or cannot be seen.
    if (threads.isEmpty())
        return std::nullopt;
    std::int64_t total = 0;
    for (const QString &thread : threads) {
        QFile file(tasks + u'/' + thread + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;  // the thread has just ended
        bool ok = false;
        // The first number in schedstat is the time spent running, already in nanoseconds.
        const qlonglong ran = file.readAll().split(' ').value(0).toLongLong(&ok);
        if (ok)
            total += ran;
    }
    return total;
}

std::optional<long> rssKiB(pid_t pid, const char *field)
{
    // The kernel prints these fields in units of 1024 bytes, labelled kB, so no conversion is
    // needed.
    return statusNumber(pid, field);
}

std::optional<long> selfRssKiB(const char *field)
{
    return rssKiB(getpid(), field);
}

} // namespace procstat
