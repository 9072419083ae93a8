#include "i18n/programfolder.h"

#include <QFile>
#include <QFileInfo>

namespace i18n {

QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace i18n
