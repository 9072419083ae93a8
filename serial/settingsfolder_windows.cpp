/*
 * Finds the settings folder from the environment, with backslashes turned to slashes, or from the
 * home folder.
 */
#include "serial/settingsfile.h"

#include <QDir>

namespace serial {

QString configFolder()
{
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QDir::homePath() + QStringLiteral("/AppData/Roaming");
    return base;
}

} // namespace serial
