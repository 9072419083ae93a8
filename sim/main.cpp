// vr2750k-sim: the display board on a pseudo-terminal, for trying the tool without a board.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cmdline/timestamp.h"
#include "sim/board.h"
#include "sim/eventlog.h"
#include "sim/faults.h"
#include "sim/measurements.h"
#include "sim/registerfile.h"
#include "sim/responder.h"
#include "sim/simoptions.h"
#include "sim/simulator.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int)
{
    stopRequested = 1;
}

constexpr std::uint64_t kFaultSeedMix = 0xD1B54A32D192ED03ULL;

int fail(const std::string &message)
{
    std::fprintf(stderr, "vr2750k-sim: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string error;
    const std::optional<sim::SimOptions> options =
        sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
        return fail(error + " (see --help)");
    if (options->help) {
        std::fputs(sim::usageText().c_str(), stdout);
        return 0;
    }

    sim::RegisterWords words = sim::Measurements::typicalWords(options->cold);
    if (!options->registersFile.empty()
        && !sim::readRegisterFile(options->registersFile, words, error))
        return fail(error);

    std::FILE *logFile = stdout;
    if (!options->logFile.empty()) {
        logFile = std::fopen(options->logFile.c_str(), "w");
        if (!logFile)
            return fail(options->logFile + ": cannot be written");
    }

    // The stopping signals are held back except while the line is being waited on.
    sigset_t stopping;
    sigset_t waitMask;
    sigemptyset(&stopping);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopping, s);
    sigprocmask(SIG_BLOCK, &stopping, &waitMask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&waitMask, s);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Each board drifts on its own; the first one as a lone board with the same seed does.
    std::vector<sim::Board> boards;
    for (std::size_t i = 0; i < options->addresses.size(); ++i) {
        std::optional<sim::Measurements> live;
        if (!options->fixed)
            live.emplace(options->seed + i, options->cold);
        const int address = options->addresses[i];
        const bool readOnly = std::find(options->readOnly.begin(), options->readOnly.end(),
                                        address) != options->readOnly.end();
        boards.emplace_back(static_cast<std::uint8_t>(address), words, live, readOnly);
        if (options->standardAnswers)
            boards.back().answerAddressChangeInStandardForm();
    }
    sim::FaultPlan faults(options->faults, options->every, options->rate,
                          options->seed ^ kFaultSeedMix);
    sim::EventLog log(logFile, cmdline::monoNs(), cmdline::wallNs());
    sim::Simulator simulator(*options, sim::Responder(std::move(boards), faults), log);
    if (!simulator.open(error))
        return fail(error);

    std::printf("%s\n", simulator.path().c_str());
    std::fflush(stdout);
    simulator.run(stopRequested, waitMask);
    simulator.close();
    if (logFile != stdout)
        std::fclose(logFile);
    return 0;
}
