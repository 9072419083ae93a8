#pragma once

#include <chrono>

namespace modbus {

// How long things take on an RTU line of 8 data bits, no parity and 1 stop bit: ten bit times a
// character.
struct LineTiming
{
    using Duration = std::chrono::microseconds;

    // What the master allows beyond the bytes themselves, for the time a request's reply is due.
    static constexpr Duration kTurnaround = std::chrono::milliseconds(30);  // the board thinking
    static constexpr Duration kAdapterLatency = std::chrono::milliseconds(16);  // a USB adapter's
                                                                                // default timer
    static constexpr Duration kMargin = std::chrono::milliseconds(20);

    int baud = 9600;
    // A USB adapter holds received bytes this long before passing them on; lower it where the
    // adapter is known to be quicker.
    Duration adapterLatency = kAdapterLatency;
    // The adapter hears its own requests: each comes back on the line before the reply.
    bool echoes = false;

    // One character on the line.
    constexpr Duration character() const { return Duration(10'000'000 / (baud > 0 ? baud : 1)); }
    constexpr Duration bytes(int n) const { return character() * n; }

    // The silence that ends a frame: no request goes out sooner than this after the last byte
    // heard.
    constexpr Duration frameGap() const { return character() * 7 / 2; }

    // From the moment a request of `requestBytes` is written until its reply of `replyBytes` is
    // due at the latest: the request on the line, the echo with an echoing adapter, the board's
    // turnaround, the reply on the line, the adapter's latency and a margin.
    constexpr Duration replyDue(int requestBytes, int replyBytes) const
    {
        return bytes(requestBytes) + (echoes ? bytes(requestBytes) : Duration(0)) + kTurnaround
            + bytes(replyBytes) + adapterLatency + kMargin;
    }
};

} // namespace modbus
