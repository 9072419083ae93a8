#pragma once

namespace serial {

// The most bytes a terminal can be asked to hold back.
inline constexpr int kMostHeldBack = 255;

// Asks the terminal behind `handle` to make its bytes readable only once `bytes` (1 to
// kMostHeldBack) have come, so that whoever waits on it wakes once for a reply and not for each
// of its bytes; a read takes what has come all the same. False where the system has no such
// setting or refused it: then every byte is readable as it comes, as before.
bool setReceiveThreshold(long long handle, int bytes);

} // namespace serial
