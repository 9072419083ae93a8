/*
 * Loops on one read at a time in its own thread until stop() is called or a read fails. Each read
 * that brought bytes is stamped and emitted; one that timed out empty is only counted.
 */
#include "commreader.h"

#include "commport.h"

CommReader::CommReader(HANDLE port, bool overlapped, QObject *parent)
    : QThread(parent), port_(port), overlapped_(overlapped)
{
}

void CommReader::stop()
{
    // Set before the cancel, so that the aborted read finds it true and is not reported as a
    // failure.
    stopping_ = true;
    if (overlapped_)
        CancelIoEx(port_, nullptr);
    wait();
}

bool CommReader::readOnce(char *buffer, DWORD size, DWORD &got)
{
    got = 0;
    if (!overlapped_)
        return ReadFile(port_, buffer, size, &got, nullptr);
    OVERLAPPED ov = {};
    ov.hEvent = event_;
    if (ReadFile(port_, buffer, size, &got, &ov))
        return true;
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    // Waits until the read is over, which also keeps ov alive as long as the driver uses it.
    if (GetOverlappedResult(port_, &ov, &got, TRUE))
        return true;
    return GetLastError() == ERROR_OPERATION_ABORTED && stopping_;
}

void CommReader::run()
{
    if (overlapped_)
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char buffer[512];
    while (!stopping_) {
        DWORD got = 0;
        if (!readOnce(buffer, sizeof buffer, got)) {
            emit failed(QString::fromStdString("ReadFile: " + probe::lastErrorText()));
            break;
        }
        const qint64 at = probe::wallMicroseconds();
        ++reads_;
        if (got == 0) {
            ++emptyReads_;
            continue;
        }
        emit bytesRead(QByteArray(buffer, int(got)), at);
    }
    if (event_)
        CloseHandle(event_);
}
