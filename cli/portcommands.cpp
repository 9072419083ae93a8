#include "cli/commands.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/session.h"
#include "serial/portnames.h"

namespace cli {

namespace {

// The present ports with the COM number the window gives each (as it resolves COM1 to COM25 now),
// then the present ports no COM number reaches; and devices named for a COM number that exist
// without being listed by the system, such as pseudo-terminals.
int commandPorts()
{
    struct Row {
        std::string com;
        QString device;
        std::optional<serial::PresentPort> adapter;
    };
    const serial::PortInputs inputs = serial::currentPortInputs();
    std::vector<Row> rows;
    QStringList reached;
    for (int n = 1; n <= serial::kPortCount; ++n) {
        serial::ResolvedPort port = serial::resolvePort(n, inputs);
        if (!port.adapter) {
            const QString target = QFileInfo(port.device).canonicalFilePath();
            if (!target.isEmpty())
                port.adapter = serial::adapterOf(target, inputs.present);
        }
        const bool named = port.origin != serial::PortOrigin::Present
                           && port.origin != serial::PortOrigin::Default;
        if (!port.adapter && !(named && QFileInfo::exists(port.device)))
            continue;
        if (port.adapter)
            reached << port.adapter->device;
        rows.push_back({serial::portName(n).toStdString(), port.device, port.adapter});
    }
    for (const serial::PresentPort &present : inputs.present) {
        if (!reached.contains(present.device))
            rows.push_back({"-", present.device, present});
    }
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

std::string resolvePort(const std::string &port)
{
    if (port.size() > 3 && (port[0] == 'C' || port[0] == 'c') && (port[1] == 'O' || port[1] == 'o')
        && (port[2] == 'M' || port[2] == 'm')
        && port.find_first_not_of("0123456789", 3) == std::string::npos && port.size() <= 6) {
        const int n = std::stoi(port.substr(3));
        if (n >= 1 && n <= serial::kPortCount)
            return serial::portDevice(n).toLocal8Bit().toStdString();
    }
    return port;
}


int runPorts(const Options &)
{
    return commandPorts();
}

} // namespace cli
