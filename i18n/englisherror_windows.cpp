#include "i18n/systemerror.h"

#include <cstring>

namespace i18n {

// The C runtime's texts of the error numbers are English whatever the locale.
std::string englishSystemError(int error)
{
    return std::strerror(error);
}

} // namespace i18n
