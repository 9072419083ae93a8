#include "cli/commands.h"

#include <unistd.h>

#include <cstdio>

#include "cli/output.h"
#include "cli/scanplan.h"
#include "cli/session.h"
#include "cli/texts.h"
#include "registers/addresscheck.h"

namespace cli {

namespace {

// ----- address -----------------------------------------------------------------------------

// An exchange that was not believed, for a message, with what its bytes may mean where they were
// garbled: "incomplete reply (3 attempts); several boards may be answering".
std::string describeSeen(const Outcome &o)
{
    if (!garbled(o))
        return describe(o);
    return say("cli", "%1; several boards may be answering").arg(describe(o));
}

// The address read asks whichever board is on the line (every board answers address 250); with
// --address given it asks that board alone, by the same read of register 0 at its own address, so
// that the other boards of a bus keep silent, and prints the address it answered from.
int commandAddress(const Options &options, Session &s)
{
    if (options.addressGiven && s.address() != modbus::kAddressReadStation) {
        const Outcome o = s.exchange(
            modbus::pollRequest(s.address(), modbus::kReadHoldingRegisters, 0, 1), Asked::Read);
        if (!o.believed())
            return Session::failed(s.address(), o, say("cli", "address read"));
        std::printf("%u\n", unsigned(o.reply[0]));
        return kDone;
    }
    const Outcome o = s.exchange(modbus::addressReadRequest(), Asked::AddressRead);
    if (!o.believed())
        return fail(kBoardFailed,
                    garbled(o) ? say("cli", "address read: %1 (scan finds each)").arg(describeSeen(o))
                               : say("cli", "address read: %1").arg(describe(o)));
    std::printf("%u\n", unsigned(o.reply[0]));
    return kDone;
}

// Whether a board answers at an address: asked for the probe voltage, with the retries.
struct Presence {
    enum Kind { Answers, Silent, Unclear } kind = Unclear;
    Outcome outcome;
};

Presence presenceAt(Session &s, std::uint8_t address)
{
    Presence p;
    p.outcome = s.exchange(registers::probeVoltageRequest(address), Asked::VoltageRead);
    if (p.outcome.answered())  // a refusal is an answer too
        p.kind = Presence::Answers;
    else if (p.outcome.is(Reason::NoReply))
        p.kind = Presence::Silent;
    else
        p.kind = Presence::Unclear;
    return p;
}

// What was seen at an address, for a message: "address 5 answers", "address 5: no reply (3
// attempts)".
std::string seenAt(std::uint8_t address, const Presence &p)
{
    if (p.kind == Presence::Answers)
        return say("cli", "address %1 answers").arg(address);
    return say("cli", "address %1: %2").arg(address).arg(describeSeen(p.outcome));
}

// Changes the address only after the board was found at the old one and none at the new one; the
// change is confirmed by the board's answer to it or, that answer lost, by the old address falling
// silent while the new one answers.
int commandChangeAddress(Session &s, const registers::AddressChange &change)
{
    const std::uint8_t from = change.oldAddress, to = change.newAddress;
    const Presence old = presenceAt(s, from);
    if (old.outcome.kind == Outcome::LineFailed || old.outcome.kind == Outcome::Interrupted)
        return Session::failed(from, old.outcome);
    if (old.kind == Presence::Silent)
        return fail(kBoardFailed, say("cli", "no board at %1: %2; nothing changed")
                                      .arg(from)
                                      .arg(describe(old.outcome)));
    if (old.kind == Presence::Unclear)
        return fail(kBoardFailed, say("cli", "%1; nothing changed").arg(seenAt(from, old)));
    if (from != to) {
        const Presence taken = presenceAt(s, to);
        if (taken.outcome.kind == Outcome::LineFailed || taken.outcome.kind == Outcome::Interrupted)
            return Session::failed(to, taken.outcome);
        if (taken.kind == Presence::Answers)
            return fail(kBoardFailed, say("cli", "address %1 is taken; nothing changed").arg(to));
        if (taken.kind == Presence::Unclear)
            return fail(kBoardFailed, say("cli", "%1; nothing changed").arg(seenAt(to, taken)));
    }

    const modbus::Frame request = modbus::addressChangeRequest(from, to);
    const Outcome written = s.exchange(request, Asked::AddressChange);
    const std::string done = std::to_string(from) + " -> " + std::to_string(to) + " (confirmed)\n";
    if (written.believed()) {
        std::fputs(done.c_str(), stdout);
        return kDone;
    }
    if (written.is(Reason::Exception) || written.kind == Outcome::LineFailed
        || written.kind == Outcome::Interrupted)
        return Session::failed(from, written, say("cli", "address change"));
    // Its answer was lost: where the board answers now decides.
    const Presence before = presenceAt(s, from);
    const Presence after = from == to ? before : presenceAt(s, to);
    if ((from == to || before.kind == Presence::Silent) && after.kind == Presence::Answers) {
        std::fputs(done.c_str(), stdout);
        return kDone;
    }
    if (from == to)
        return fail(kBoardFailed,
                    say("cli", "address change %1 -> %2 not confirmed: the change: %3; then %4")
                        .arg(from)
                        .arg(to)
                        .arg(describeSeen(written))
                        .arg(seenAt(from, before)));
    return fail(kBoardFailed,
                say("cli", "address change %1 -> %2 not confirmed: the change: %3; then %4, %5")
                    .arg(from)
                    .arg(to)
                    .arg(describeSeen(written))
                    .arg(seenAt(from, before))
                    .arg(seenAt(to, after)));
}

// ----- scan --------------------------------------------------------------------------------

// At each speed one address read finds whether anything answers there, and one board gives its
// address at once; only where replies collide are the addresses swept one by one.
int commandScan(const Options &o, Session &s)
{
    const bool progress = isatty(STDERR_FILENO);
    // Without --timeout, a silent address takes the master's time for a reply at that speed.
    const ScanPlan plan{o.scanBauds, o.from, o.to, o.timeoutGiven ? o.timeoutMs : 0,
                        o.retriesGiven ? o.retries : 0};
    s.bus().setTimeout(plan.timeoutMs);
    std::fprintf(stderr, "vr2750k: %s\n", planText(plan).c_str());
    int found = 0;
    const auto show = [&](int baud, const std::string &doing, double leftMs) {
        if (progress)
            std::fprintf(stderr, "\r\033[K%s",
                         say("cli", "scanning %1 baud: %2, %3 found, at most %4 left")
                             .arg(baud)
                             .arg(doing)
                             .arg(found)
                             .arg(durationText(leftMs))
                             .str()
                             .c_str());
    };
    // Each board as it is found; false when the output cannot be written, which ends the scan.
    const auto report = [&](const std::string &line) {
        if (progress)
            std::fputs("\r\033[K", stderr);
        std::fputs(line.c_str(), stdout);
        return flushOutput();
    };
    for (std::size_t i = 0; i < plan.bauds.size() && !interrupted(); ++i) {
        const int baud = plan.bauds[i];
        if (!s.bus().line().setBaud(baud))
            return fail(kPortFailed,
                        say("cli", "cannot set %1 baud on %2").arg(baud).arg(s.device()));
        s.bus().lineSpeedChanged();
        show(baud, say("cli", "address read"), plan.addressReadsMs(i));
        const Outcome read = s.bus().exchange(modbus::addressReadRequest(), Asked::AddressRead,
                                              plan.retries);
        if (read.kind == Outcome::LineFailed)
            return Session::failed(modbus::kAddressReadStation, read, say("cli", "address read"));
        if (read.kind == Outcome::Interrupted || read.is(Reason::NoReply))
            continue;
        if (read.believed()) {
            ++found;
            if (!report("address " + std::to_string(read.reply[0]) + " baud " + std::to_string(baud)
                        + "\n"))
                return kOutputFailed;
            continue;
        }
        // Something is there, but not one board that could be told apart: sweep this speed.
        if (progress)
            std::fputs("\r\033[K", stderr);
        const std::string seen =
            garbled(read) ? say("cli", "the address read's replies collide (%1), several boards "
                                       "may be answering")
                                .arg(describe(read))
                          : say("cli", "the address read: %1").arg(describe(read));
        std::fprintf(stderr, "vr2750k: %s\n",
                     say("cli", "%1 baud: %2; trying addresses %3 to %4, at most %5")
                         .arg(baud)
                         .arg(seen)
                         .arg(plan.from)
                         .arg(plan.to)
                         .arg(durationText(plan.sweepMs(baud)))
                         .str()
                         .c_str());
        for (int a = plan.from; a <= plan.to && !interrupted(); ++a) {
            show(baud, say("cli", "address %1 (%2 to %3)").arg(a).arg(plan.from).arg(plan.to),
                 plan.sweepMs(baud, a) + plan.addressReadsMs(i + 1));
            const std::uint8_t address = std::uint8_t(a);
            const Outcome r = s.bus().exchange(registers::probeVoltageRequest(address),
                                               Asked::VoltageRead, plan.retries);
            if (r.kind == Outcome::LineFailed)
                return Session::failed(address, r);
            if (!r.answered() && !garbled(r))
                continue;
            ++found;
            if (garbled(r)) {
                if (progress)
                    std::fputs("\r\033[K", stderr);
                std::fprintf(stderr, "vr2750k: %s\n",
                             say("cli", "address %1 at %2 baud: %3; several boards may be "
                                        "answering at this address")
                                 .arg(a)
                                 .arg(baud)
                                 .arg(describe(r))
                                 .str()
                                 .c_str());
            }
            if (!report("address " + std::to_string(a) + " baud " + std::to_string(baud) + "\n"))
                return kOutputFailed;
        }
    }
    if (progress)
        std::fputs("\r\033[K", stderr);
    if (interrupted())
        return fail(kBoardFailed, say("cli", "interrupted, %1 found before").arg(found));
    if (found == 0)
        return fail(kBoardFailed, say("cli", "no board answered"));
    return kDone;
}

} // namespace

int runAddress(const Options &o)
{
    if (!o.newAddress)
        return onBoard(o, [&o](Session &s) { return commandAddress(o, s); });
    const auto checked = registers::checkAddressChange(std::to_string(o.address), *o.newAddress);
    if (const auto *refusal = std::get_if<registers::AddressRefusal>(&checked))
        return fail(kBadInput, messageFor(*refusal));
    const auto change = std::get<registers::AddressChange>(checked);
    return onBoard(o, [&change](Session &s) { return commandChangeAddress(s, change); });
}

int runScan(const Options &o)
{
    return onBoard(o, [&o](Session &s) { return commandScan(o, s); });
}

} // namespace cli
