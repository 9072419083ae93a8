#pragma once

#include <QString>

#include <string>

// The system's reason for a failure, given by its error number (errno), in the language of the
// message it is put into: for the common ones (ENOENT, EACCES, EBUSY, EIO, ENOSPC, ENOTTY, ENXIO,
// ENODEV) a text of the catalogue, context "SystemError", whose source is English and whose
// Chinese is in vr2750k_zh_CN.ts; for any other the system's own English text, whatever the
// process's locale. Both programs put these into their messages: the window through
// systemErrorText, the command line through its own say() with systemErrorSource.
namespace i18n {

// The catalogue's source text (English) for `error`, one of the common ones; nullptr for another.
const char *systemErrorSource(int error);

// The system's English text for `error` ("Is a directory"), as the C locale has it.
std::string englishSystemError(int error);

// The text for `error` in the language of the catalogue installed (or loaded by useLanguage): the
// catalogue's for a common one, the system's English otherwise.
QString systemErrorText(int error);

} // namespace i18n
