#pragma once

#include "serial/portnames.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The serial ports present on this machine. Listing them takes milliseconds (each built-in UART is
// probed), so they are listed only where they are needed, and a listing is kept while no device
// node comes or goes.
namespace serial {

// What lists the serial ports present.
using PortEnumerator = std::function<QList<PresentPort>()>;
// What stamps the machine's device nodes: a stamp that changes whenever one comes or goes; none
// where no such stamp is known.
using NodesStamp = std::function<std::optional<QByteArray>()>;

// The ports present, as QSerialPortInfo lists them, with the stable names the system gives them
// (on Linux, their links in /dev/serial/by-id).
QList<PresentPort> enumeratePorts();

// The ports present as one run sees them: listed at the first question and again once a device
// node has come or gone since. One for each run, asked on one thread.
class PresentPorts
{
public:
    // `enumerator` lists them and `stamp` tells when to list them again (tests hand in their
    // own); none for the system's.
    explicit PresentPorts(PortEnumerator enumerator = {}, NodesStamp stamp = {});

    QList<PresentPort> list();

private:
    PortEnumerator m_enumerator;
    NodesStamp m_stamp;
    std::optional<QByteArray> m_listedAt;  // the device nodes' stamp of the last listing, if any
    QList<PresentPort> m_listed;
};

// One file a platform (presentports_posix.cpp, presentports_windows.cpp):
// The stable name of each present device, by the device it leads to: on Linux the links of
// /dev/serial/by-id; none elsewhere.
QHash<QString, QString> stableNames();
// A stamp that changes whenever a device node comes or goes; none where no such stamp is known,
// and the ports are then listed at every question.
std::optional<QByteArray> deviceNodesStamp();

} // namespace serial
