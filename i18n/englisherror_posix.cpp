#include "i18n/systemerror.h"

#include <string>

#include <locale.h>
#include <string.h>

namespace i18n {

// strerror_l in the C locale: the process's locale (set from the environment by Qt) may have the
// system's texts in another language.
std::string englishSystemError(int error)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (english == locale_t(nullptr))
        return "error " + std::to_string(error);
    return ::strerror_l(error, english);
}

} // namespace i18n
