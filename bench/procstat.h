#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

// What the kernel accounts to a process: CPU time and resident memory.
namespace procstat {

// Nanoseconds on the monotonic clock, the simulator's clock too.
std::int64_t monoNs();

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
