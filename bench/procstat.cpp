/*
 * Reads the monotonic clock and the kernel's accounts of a process. Figures about this process
 * come from getrusage and mallinfo2, while those about another one, and resident memory for both,
 * are parsed out of text files under /proc. Nothing is kept between calls: CPU time, faults and
 * switches are running totals, so a caller subtracts two readings to get the cost of a stretch.
 */
#include "bench/procstat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>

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
    // The colon and the match at the line's start keep similar names apart:
    // "voluntary_ctxt_switches" does not match the "nonvoluntary_ctxt_switches" line.
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith(name))
            continue;
        bool ok = false;
        // "VmRSS:   5120 kB" leaves "5120 kB" after trimming, and the part before the space gives
        // 5120.
        const long value = line.mid(name.size()).trimmed().split(' ').value(0).toLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::int64_t monoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t selfCpuNs()
{
    const rusage usage = selfUsage();
    const auto ns = [](const timeval &t) {
        return std::int64_t(t.tv_sec) * 1000000000 + std::int64_t(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

std::int64_t selfHeapInUse()
{
    // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both are
    // needed.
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
    // The command may itself hold spaces and brackets, so the split begins after the last ')'.
    // That makes state field 0 and minflt field 7.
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
    if (!voluntary || !forced)
        return std::nullopt;
    return *voluntary + *forced;
}

std::optional<std::int64_t> cpuNs(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    // A thread that has ended takes its time out of this sum, so a later reading can be lower than
    // an earlier one.
    std::int64_t total = 0;
    for (const QString &thread : threads) {
        QFile file(tasks + u'/' + thread + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;  // the thread has just ended
        bool ok = false;
        const qlonglong ran = file.readAll().split(' ').value(0).toLongLong(&ok);
        if (ok)
            total += ran;
    }
    return total;
}

std::optional<long> rssKiB(pid_t pid, const char *field)
{
    return statusNumber(pid, field);
}

std::optional<long> selfRssKiB(const char *field)
{
    return rssKiB(getpid(), field);
}

} // namespace procstat
