#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace serial {

inline constexpr int kPortCount = 25;  // the port list: COM1 to COM25

// The entry of port n (1 means COM1) in the port list: "COMn".
QString portName(int n);

// The port number of an entry's name "COMn" (n from 1 to kPortCount, no leading zero); 0 for any
// other text.
int portNumber(const QString &name);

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

// Where the device of a port comes from, first to last.
enum class PortOrigin {
    Environment,   // VR2750K_COMn
    CommandLine,   // --port COMn=DEVICE
    SettingsFile,  // COMn=DEVICE in the settings file
    Present,       // the n-th of the ports present now
    Default,       // /dev/ttyS<n-1>
};

// Everything that decides what the ports stand for at one moment.
struct PortInputs
{
    QMap<int, QString> environment;   // port number -> VR2750K_COMn, where set and not empty
    QMap<int, QString> commandLine;   // port number -> DEVICE of --port COMn=DEVICE
    QMap<int, QString> settingsFile;  // port number -> DEVICE of a COMn=DEVICE line
    QString settingsFilePath;         // named in tooltips
    QList<PresentPort> present;       // the ports present, in any order
    QString workingDirectory;         // a relative device path is taken from here
};

// What port n stands for.
struct ResolvedPort
{
    int number = 0;
    QString device;  // an absolute path; empty for n below 1
    PortOrigin origin = PortOrigin::Default;
    std::optional<PresentPort> adapter;  // the present port that device is, when known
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

// A port list entry's tooltip: the device; the adapter's description, maker and serial number
// where known; and where the device comes from.
QString portToolTip(const ResolvedPort &port, const PortInputs &inputs);

// --- The ports of this process, now ---

// The devices given on the command line (--port COMn=DEVICE); set once at start.
void setCommandLinePorts(const QMap<int, QString> &ports);

// What lists the serial ports present. Listing them takes milliseconds, so it is done only where
// the ports present are needed.
using PortEnumerator = std::function<QList<PresentPort>()>;

// Lists the ports present with `enumerator` from now on (tests count the listings with it); an
// empty one restores the system's list. The list kept so far is forgotten.
void setPortEnumerator(PortEnumerator enumerator);

// The ports present now, as QSerialPortInfo lists them, with their /dev/serial/by-id names.
QList<PresentPort> presentPorts();

// The environment, the command line and the settings file (read now), without the ports present.
PortInputs namedPortInputs();

// The environment, the command line, the settings file (read now) and the ports present now.
PortInputs currentPortInputs();

// What port n stands for now. On Windows its device is "COMn" itself.
ResolvedPort resolvePort(int n);

// The device that port n stands for now (see resolvePort). Empty for n below 1. The ports present
// are listed only when neither the environment, the command line nor the settings file names n.
QString portDevice(int n);

// The tooltip of port n's entry now.
QString portToolTip(int n);

// The tooltips of all kPortCount entries, from one look at the inputs.
QStringList portToolTips();

} // namespace serial
