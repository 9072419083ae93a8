#include "serial/ports.h"

#include "serial/presentports.h"
#include "serial/settingsfile.h"

#include <QDir>
#include <QFileInfo>

namespace serial {

namespace {

// The devices given on the command line.
QMap<int, QString> &commandLinePorts()
{
    static QMap<int, QString> ports;
    return ports;
}

// The ports given as echoing on the command line.
QList<int> &commandLineEchoes()
{
    static QList<int> ports;
    return ports;
}

QString linkTarget(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The environment, the command line and the settings file (read now), without the ports present.
PortInputs namedPortInputs()
{
    PortInputs inputs;
    for (int n = 1; n <= kPortCount; ++n) {
        const QString value = qEnvironmentVariable(environmentVariable(n).toLatin1().constData());
        if (!value.isEmpty())
            inputs.environment.insert(n, value);
    }
    inputs.commandLine = commandLinePorts();
    inputs.settingsFile = readSettingsFile().ports;
    inputs.settingsFilePath = settingsFilePath();
    inputs.workingDirectory = QDir::currentPath();
    return inputs;
}

} // namespace

void setCommandLinePorts(const QMap<int, QString> &ports)
{
    commandLinePorts() = ports;
}

void setCommandLineEchoes(const QList<int> &ports)
{
    commandLineEchoes() = ports;
}

bool echoDeclared(const ResolvedPort &port)
{
    EchoingAdapters echoing = readSettingsFile().echoing;
    echoing.ports += commandLineEchoes();
    return echoDeclared(port, echoing, QDir::currentPath(), linkTarget);
}

ResolvedPort resolvePort(const QString &text)
{
    const int n = portNumber(text);
    if (n == 0)
        return {0, text, PortOrigin::Given};
#ifdef Q_OS_WIN
    return {n, text, PortOrigin::System};
#else
    PortInputs inputs = namedPortInputs();
    const ResolvedPort named = resolvePort(n, inputs);
    if (isNamed(named.origin))
        return named;
    inputs.present = presentPorts();
    return resolvePort(n, inputs);
#endif
}

PortTable portTable()
{
#ifdef Q_OS_WIN
    PortTable table;
    for (int n = 1; n <= kPortCount; ++n)
        table.entries.append({{n, portName(n), PortOrigin::System}, std::nullopt});
    table.settingsFilePath = settingsFilePath();
    return table;
#else
    PortInputs inputs = namedPortInputs();
    inputs.present = presentPorts();
    return portTable(inputs, linkTarget);
#endif
}

} // namespace serial
