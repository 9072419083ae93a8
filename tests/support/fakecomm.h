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
    bool failOutput = false;
    // The clock received bytes are timed on; without one they leave no time behind, and the
    // line is silent at once after every reply.
    std::function<std::chrono::steady_clock::time_point()> now;

    // What the jobs did.
    QList<QByteArray> written;     // every Output, in order
    QString settings;
    int commPort = 0;
    int inputMode = -1;
    int inputLen = -1;
    int rThreshold = -1;
    int discards = 0;              // InBufferCount = 0
    int opens = 0;
    int closes = 0;
    QString settingsAtOpen;        // Settings in force at the last opening

    void setCommPort(int port) override { commPort = port; }
    int CommPort() const override { return commPort; }
    bool setSettings(const QString &s) override { settings = s; return true; }
    bool PortOpen() const override { return m_open; }
    bool setPortOpen(bool open) override
    {
        if (open == m_open)
            return true;
        if (open && !portExists) {
            m_error = QStringLiteral("COM%1: no such device").arg(commPort);
            return false;
        }
        m_open = open;
        ++(open ? opens : closes);
        if (open)
            settingsAtOpen = settings;
        else
            m_waiting.clear();
        return true;
    }
    void setInputMode(int mode) override { inputMode = mode; }
    void setInputLen(int length) override { inputLen = length; }
    int InBufferCount() const override { return int(m_waiting.size()); }
    bool setInBufferCount(int count) override
    {
        if (count == 0) {
            m_waiting.clear();
            ++discards;
        }
        return true;
    }
    bool setOutBufferCount(int) override { return true; }
    void setRThreshold(int threshold) override { rThreshold = threshold; }
    bool Output(const QByteArray &bytes) override
    {
        if (!m_open || failOutput) {
            m_error = QStringLiteral("Port not open");
            return false;
        }
        written.append(bytes);
        return true;
    }
    QString errorString() const override { return m_error; }
    std::chrono::steady_clock::time_point lastReceived() const override { return m_lastReceived; }
    QString device() const override { return QStringLiteral("/dev/fake-com%1").arg(commPort); }

    // Bytes arrive on the line; when they reach the threshold OnComm hands over everything
    // waiting, as the real control does.
    void receive(const QByteArray &bytes)
    {
        if (now && !bytes.isEmpty())
            m_lastReceived = now();
        m_waiting.append(bytes);
        if (rThreshold > 0 && m_waiting.size() >= rThreshold)
            raiseReceive();
    }
    // Raises the receive event now with whatever is waiting, also nothing.
    void raiseReceive() { emit OnComm(std::exchange(m_waiting, {})); }
    // Raises the receive event with exactly these bytes, whatever is waiting.
    void deliver(const QByteArray &bytes) { emit OnComm(bytes); }
    // The device goes away under an open port.
    void lose()
    {
        m_open = false;
        m_waiting.clear();
        m_error = QStringLiteral("COM%1: device gone").arg(commPort);
        emit PortLost(m_error);
    }

private:
    bool m_open = false;
    QByteArray m_waiting;
    QString m_error;
    std::chrono::steady_clock::time_point m_lastReceived{};
};
