#include "serial/ports.h"

#include "serial/settingsfile.h"

#include <QDir>
#include <QFileInfo>

namespace serial {

PortSettings portSettings(const SettingsFile &file, const QMap<int, QString> &commandLinePorts,
                          const QList<int> &commandLineEchoes)
{
    PortSettings settings;
    PortInputs &named = settings.named;
    for (int n = 1; n <= kPortCount; ++n) {
        const QString value = qEnvironmentVariable(environmentVariable(n).toLatin1().constData());
        if (!value.isEmpty())
            named.environment.insert(n, value);
    }
    named.commandLine = commandLinePorts;
    named.settingsFile = file.ports;
    named.settingsFilePath = settingsFilePath();
    named.workingDirectory = QDir::currentPath();
    settings.echoing = file.echoing;
    settings.echoing.ports += commandLineEchoes;
    return settings;
}

QString linkTarget(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

Ports::Ports(PortSettings settings, PortEnumerator enumerator, NodesStamp stamp)
    : m_settings(std::move(settings)), m_present(std::move(enumerator), std::move(stamp))
{
}

ResolvedPort Ports::resolve(const QString &text)
{
    const int n = portNumber(text);
    if (n == 0)
        return {0, text, PortOrigin::Given};
    const ResolvedPort named = resolvePort(n, m_settings.named);
    if (isNamed(named.origin))
        return named;
    return systemPort(n);
}

bool echoDeclared(const PortSettings &settings, const ResolvedPort &port)
{
    return echoDeclared(port, settings.echoing, settings.named.workingDirectory, linkTarget);
}

PortTable Ports::table()
{
    return systemTable();
}

} // namespace serial
