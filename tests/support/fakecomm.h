#pragma once

#include <QByteArray>
#include <QList>
#include <QString>


#include "serial/commcontrol.h"

// A serial control without a line: it records what is written and lets the test (or a fuzz target,
// or a benchmark) feed received bytes and make opening fail.
class FakeComm final : public serial::CommControl
{
    Q_OBJECT

public:
    using CommControl::CommControl;

    // What the test sets up.
    bool portExists = true;        // opening fails while false
    bool failWrites = false;       // writes fail

    // What the jobs did.
    QList<QByteArray> written;     // every write, in order
    int port = 0;                  // the port number set
    int baud = 0;
    int threshold = 1;             // the receive threshold asked last
    int opens = 0;
    int closes = 0;
    int baudAtOpen = 0;            // the baud in force at the last opening

    // Both refused while the port is open, as the real control does.
    void setPortNumber(int number) override
    {
        if (!m_open)
            port = number;
    }
    int portNumber() const override { return port; }
    bool setBaud(int b) override
    {
        if (m_open)
            return false;
        baud = b;
        return true;
    }
    bool open() override
    {
        if (m_open)
            return true;
        if (!portExists) {
            m_error = QStringLiteral("COM%1: no such device").arg(port);
            return false;
        }
        m_open = true;
        ++opens;
        baudAtOpen = baud;
        return true;
    }
    void close() override
    {
        if (!m_open)
            return;
        m_open = false;
        ++closes;
    }
    bool isOpen() const override { return m_open; }
    void holdBack(int bytes) override { threshold = bytes; }
    bool write(const QByteArray &bytes) override
    {
        if (!m_open || failWrites) {
            m_error = QStringLiteral("Port not open");
            return false;
        }
        written.append(bytes);
        return true;
    }
    QString errorString() const override { return m_error; }
    QString device() const override { return QStringLiteral("/dev/fake-com%1").arg(port); }

    // Bytes arrive from the line, handed over at once as the real control hands them.
    void receive(const QByteArray &bytes)
    {
        if (m_open && !bytes.isEmpty())
            emit received(bytes);
    }
    // The device goes away under an open port.
    void lose()
    {
        m_open = false;
        m_error = QStringLiteral("COM%1: device gone").arg(port);
        emit portLost(m_error);
    }

private:
    bool m_open = false;
    QString m_error;
};
