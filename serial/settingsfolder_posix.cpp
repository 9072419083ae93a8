/*
 * Finds the settings folder from the environment or the home folder, without creating it.
 */
#include "serial/settingsfile.h"

#include <QDir>

namespace serial {

QString configFolder()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QDir::homePath() + QStringLiteral("/.config");
    return base;
}

} // namespace serial
