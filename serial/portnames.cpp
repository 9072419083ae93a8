#include "serial/portnames.h"

namespace serial {

QString portDevice(int n)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    const QString configured = qEnvironmentVariable(qPrintable(QStringLiteral("VR2750K_COM%1").arg(n)));
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

} // namespace serial
