#pragma once

#include <windows.h>

#include <QByteArray>
#include <QThread>

#include <atomic>

// Reads a COM port in a thread of its own by blocking ReadFile (under read timeouts that end a
// read soon after the bytes stop) and hands each read's bytes to the event loop of the thread
// that owns the receiver, by a queued signal.
class CommReader : public QThread
{
    Q_OBJECT

public:
    // `overlapped`: the port was opened with FILE_FLAG_OVERLAPPED, and each read waits in
    // GetOverlappedResult, so that a write from another thread never waits behind it.
    CommReader(HANDLE port, bool overlapped, QObject *parent = nullptr);

    // Ends the thread within one read timeout (at once for an overlapped port).
    void stop();

    long reads() const { return reads_; }
    long emptyReads() const { return emptyReads_; }

signals:
    // `readAtUs`: when ReadFile returned, in wall-clock microseconds.
    void bytesRead(const QByteArray &bytes, qint64 readAtUs);
    void failed(const QString &what);

protected:
    void run() override;

private:
    bool readOnce(char *buffer, DWORD size, DWORD &got);

    HANDLE port_;
    bool overlapped_;
    HANDLE event_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::atomic<long> reads_{0};
    std::atomic<long> emptyReads_{0};
};
