#include "serial/portnames.h"

#include <QByteArray>

namespace serial {

namespace {

QByteArray variableName(int n)
{
    return QByteArrayLiteral("VR2750K_COM") + QByteArray::number(n);
}

} // namespace

QString portName(int n)
{
    return QStringLiteral("COM%1").arg(n);
}

QString portDevice(int n)
{
    if (n < 1)
        return {};
#ifdef Q_OS_WIN
    return portName(n);
#else
    const QString configured = qEnvironmentVariable(variableName(n).constData());
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

QString portToolTip(int n)
{
#ifdef Q_OS_WIN
    return portDevice(n);
#else
    const QByteArray variable = variableName(n);
    if (!qEnvironmentVariableIsEmpty(variable.constData()))
        return QStringLiteral("%1（由环境变量 %2 指定）")
            .arg(portDevice(n), QString::fromLatin1(variable));
    return QStringLiteral("%1（可用环境变量 %2 指定其他设备）")
        .arg(portDevice(n), QString::fromLatin1(variable));
#endif
}

} // namespace serial
