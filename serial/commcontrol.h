#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

namespace serial {

// The serial control as the jobs use it: one port, raw bytes, 8 data bits, no parity, one stop
// bit. The port and its speed are chosen while it is closed; they and the reply expected are kept
// for the next opening. Calls that touch the device return whether they succeeded; a failed call
// has no effect, and errorString() says why.
class CommControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The port the next opening takes: 1 means COM1. Refused while the port is open.
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    // The speed of the next opening, in baud. Refused while the port is open.
    [[nodiscard]] virtual bool setBaud(int baud) = 0;
    [[nodiscard]] virtual bool open() = 0;
    virtual void close() = 0;  // closing a closed port is harmless
    virtual bool isOpen() const = 0;
    // Drops what was received and not handed over yet, also what the system still holds for
    // the device.
    [[nodiscard]] virtual bool discardInput() = 0;
    // replyReady as soon as `bytes` received bytes wait; 0 for no event at all.
    virtual void expectReply(int bytes) = 0;
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    virtual QString errorString() const = 0;  // why the last failed call failed
    // When the last byte was heard on the line, on the steady clock; the epoch when none has been
    // since the port was opened. The next request waits for the line to be silent after it.
    virtual std::chrono::steady_clock::time_point lastReceived() const = 0;
    // The device the port number stood for at the last opening, tried or done ("/dev/ttyUSB0");
    // empty before the first.
    virtual QString device() const = 0;

signals:
    // The reply expected has come: raised on the thread of the control (the user-interface
    // thread) each time the waiting bytes reach the count expectReply set. It hands over every
    // waiting byte and discards what the system still holds for the device, so that the next
    // event starts from an empty input.
    void replyReady(const QByteArray &received);
    // The open port went away (a USB adapter pulled out); the control has closed it. `reason`
    // says so for the technician, with the port and its device (as errorString() does then).
    void portLost(const QString &reason);
};

} // namespace serial
