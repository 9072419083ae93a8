// The login name on Windows: the account the process runs as.
#include "cli/loginname.h"

#include <windows.h>

#include <QString>

namespace cli {

std::string loginName()
{
    wchar_t name[257] = {};
    DWORD size = DWORD(sizeof name / sizeof name[0]);
    if (!GetUserNameW(name, &size))
        return {};
    return QString::fromWCharArray(name).toStdString();
}

} // namespace cli
