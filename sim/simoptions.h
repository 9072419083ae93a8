#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/faults.h"

namespace sim {

// The simulator's command line, read into settings.
struct SimOptions {
    std::string link;               // --link PATH: a symbolic link to the pseudo-terminal
    std::string logFile;            // --log FILE; standard output when empty
    std::string registersFile;      // --registers FILE: initial register words
    std::vector<int> addresses{1};  // --address N[,N...]: one board on the line for each
    int baud = 0;                   // --baud N: pace replies at N baud; 0 for no pacing
    std::optional<double> turnaroundMs;  // --turnaround MS
    std::uint64_t seed = 1;         // --seed N
    bool fixed = false;             // --fixed: measurements stay as they start
    bool cold = false;              // --cold: temperatures below zero
    std::vector<FaultKind> faults;  // --fault KIND[,KIND...]
    int every = 1;                  // --every N: the fault hits every N-th reply
    std::optional<double> rate;     // --rate P: instead, each reply with probability P
    double splitPauseMs = 20;       // --split-pause MS
    double floodSeconds = 0;        // --flood SECONDS
    double chunkMs = 0;             // --chunk MS: replies handed on every MS ms; 0 byte by byte
    bool echo = false;              // --echo: the master's adapter echoes, each request comes
                                    // back on the line before the reply
    bool ignoreWrites = false;      // --ignore-writes: writes are neither carried out nor answered
    bool standardAnswers = false;   // --standard-answers: an address change answered by the
                                    // request's own bytes from the old address
    std::vector<int> readOnly;      // --read-only N[,N...]: these boards refuse every write
    bool help = false;              // --help

    // The baud rate the line times are reckoned at: --baud, or 9600 without it.
    int lineBaud() const { return baud > 0 ? baud : 9600; }
    // One character (10 bits, 8N1) at the line's baud rate.
    std::int64_t charNs() const { return 10'000'000'000LL / lineBaud(); }
    // The quiet time that ends a frame: 3.5 character times.
    std::int64_t gapNs() const { return charNs() * 7 / 2; }
    // The delay before a reply: --turnaround, else 3 ms with pacing and none without.
    std::int64_t turnaroundNs() const;
    // The period a USB adapter's latency timer hands received bytes on at; 0 for none.
    std::int64_t chunkNs() const;
};

// Reads the arguments (without the program name). Nothing, and the reason in `error`, when an
// option is unknown, lacks its value or its value is out of range.
std::optional<SimOptions> parseOptions(const std::vector<std::string> &args, std::string &error);

// The text of --help.
std::string usageText();

} // namespace sim
