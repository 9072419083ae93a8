#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace serial {

// The serial control as the jobs use it: one port, raw bytes, 8 data bits, no parity, one stop
// bit. It only moves bytes: what comes from the line is handed over as it comes, and what the
// line's rules ask (one request at a time, the frame gap, how long a reply is waited for) is the
// master's (master/master.h). The port and its speed are chosen while it is closed; they are kept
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
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    // The receive threshold: received bytes may be held back until at least `bytes` have come, or
    // the threshold is lowered, which hands over at once what was held. 1 hands over every byte as
    // it comes. A hint for fewer wake-ups; the open port starts at 1.
    virtual void holdBack(int bytes) { (void)bytes; }
    // Hands over now, through received(), what the line has brought and is not held back, rather
    // than at the next turn of the event loop: whoever is about to judge by the clock sees every
    // byte that has come.
    virtual void readPending() {}
    virtual QString errorString() const = 0;  // why the last failed call failed
    // The device the port number stood for at the last opening, tried or done ("/dev/ttyUSB0");
    // empty before the first.
    virtual QString device() const = 0;

signals:
    // Bytes came from the line: raised on the thread of the control (the user-interface thread),
    // in the order they came.
    void received(const QByteArray &bytes);
    // The open port went away (a USB adapter pulled out); the control has closed it. `reason`
    // says so for the technician, with the port and its device (as errorString() does then).
    void portLost(const QString &reason);
};

} // namespace serial
