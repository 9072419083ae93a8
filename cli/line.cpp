/*
 * Words a failed opening as one line for the user, choosing the text by the reason and adding the
 * holder, the advice or the lock file's name where the failure carries it.
 */
#include "cli/line.h"

#include "cli/texts.h"

namespace cli {

std::string describe(const OpenFailure &failure, const std::string &device)
{
    using R = OpenFailure::Reason;
    switch (failure.reason) {
    case R::Missing:
        return say("cli", "cannot open %1: no such port (is the adapter plugged in?)").arg(device);
    case R::Busy:
        if (const std::optional<serial::PortHolder> &holder = failure.holder) {
            // The holder's pid can be known without its command; the text then gives the pid
            // alone.
            if (holder->command.empty())
                return say("cli", "cannot open %1: the port is in use by another program (pid %2)")
                    .arg(device)
                    .arg(holder->pid);
            return say("cli", "cannot open %1: the port is in use by another program (pid %2, %3)")
                .arg(device)
                .arg(holder->pid)
                .arg(holder->command);
        }
        return say("cli", "cannot open %1: the port is in use by another program, possibly one run "
                          "as root (ModemManager, brltty)")
            .arg(device);
    case R::NoRights:
        // The advice is optional, so it has to be checked before it is dereferenced below.
        if (!failure.rights)
            return say("cli", "cannot open %1: no rights to the port").arg(device);
        // The advice is the window's own text (its source is Chinese), in the language chosen.
        return say("cli", "cannot open %1: no rights to the port; %2")
            .arg(device)
            .arg(serial::rightsAdviceText(
                *failure.rights,
                say("DeviceOpening", serial::rightsAdviceSource(failure.rights->kind))));
    // The lock's name comes from the path the device was opened by, which can differ from the
    // `device` text when that is a link.
    case R::LockNameTooLong:
        return say("cli", "cannot open %1: the name of its lock file (%2) is too long; name the "
                          "device by a shorter path or link")
            .arg(device)
            .arg(serial::lockFileName(failure.path));
    case R::NotSerial:
        return say("cli", "cannot open %1: not a serial port").arg(device);
    case R::InUse:
        return say("cli", "cannot open %1: the port is in use by another program").arg(device);
    // Leaves the switch for the general text below, the only one built from the system's error
    // number.
    case R::Other:
        break;
    }
    return say("cli", "cannot open %1: %2").arg(device).arg(systemError(failure.error));
}

} // namespace cli
