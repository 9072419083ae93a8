#pragma once

#include "serial/portnames.h"

#include <QMap>
#include <QString>

// The ports of this process, now: what a port's name stands for from this process's environment,
// its --port COMn=DEVICE options, the settings file (read at each look) and the ports present.
// The window and the command line ask here alone.
namespace serial {

// The devices given on the tool's command line (--port COMn=DEVICE); set once at start.
void setCommandLinePorts(const QMap<int, QString> &ports);

// The ports whose adapters echo, given on the tool's command line (--echo COMn); set once at
// start.
void setCommandLineEchoes(const QList<int> &ports);

// Whether the adapter of `port` (as resolvePort gives it) is declared to echo: by --echo COMn or
// by an echo=COMn or echo=DEVICE line of the settings file (read now), DEVICE naming the port's
// device or a link to it.
bool echoDeclared(const ResolvedPort &port);

// What a text stands for now: a port's name ("COM3", see portNumber) its device and where that
// comes from; any other text is a device's path, kept as it is. The ports present are listed only
// when neither the environment, the command line nor the settings file names the port. On Windows
// COMn is the system's port COMn itself.
ResolvedPort resolvePort(const QString &text);

// The table of the ports now, from one look at the inputs, the ports present included; an entry's
// device reached through a link is recognised as the present port the link leads to.
PortTable portTable();

} // namespace serial
