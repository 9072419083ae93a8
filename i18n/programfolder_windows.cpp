#include "i18n/programfolder.h"

#include <windows.h>

#include <QDir>
#include <QFileInfo>

namespace i18n {

QString programFolder()
{
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(sizeof path / sizeof path[0]));
    if (n == 0 || n >= sizeof path / sizeof path[0])
        return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n))))
        .absolutePath();
}

} // namespace i18n
