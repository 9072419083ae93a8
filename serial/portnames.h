#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The names of the ports and what each stands for, worked out from the inputs handed in. Nothing
// here looks at the process or the machine: serial/ports.h gathers this process's inputs, and
// serial/presentports.h lists the ports present.
namespace serial {

inline constexpr int kPortCount = 25;  // the port list: COM1 to COM25

// The entry of port n (1 means COM1) in the port list: "COMn".
QString portName(int n);

// The port number of an entry's name "COMn" (n from 1 to kPortCount, no leading zero); 0 for any
// other text. This is the one spelling of a port's name, in the window's --port and settings
// file and on the command line alike: "com1" and "COM01" name no port.
int portNumber(const QString &name);

// The environment variable that names port n's device: "VR2750K_COMn".
QString environmentVariable(int n);

// A serial port present on this machine, as the system lists it.
struct PresentPort
{
    QString device;        // "/dev/ttyUSB0"
    QString byIdName;      // its link's name in /dev/serial/by-id; empty when it has none
    QString description;   // the adapter's own name for itself, when known
    QString manufacturer;
    QString serialNumber;
};

// A present port and the COM number it is given.
struct NumberedPort
{
    int number = 0;  // 1 means COM1
    PresentPort port;
};

// Where the device of a port comes from: for a port's name, the first of Environment to Default.
enum class PortOrigin {
    Environment,   // VR2750K_COMn
    CommandLine,   // --port COMn=DEVICE
    SettingsFile,  // COMn=DEVICE in the settings file
    Present,       // the n-th of the ports present now
    Default,       // /dev/ttyS<n-1>
    System,        // on Windows, the system's own port COMn
    Given,         // the text named no port: it is the device's path itself
};

// Whether the device was named for the port: by the environment, the command line or the
// settings file. Only a port named nowhere needs the ports present.
bool isNamed(PortOrigin origin);

// Everything that decides what the ports stand for at one moment.
struct PortInputs
{
    QMap<int, QString> environment;   // port number -> VR2750K_COMn, where set and not empty
    QMap<int, QString> commandLine;   // port number -> DEVICE of --port COMn=DEVICE
    QMap<int, QString> settingsFile;  // port number -> DEVICE of a COMn=DEVICE line
    QString settingsFilePath;         // where a COMn=DEVICE line would go
    QList<PresentPort> present;       // the ports present, in any order
    QString workingDirectory;         // a relative device path is taken from here
};

// What a port's name, or a path, stands for.
struct ResolvedPort
{
    int number = 0;  // 1 means COM1; 0 for a path
    QString device;  // for a port, an absolute path (empty for n below 1); a path as it was given
    PortOrigin origin = PortOrigin::Default;
};

// The present ports numbered from COM1: built-in UARTs first, by name and number (ttyS2 before
// ttyS10), then USB and ACM adapters in the order of their /dev/serial/by-id names (stable across
// replugging; one without such a name after those with one, by device).
QList<NumberedPort> numberPorts(QList<PresentPort> present);

// The present port that a device path names, by its device or its /dev/serial/by-id link.
std::optional<PresentPort> adapterOf(const QString &device, const QList<PresentPort> &present);

// The device of port n: the first of VR2750K_COMn, --port COMn=DEVICE, the settings file, the
// n-th present port, and /dev/ttyS<n-1>. A relative path is taken from the working directory.
ResolvedPort resolvePort(int n, const PortInputs &inputs);

// A port's name ("COM3", see portNumber) resolved as port n is; any other text is a device's
// path, kept as it is (origin Given).
ResolvedPort resolvePort(const QString &text, const PortInputs &inputs);

// The device a link leads to; empty when the path is no link or leads nowhere.
using LinkTarget = std::function<QString(const QString &path)>;

// The adapters declared to echo: the ports (1 means COM1) and the devices named for it.
struct EchoingAdapters
{
    QList<int> ports;      // echo=COMn, --echo COMn
    QStringList devices;   // echo=DEVICE, as written
};

// Whether `port` (a port's name resolved, or a path as given) is declared to echo: by its number,
// or by its device, also where one of the two is a link to the other (`linkTarget`). A relative
// device is taken from `workingDirectory` on both sides.
bool echoDeclared(const ResolvedPort &port, const EchoingAdapters &echoing,
                  const QString &workingDirectory, const LinkTarget &linkTarget = {});

// One entry of the port list: what it stands for, and the present port that is, when known.
struct PortEntry
{
    ResolvedPort port;
    std::optional<PresentPort> adapter;
};

// The ports as both programs show them: the window's port list, each entry's tooltip, and the
// command line's `ports`.
struct PortTable
{
    QList<PortEntry> entries;        // COM1 to COM25, in order
    QList<PresentPort> unnumbered;   // the present ports no entry reaches, in the system's order
    QString settingsFilePath;        // where a COMn=DEVICE line would go
};

// The table of the ports from the inputs. An entry's device is recognised as a present port by
// its device or by-id link, and else, with `linkTarget`, by the device that its link leads to.
PortTable portTable(const PortInputs &inputs, const LinkTarget &linkTarget = {});

} // namespace serial
