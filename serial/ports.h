#pragma once

#include "serial/portnames.h"
#include "serial/presentports.h"

#include <QList>
#include <QMap>
#include <QString>

namespace serial {

struct SettingsFile;

// What names the ports and their adapters in one run, read once as it starts and handed down:
// the environment's VR2750K_COMn, the program's --port COMn=DEVICE and --echo COMn, the settings
// file's lines and where the file lives, and the folder the program was started in (a relative
// device is taken from there). A settings file edited while a program runs counts from its next
// start.
struct PortSettings
{
    PortInputs named;          // all but the ports present, which are looked at when needed
    EchoingAdapters echoing;   // the settings file's echo lines and the --echo ports
};

// The settings of a run that starts now: the environment and the working directory as they are,
// the settings file as `file` holds it (readSettingsFile), and the program's options.
PortSettings portSettings(const SettingsFile &file, const QMap<int, QString> &commandLinePorts = {},
                          const QList<int> &commandLineEchoes = {});

// Whether the adapter of `port` (as Ports::resolve gives it) is declared to echo by `settings`:
// by --echo COMn or by an echo=COMn or echo=DEVICE line of the settings file, DEVICE naming the
// port's device or a link to it.
bool echoDeclared(const PortSettings &settings, const ResolvedPort &port);

// The ports of one run: what a port's name stands for by the run's settings and, where nothing
// names it, by the system's ports now. The window and the command line ask here alone; one for
// each run, asked on one thread.
class Ports
{
public:
    // `enumerator` lists the ports present and `stamp` tells when to list them again (tests hand
    // in their own); none for the system's.
    explicit Ports(PortSettings settings = {}, PortEnumerator enumerator = {},
                   NodesStamp stamp = {});

    // What a text stands for: a port's name ("COM3", see portNumber) its device and where that
    // comes from; any other text is a device's path, kept as it is. The ports present are listed
    // only when neither the environment, the command line nor the settings file names the port.
    ResolvedPort resolve(const QString &text);

    bool echoDeclared(const ResolvedPort &port) const
    {
        return serial::echoDeclared(m_settings, port);
    }

    // The table of the ports now, from one look at the ports present; an entry's device reached
    // through a link is recognised as the present port the link leads to.
    PortTable table();

    // The ports present now.
    QList<PresentPort> present() { return m_present.list(); }

    const PortSettings &settings() const { return m_settings; }
    // Where the settings file is, for the messages that point to it.
    const QString &settingsFilePath() const { return m_settings.named.settingsFilePath; }

private:
    // One file a platform (ports_posix.cpp, ports_windows.cpp): port n where nothing names it,
    // and the table.
    ResolvedPort systemPort(int n);
    PortTable systemTable();

    PortSettings m_settings;
    PresentPorts m_present;
};

// The device a link leads to; empty when the path is no link or leads nowhere.
QString linkTarget(const QString &path);

} // namespace serial
