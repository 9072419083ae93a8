#include "i18n/systemerror.h"

#include <cerrno>

#include "i18n/language.h"
#include "i18n/textmark.h"

namespace i18n {

const char *systemErrorSource(int error)
{
    switch (error) {
    case ENOENT: return VR_TEXT("SystemError", "No such file or directory");
    case EACCES: return VR_TEXT("SystemError", "Permission denied");
    case EBUSY: return VR_TEXT("SystemError", "Device or resource busy");
    case EIO: return VR_TEXT("SystemError", "Input/output error");
    case ENOSPC: return VR_TEXT("SystemError", "No space left on device");
    case ENOTTY: return VR_TEXT("SystemError", "Inappropriate ioctl for device");
    case ENXIO: return VR_TEXT("SystemError", "No such device or address");
    case ENODEV: return VR_TEXT("SystemError", "No such device");
    }
    return nullptr;
}

QString systemErrorText(int error)
{
    if (const char *source = systemErrorSource(error))
        return qtext("SystemError", source);
    return QString::fromStdString(englishSystemError(error));
}

} // namespace i18n
