#include "serial/portnames.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace serial {

namespace {

const QString kByIdFolder = QStringLiteral("/dev/serial/by-id");

QString baseName(const QString &device)
{
    return device.mid(device.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isAdapter(const PresentPort &port)
{
    const QString name = baseName(port.device);
    return !port.byIdName.isEmpty() || name.startsWith(QLatin1String("ttyUSB"))
        || name.startsWith(QLatin1String("ttyACM"));
}

// A device name split into the part before its trailing number and that number.
struct NameAndNumber
{
    QString stem;
    qulonglong number = 0;
    bool hasNumber = false;
};

NameAndNumber splitName(const QString &device)
{
    const QString name = baseName(device);
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    NameAndNumber split{name.left(digits), 0, digits < name.size()};
    if (split.hasNumber)
        split.number = name.mid(digits).toULongLong();
    return split;
}

bool byNameAndNumber(const PresentPort &a, const PresentPort &b)
{
    const NameAndNumber x = splitName(a.device);
    const NameAndNumber y = splitName(b.device);
    if (x.stem != y.stem)
        return x.stem < y.stem;
    if (x.hasNumber != y.hasNumber)
        return !x.hasNumber;
    if (x.number != y.number)
        return x.number < y.number;
    return a.device < b.device;
}

bool inComOrder(const PresentPort &a, const PresentPort &b)
{
    const bool adapterA = isAdapter(a);
    const bool adapterB = isAdapter(b);
    if (adapterA != adapterB)
        return !adapterA;  // built-in UARTs first
    if (!adapterA)
        return byNameAndNumber(a, b);
    const bool namedA = !a.byIdName.isEmpty();
    const bool namedB = !b.byIdName.isEmpty();
    if (namedA != namedB)
        return namedA;
    if (namedA && a.byIdName != b.byIdName)
        return a.byIdName < b.byIdName;
    return byNameAndNumber(a, b);
}

QString absoluteDevice(const QString &device, const QString &workingDirectory)
{
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(device));
}

} // namespace

QString portName(int n)
{
    return QStringLiteral("COM%1").arg(n);
}

int portNumber(const QString &name)
{
    if (!name.startsWith(QLatin1String("COM")) || name.size() < 4 || name.size() > 5
        || name.at(3) == QLatin1Char('0'))
        return 0;
    int n = 0;
    for (const QChar c : name.mid(3)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= kPortCount ? n : 0;
}

QString environmentVariable(int n)
{
    return QStringLiteral("VR2750K_COM%1").arg(n);
}

bool isNamed(PortOrigin origin)
{
    return origin == PortOrigin::Environment || origin == PortOrigin::CommandLine
        || origin == PortOrigin::SettingsFile;
}

QList<NumberedPort> numberPorts(QList<PresentPort> present)
{
    std::stable_sort(present.begin(), present.end(), inComOrder);
    QList<NumberedPort> numbered;
    numbered.reserve(present.size());
    for (qsizetype i = 0; i < present.size(); ++i)
        numbered.append({int(i) + 1, present.at(i)});
    return numbered;
}

std::optional<PresentPort> adapterOf(const QString &device, const QList<PresentPort> &present)
{
    for (const PresentPort &port : present) {
        if (port.device == device
            || (!port.byIdName.isEmpty() && device == kByIdFolder + u'/' + port.byIdName))
            return port;
    }
    return std::nullopt;
}

ResolvedPort resolvePort(int n, const PortInputs &inputs)
{
    ResolvedPort resolved;
    resolved.number = n;
    if (n < 1)
        return resolved;
    const std::pair<const QMap<int, QString> *, PortOrigin> given[] = {
        {&inputs.environment, PortOrigin::Environment},
        {&inputs.commandLine, PortOrigin::CommandLine},
        {&inputs.settingsFile, PortOrigin::SettingsFile},
    };
    for (const auto &[map, origin] : given) {
        const QString device = map->value(n);
        if (device.isEmpty())
            continue;
        resolved.device = absoluteDevice(device, inputs.workingDirectory);
        resolved.origin = origin;
        return resolved;
    }
    const QList<NumberedPort> numbered = numberPorts(inputs.present);
    if (n <= numbered.size()) {
        resolved.device = numbered.at(n - 1).port.device;
        resolved.origin = PortOrigin::Present;
        return resolved;
    }
    resolved.device = QStringLiteral("/dev/ttyS%1").arg(n - 1);
    resolved.origin = PortOrigin::Default;
    return resolved;
}

ResolvedPort resolvePort(const QString &text, const PortInputs &inputs)
{
    if (const int n = portNumber(text))
        return resolvePort(n, inputs);
    return {0, text, PortOrigin::Given};
}

bool echoDeclared(const ResolvedPort &port, const EchoingAdapters &echoing,
                  const QString &workingDirectory, const LinkTarget &linkTarget)
{
    if (port.number > 0 && echoing.ports.contains(port.number))
        return true;
    if (port.device.isEmpty())
        return false;
    // The device and, through a link, what it leads to.
    const auto names = [&](const QString &device) {
        const QString absolute = absoluteDevice(device, workingDirectory);
        QStringList all{absolute};
        if (linkTarget) {
            const QString target = linkTarget(absolute);
            if (!target.isEmpty() && target != absolute)
                all.append(target);
        }
        return all;
    };
    const QStringList mine = names(port.device);
    for (const QString &device : echoing.devices) {
        for (const QString &name : names(device)) {
            if (mine.contains(name))
                return true;
        }
    }
    return false;
}

PortTable portTable(const PortInputs &inputs, const LinkTarget &linkTarget)
{
    PortTable table;
    table.settingsFilePath = inputs.settingsFilePath;
    const QList<NumberedPort> numbered = numberPorts(inputs.present);
    QStringList reached;
    for (int n = 1; n <= kPortCount; ++n) {
        PortEntry entry{resolvePort(n, inputs), std::nullopt};
        const QString &device = entry.port.device;
        if (entry.port.origin == PortOrigin::Present)
            entry.adapter = numbered.at(n - 1).port;
        else
            entry.adapter = adapterOf(device, inputs.present);
        // A device reached through another link than its by-id one is still the adapter it is.
        if (!entry.adapter && linkTarget) {
            const QString target = linkTarget(device);
            if (!target.isEmpty())
                entry.adapter = adapterOf(target, inputs.present);
        }
        if (entry.adapter)
            reached.append(entry.adapter->device);
        table.entries.append(entry);
    }
    for (const PresentPort &present : inputs.present) {
        if (!reached.contains(present.device))
            table.unnumbered.append(present);
    }
    return table;
}

} // namespace serial
