#include "serial/portnames.h"

#include "serial/settingsfile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace serial {

namespace {

const QString kByIdFolder = QStringLiteral("/dev/serial/by-id");

QByteArray variableName(int n)
{
    return QByteArrayLiteral("VR2750K_COM") + QByteArray::number(n);
}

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

QString originText(const ResolvedPort &port, const PortInputs &inputs)
{
    switch (port.origin) {
    case PortOrigin::Environment:
        return QStringLiteral("由环境变量 %1 指定").arg(QString::fromLatin1(variableName(port.number)));
    case PortOrigin::CommandLine:
        return QStringLiteral("由命令行选项 --port %1=… 指定").arg(portName(port.number));
    case PortOrigin::SettingsFile:
        return QStringLiteral("由设置文件 %1 指定").arg(inputs.settingsFilePath);
    case PortOrigin::Present:
        return QStringLiteral("本机现有的第 %1 个串口").arg(port.number);
    case PortOrigin::Default:
        break;
    }
    return QStringLiteral("默认设备；可在设置文件 %1 中写 %2=设备 指定其他设备")
        .arg(inputs.settingsFilePath, portName(port.number));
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
        resolved.adapter = adapterOf(resolved.device, inputs.present);
        return resolved;
    }
    const QList<NumberedPort> numbered = numberPorts(inputs.present);
    if (n <= numbered.size()) {
        resolved.device = numbered.at(n - 1).port.device;
        resolved.origin = PortOrigin::Present;
        resolved.adapter = numbered.at(n - 1).port;
        return resolved;
    }
    resolved.device = QStringLiteral("/dev/ttyS%1").arg(n - 1);
    resolved.origin = PortOrigin::Default;
    resolved.adapter = adapterOf(resolved.device, inputs.present);
    return resolved;
}

QString portToolTip(const ResolvedPort &port, const PortInputs &inputs)
{
    QStringList lines{port.device};
    if (port.adapter) {
        if (!port.adapter->description.isEmpty())
            lines.append(port.adapter->description);
        if (!port.adapter->manufacturer.isEmpty())
            lines.append(QStringLiteral("制造商：%1").arg(port.adapter->manufacturer));
        if (!port.adapter->serialNumber.isEmpty())
            lines.append(QStringLiteral("序列号：%1").arg(port.adapter->serialNumber));
    }
    lines.append(originText(port, inputs));
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The devices given on the command line.
QMap<int, QString> &commandLinePorts()
{
    static QMap<int, QString> ports;
    return ports;
}

} // namespace

void setCommandLinePorts(const QMap<int, QString> &ports)
{
    commandLinePorts() = ports;
}

namespace {

QList<PresentPort> enumeratePorts()
{
    // The by-id links, by the device each points to.
    QHash<QString, QString> byId;
    const QFileInfoList links = QDir(kByIdFolder).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty())
            byId.insert(target, link.fileName());
    }
    QList<PresentPort> present;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        const QString device = info.systemLocation();
        present.append({device, byId.value(QFileInfo(device).canonicalFilePath()),
                        info.description(), info.manufacturer(), info.serialNumber()});
    }
    return present;
}

#ifndef Q_OS_WIN
// When a folder last changed (a node added, removed or renamed), to the nanosecond; zero when
// it does not exist.
std::pair<qint64, qint64> changedAt(const char *folder)
{
    struct stat info {};
    if (::stat(folder, &info) != 0)
        return {0, 0};
    return {qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}
#endif

// What lists the ports present, and what it listed last.
struct PortListing
{
    PortEnumerator enumerator = enumeratePorts;
#ifndef Q_OS_WIN
    using Stamp = std::pair<std::pair<qint64, qint64>, std::pair<qint64, qint64>>;
    std::optional<Stamp> listedAt;
    QList<PresentPort> listed;
#endif
};

PortListing &portListing()
{
    static PortListing listing;
    return listing;
}

#ifndef Q_OS_WIN
// Whether the device comes from the environment, the command line or the settings file.
bool isNamed(PortOrigin origin)
{
    return origin == PortOrigin::Environment || origin == PortOrigin::CommandLine
        || origin == PortOrigin::SettingsFile;
}
#endif

} // namespace

void setPortEnumerator(PortEnumerator enumerator)
{
    portListing() = PortListing{};
    if (enumerator)
        portListing().enumerator = std::move(enumerator);
}

QList<PresentPort> presentPorts()
{
    PortListing &listing = portListing();
#ifdef Q_OS_WIN
    return listing.enumerator();
#else
    // Listing the ports takes milliseconds (each built-in UART is probed), and the port list
    // resolves all its entries at once; the list is kept until a device node appears in or
    // leaves /dev or /dev/serial/by-id. The tool resolves its ports on the one user-interface
    // thread.
    const PortListing::Stamp now{changedAt("/dev"), changedAt("/dev/serial/by-id")};
    if (listing.listedAt != now) {
        listing.listed = listing.enumerator();
        listing.listedAt = now;
    }
    return listing.listed;
#endif
}

PortInputs namedPortInputs()
{
    PortInputs inputs;
    for (int n = 1; n <= kPortCount; ++n) {
        const QString value = qEnvironmentVariable(variableName(n).constData());
        if (!value.isEmpty())
            inputs.environment.insert(n, value);
    }
    inputs.commandLine = commandLinePorts();
    inputs.settingsFile = readSettingsFile().ports;
    inputs.settingsFilePath = settingsFilePath();
    inputs.workingDirectory = QDir::currentPath();
    return inputs;
}

PortInputs currentPortInputs()
{
    PortInputs inputs = namedPortInputs();
    inputs.present = presentPorts();
    return inputs;
}

namespace {

// Port n resolved from the inputs; a device reached through another link than its by-id one
// is still recognised as the adapter it is.
ResolvedPort resolveNow(int n, const PortInputs &inputs)
{
    ResolvedPort resolved = resolvePort(n, inputs);
    if (!resolved.adapter && !resolved.device.isEmpty()) {
        const QString target = QFileInfo(resolved.device).canonicalFilePath();
        if (!target.isEmpty())
            resolved.adapter = adapterOf(target, inputs.present);
    }
    return resolved;
}

} // namespace

ResolvedPort resolvePort(int n)
{
#ifdef Q_OS_WIN
    ResolvedPort resolved;
    resolved.number = n;
    if (n >= 1)
        resolved.device = portName(n);
    return resolved;
#else
    return resolveNow(n, currentPortInputs());
#endif
}

QString portDevice(int n)
{
#ifdef Q_OS_WIN
    return resolvePort(n).device;
#else
    PortInputs inputs = namedPortInputs();
    const ResolvedPort named = resolvePort(n, inputs);
    if (n < 1 || isNamed(named.origin))
        return named.device;
    inputs.present = presentPorts();
    return resolvePort(n, inputs).device;
#endif
}

QString portToolTip(int n)
{
#ifdef Q_OS_WIN
    return portName(n);
#else
    const PortInputs inputs = currentPortInputs();
    return portToolTip(resolveNow(n, inputs), inputs);
#endif
}

QStringList portToolTips()
{
    QStringList tips;
#ifdef Q_OS_WIN
    for (int n = 1; n <= kPortCount; ++n)
        tips.append(portName(n));
#else
    const PortInputs inputs = currentPortInputs();
    for (int n = 1; n <= kPortCount; ++n)
        tips.append(portToolTip(resolveNow(n, inputs), inputs));
#endif
    return tips;
}

} // namespace serial
