#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

namespace serial {

// The serial communications control as the jobs use it: the members of a classic comm
// control under their own names. Every member can be set while the port is closed and is kept for
// the next opening. Calls that touch the device return whether they succeeded; a failed call has no
// effect, and errorString() says why.
class CommControl : public QObject
{
    Q_OBJECT

public:
    // InputMode values.
    static constexpr int comInputModeText = 0;
    static constexpr int comInputModeBinary = 1;

    using QObject::QObject;

    virtual void setCommPort(int port) = 0;             // 1 means COM1
    virtual int CommPort() const = 0;
    [[nodiscard]] virtual bool setSettings(const QString &settings) = 0;  // "9600,N,8,1"
    virtual bool PortOpen() const = 0;
    [[nodiscard]] virtual bool setPortOpen(bool open) = 0;
    virtual void setInputMode(int mode) = 0;
    virtual void setInputLen(int length) = 0;           // 0: Input takes every waiting byte
    virtual int InBufferCount() const = 0;              // bytes waiting
    [[nodiscard]] virtual bool setInBufferCount(int count) = 0;   // 0 discards what is waiting
    [[nodiscard]] virtual bool setOutBufferCount(int count) = 0;  // 0 discards pending output
    virtual void setRThreshold(int threshold) = 0;      // n > 0: OnComm as soon as n bytes wait
    [[nodiscard]] virtual bool Output(const QByteArray &bytes) = 0;
    virtual QString errorString() const = 0;            // why the last failed call failed
    // When the last byte was heard on the line, on the steady clock; the epoch when none has been
    // since the port was opened. The next request waits for the line to be silent after it.
    virtual std::chrono::steady_clock::time_point lastReceived() const = 0;
    // The device CommPort stood for at the last opening, tried or done ("/dev/ttyUSB0"); empty
    // before the first.
    virtual QString device() const = 0;

signals:
    // Bytes were received: raised on the thread of the control (the user-interface thread) each
    // time the waiting bytes reach RThreshold. It hands over the waiting bytes (the first
    // InputLen of them when InputLen is set) and discards the rest, also what the system still
    // holds for the device, so that the next event starts from an empty input.
    void OnComm(const QByteArray &received);
    // The open port went away (a USB adapter pulled out); the control has closed it. `reason`
    // says so for the technician, with the port and its device (as errorString() does then).
    void PortLost(const QString &reason);
};

} // namespace serial
