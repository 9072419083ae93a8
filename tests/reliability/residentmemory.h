#pragma once

// The resident memory of this process, as the kernel counts it.
namespace residentmemory {

// VmRSS from /proc/self/status in KiB; -1 when it cannot be read.
long kib();

// Whether it tells anything about the program's own use of memory: not under AddressSanitizer,
// whose quarantine holds on to freed memory for a long while.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kTellsUse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kTellsUse = false;
#else
inline constexpr bool kTellsUse = true;
#endif
#else
inline constexpr bool kTellsUse = true;
#endif

} // namespace residentmemory
