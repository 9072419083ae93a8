#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sim/eventlog.h"
#include "sim/frameassembler.h"
#include "sim/linepacer.h"
#include "sim/ptylink.h"
#include "sim/responder.h"
#include "sim/simoptions.h"

namespace sim {

// The boards on their line: reads what the tool writes to the pseudo-terminal, cuts it into
// frames, answers through the protocol core, writes the replies at the line's pace, floods the line
// on demand, and logs every request and reply. The line is half duplex: a frame that arrives while
// a reply is still going out is not heard, so at most one reply is on its way at any time. With a
// line speed set, a frame is answered only while the terminal is set to that speed.
class Simulator final
{
public:
    Simulator(const SimOptions &options, Responder responder, EventLog &log);

    // Opens the pseudo-terminal and makes the link when one was asked for.
    [[nodiscard]] bool open(std::string &error);
    const std::string &path() const { return link_.path(); }

    // Serves the line until `stop` is set (by a signal handler). `waitMask` is the signal mask
    // while waiting, which must let the stopping signals through.
    void run(const volatile std::sig_atomic_t &stop, const sigset_t &waitMask);

    // Logs the stop, removes the link and closes the line.
    void close();

private:
    // The reply on its way out: which request it answers and where its bytes lie in the stream.
    struct Sending {
        long request = 0;
        std::vector<std::uint8_t> bytes;
        std::vector<long long> pieces;
        FaultKind fault = FaultKind::None;
        std::uint64_t first = 0;  // index of its first byte among all reply bytes
        std::uint64_t end = 0;    // one past its last byte
        std::int64_t firstWritten = -1;
    };

    void readLine(std::int64_t now);
    void takeFrame(const ReceivedFrame &frame, std::int64_t now);
    void service(std::int64_t now);
    void flood(std::int64_t now);
    void writeDue(std::int64_t now);
    std::optional<std::int64_t> nextDeadline() const;
    bool flooding() const { return floodEnd_ > 0; }

    SimOptions options_;
    Responder responder_;
    EventLog &log_;
    PtyLink link_;
    FrameAssembler assembler_;
    LinePacer pacer_;

    std::deque<TimedByte> queue_;    // reply bytes not yet due
    std::vector<std::uint8_t> out_;  // reply bytes due but not yet taken by the terminal
    std::deque<Sending> sending_;    // the reply going out; empty while the line is free
    std::uint64_t scheduled_ = 0;    // reply bytes scheduled so far
    std::uint64_t written_ = 0;      // reply bytes written so far

    bool floodStarted_ = false;
    std::int64_t floodEnd_ = 0;      // 0 while no flood runs
    std::int64_t floodNext_ = 0;
    long long floodSent_ = 0;
    long long floodDropped_ = 0;
    std::mt19937_64 floodRng_;
};

} // namespace sim
