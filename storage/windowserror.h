#pragma once

#include "storage/files.h"

// The error number (errno's kind, as storage/files.h and i18n/systemerror.h take them) nearest to
// a Windows system error code, so that every platform's failures are worded by one table. Windows
// only (windowserror_windows.cpp).
namespace storage {

Error errorNumberOfWindowsCode(unsigned long code);

} // namespace storage
