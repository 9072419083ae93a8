#include "cli/commands.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/session.h"
#include "serial/ports.h"

namespace cli {

namespace {

// The present ports with the COM number the window gives each (as it resolves COM1 to COM25 now),
// then the present ports no COM number reaches; and devices named for a COM number that exist
// without being listed by the system, such as pseudo-terminals.
int commandPorts(serial::Ports &ports)
{
    struct Row {
        std::string com;
        QString device;
        std::optional<serial::PresentPort> adapter;
    };
    const serial::PortTable table = ports.table();
    std::vector<Row> rows;
    for (const serial::PortEntry &entry : table.entries) {
        const serial::ResolvedPort &port = entry.port;
        if (!entry.adapter && !(serial::isNamed(port.origin) && QFileInfo::exists(port.device)))
            continue;
        rows.push_back({serial::portName(port.number).toStdString(), port.device, entry.adapter});
    }
    for (const serial::PresentPort &present : table.unnumbered)
        rows.push_back({"-", present.device, present});
    for (const Row &r : rows) {
        std::string line = padded(r.com, 6) + r.device.toStdString();
        if (r.adapter) {
            const serial::PresentPort &a = *r.adapter;
            if (r.device != a.device)
                line += "  (" + a.device.toStdString() + ")";
            if (!a.byIdName.isEmpty())
                line += "  by-id=/dev/serial/by-id/" + a.byIdName.toStdString();
            if (!a.description.isEmpty())
                line += "  description=\"" + a.description.toStdString() + "\"";
            if (!a.manufacturer.isEmpty())
                line += "  maker=\"" + a.manufacturer.toStdString() + "\"";
            if (!a.serialNumber.isEmpty())
                line += "  serial=" + a.serialNumber.toStdString();
        }
        std::printf("%s\n", line.c_str());
    }
    return kDone;
}

} // namespace

std::string resolvePort(serial::Ports &ports, const std::string &port)
{
    const serial::ResolvedPort resolved = ports.resolve(QString::fromLocal8Bit(port.c_str()));
    // A path is used byte for byte as it was given.
    if (resolved.origin == serial::PortOrigin::Given)
        return port;
    return resolved.device.toLocal8Bit().toStdString();
}

bool echoDeclared(serial::Ports &ports, const std::string &port)
{
    return ports.echoDeclared(ports.resolve(QString::fromLocal8Bit(port.c_str())));
}

std::string settingsFilePath(const Options &options)
{
    return options.settings.ports.named.settingsFilePath.toLocal8Bit().toStdString();
}

int runPorts(const Options &o)
{
    serial::Ports ports(o.settings.ports);
    return commandPorts(ports);
}

} // namespace cli
