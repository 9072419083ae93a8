#pragma once

#include "serial/commcontrol.h"
#include "serial/ports.h"

#include <windows.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace serial {

// The serial control on a Windows COM port, through the Win32 API.
//
// The port is opened for overlapped I/O. A reader thread of the control's own waits in ReadFile
// under read timeouts that end a read 1 ms after the last byte came (or after 100 ms with
// nothing), and hands what it read to the control's thread through the event loop, where
// received() raises it; readPending() takes at once what the reader has handed in. Writes go
// straight to the driver without waiting for the line: at most kOutBufferSize bytes may wait in it
// at once. A failed read other than the control's own cancelling means the device has gone: the
// control closes the port and raises portLost once. The receive threshold is not the system's to
// keep here, and holdBack does nothing.
class WinCommControl final : public CommControl
{
    Q_OBJECT

public:
    static constexpr qint64 kOutBufferSize = 4096;

    explicit WinCommControl(Ports &ports, QObject *parent = nullptr);
    ~WinCommControl() override;

    void setPortNumber(int number) override;
    int portNumber() const override;
    [[nodiscard]] bool setBaud(int baud) override;
    [[nodiscard]] bool open() override;
    void close() override;
    bool isOpen() const override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    void readPending() override;
    QString errorString() const override;
    QString device() const override;

private:
    struct PendingWrite {
        OVERLAPPED overlapped{};
        QByteArray bytes;
    };

    void fail(const QString &why);
    QString portLabel() const;
    QString openFailure(DWORD code) const;
    void readLoop();
    void deliver();
    void lose(DWORD code, unsigned opening);
    void reapWrites(bool wait);

    Ports &m_ports;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    int m_portNumber = 1;
    QString m_device;  // what m_portNumber stood for at the last opening
    int m_baud = 9600;
    QString m_error;
    unsigned m_opening = 0;  // counts the openings, so that a late word of a closed one is ignored

    std::thread m_reader;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;        // guards m_incoming and m_posted
    QByteArray m_incoming;    // read, not yet handed over
    bool m_posted = false;    // a delivery is on its way to the event loop
    std::list<PendingWrite> m_writes;  // issued, not yet completed
};

} // namespace serial
