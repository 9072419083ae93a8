/*
 * Holds the Win32 steps shared by users of a COM port: naming it, setting its line and read
 * timeouts, and putting error codes into words or classes. The functions keep no state; those that
 * take a handle leave it open on failure, for the caller to close.
 */
#include "serial/windowsport.h"

#include <QString>

namespace serial {

// A name is prefixed only when COM, in either case, is followed by digits alone: "com12" becomes
// "\\.\com12", while "COM" and "COM3x" stay unchanged.
std::wstring windowsDevicePath(const std::string &device)
{
    const std::wstring path = QString::fromStdString(device).toStdWString();
    const bool comName = path.size() > 3 && (path[0] == L'C' || path[0] == L'c')
                         && (path[1] == L'O' || path[1] == L'o')
                         && (path[2] == L'M' || path[2] == L'm')
                         && path.find_first_not_of(L"0123456789", 3) == std::wstring::npos;
    return comName ? L"\\\\.\\" + path : path;
}

bool configureWindowsPort(HANDLE port, int baud)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // The current settings are read first, so that fields not assigned below keep the driver's
    // values.
    if (!GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = DWORD(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    return SetCommState(port, &dcb) != 0;
}

bool setReadTimeouts(HANDLE port, DWORD gapMs, DWORD waitMs)
{
    COMMTIMEOUTS timeouts{};
    if (waitMs == 0) {
        // MAXDWORD with both total timeouts at 0 makes a read return immediately, even with
        // nothing; `gapMs` plays no part then.
        timeouts.ReadIntervalTimeout = MAXDWORD;  // what is there, at once
    } else {
        timeouts.ReadIntervalTimeout = gapMs;
        timeouts.ReadTotalTimeoutConstant = waitMs;
    }
    return SetCommTimeouts(port, &timeouts) != 0;
}

std::string windowsErrorText(DWORD code)
{
    wchar_t *text = nullptr;
    // The system allocates the text, to be released with LocalFree. Inserts are ignored because no
    // arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0,
                                   nullptr);
    // Trimming removes the line break that system messages end with. A code without a text, say
    // 99999, gives "Windows error 99999".
    QString words = n > 0 ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    if (text)
        LocalFree(text);
    if (words.isEmpty())
        words = QStringLiteral("Windows error %1").arg(code);
    return words.toStdString();
}

bool meansMissing(DWORD code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
           || code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH
           || code == ERROR_DEV_NOT_EXIST || code == ERROR_DEVICE_REMOVED
           || code == ERROR_NOT_READY;
}

bool meansInUse(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION
           || code == ERROR_BUSY;
}

} // namespace serial
