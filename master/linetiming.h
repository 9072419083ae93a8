#pragma once

#include <chrono>

namespace master {

// How long things take on an RTU line of 8 data bits, no parity and 1 stop bit (ten bit times a
// character), and how long the master gives them: the one timing model of the window and the
// command line.
struct LineTiming
{
    using Duration = std::chrono::microseconds;

    // What the master allows beyond the bytes themselves, for the time a request's reply is due.
    static constexpr Duration kTurnaround = std::chrono::milliseconds(30);  // the board thinking
    static constexpr Duration kAdapterLatency = std::chrono::milliseconds(16);  // a USB adapter's
                                                                                // default timer
    static constexpr Duration kMargin = std::chrono::milliseconds(20);
    // The least quiet that the guard asks for: a terminal's own scheduling takes a few ms.
    static constexpr Duration kLeastGuard = std::chrono::milliseconds(5);

    int baud = 9600;
    // A USB adapter holds received bytes this long before passing them on; lower it where the
    // adapter is known to be quicker.
    Duration adapterLatency = kAdapterLatency;
    // The caller's own time for a reply, from the request's write (the command line's --timeout);
    // zero: the time reckoned from the bytes, as replyDue says.
    Duration replyTimeout{0};

    // One character on the line.
    constexpr Duration character() const { return Duration(10'000'000 / (baud > 0 ? baud : 1)); }
    constexpr Duration bytes(int n) const { return character() * n; }

    // The silence that ends a frame: no request goes out sooner than this after the last byte
    // heard.
    constexpr Duration frameGap() const { return character() * 7 / 2; }

    // The quiet that a wait past a reply's time asks for before the line counts as free: a reply
    // that has begun by then is waited for to its end. Its time already allows a USB adapter's
    // latency and a margin past the reply's expected end, so the guard is the frame gap, at least
    // kLeastGuard: a longer one would hold up every request nobody answers.
    constexpr Duration guard() const { return frameGap() > kLeastGuard ? frameGap() : kLeastGuard; }

    // From the moment a request of `requestBytes` is written until its reply of `replyBytes` is
    // due at the latest: the request on the line, `echoBytes` of an echoing adapter's copy, the
    // board's turnaround, the reply on the line, the adapter's latency and a margin; or the
    // caller's own time.
    constexpr Duration replyDue(int requestBytes, int replyBytes, int echoBytes = 0) const
    {
        if (replyTimeout > Duration(0))
            return replyTimeout;
        return bytes(requestBytes + echoBytes) + kTurnaround + bytes(replyBytes) + adapterLatency
            + kMargin;
    }
};

} // namespace master
