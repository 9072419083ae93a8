#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>

#include "serial/commcontrol.h"

// A serial control without a line: it records what is written and lets the test (or a fuzz target,
// or a benchmark) feed received bytes, make opening fail, and raise receive events by hand.
class FakeComm final : public serial::CommControl
{
    Q_OBJECT

public:
    using CommControl::CommControl;

    // What the test sets up.
    bool portExists = true;        // opening fails while false
    bool failWrites = false;       // writes fail
    // The clock received bytes are timed on; without one they leave no time behind, and the
    // line is silent at once after every reply.
    std::function<std::chrono::steady_clock::time_point()> now;

    // What the jobs did.
    QList<QByteArray> written;     // every write, in order
    int port = 0;                  // the port number set
    int baud = 0;
    int replyBytes = -1;           // the reply expected, in bytes
    int discards = 0;              // discardInput calls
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
        m_waiting.clear();
    }
    bool isOpen() const override { return m_open; }
    bool discardInput() override
    {
        m_waiting.clear();
        ++discards;
        return true;
    }
    void expectReply(int bytes) override { replyBytes = bytes; }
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
    std::chrono::steady_clock::time_point lastReceived() const override { return m_lastReceived; }
    QString device() const override { return QStringLiteral("/dev/fake-com%1").arg(port); }

    // Received bytes not handed over yet.
    int bytesWaiting() const { return int(m_waiting.size()); }

    // Bytes arrive on the line; when they reach the count expected replyReady hands over
    // everything waiting, as the real control does.
    void receive(const QByteArray &bytes)
    {
        if (now && !bytes.isEmpty())
            m_lastReceived = now();
        m_waiting.append(bytes);
        if (replyBytes > 0 && m_waiting.size() >= replyBytes)
            raiseReceive();
    }
    // Raises the receive event now with whatever is waiting, also nothing.
    void raiseReceive() { emit replyReady(std::exchange(m_waiting, {})); }
    // Raises the receive event with exactly these bytes, whatever is waiting.
    void deliver(const QByteArray &bytes) { emit replyReady(bytes); }
    // The device goes away under an open port.
    void lose()
    {
        m_open = false;
        m_waiting.clear();
        m_error = QStringLiteral("COM%1: device gone").arg(port);
        emit portLost(m_error);
    }

private:
    bool m_open = false;
    QByteArray m_waiting;
    QString m_error;
    std::chrono::steady_clock::time_point m_lastReceived{};
};
