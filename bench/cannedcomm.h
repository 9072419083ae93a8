#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

#include "serial/commcontrol.h"

// A serial control whose line always holds the reply it was last given: an open port, writes
// that go nowhere, and a receive event for every dispatch.
class CannedComm final : public serial::CommControl
{
public:
    void feed(QByteArray reply) { m_waiting = std::move(reply); }

    void setCommPort(int port) override { m_port = port; }
    int CommPort() const override { return m_port; }
    bool setSettings(const QString &) override { return true; }
    bool PortOpen() const override { return true; }
    bool setPortOpen(bool) override { return true; }
    void setInputMode(int) override {}
    void setInputLen(int) override {}
    int InBufferCount() const override { return int(m_waiting.size()); }
    bool setInBufferCount(int) override
    {
        m_waiting.clear();
        return true;
    }
    bool setOutBufferCount(int) override { return true; }
    void setSThreshold(int) override {}
    void setRThreshold(int) override {}
    bool Output(const QByteArray &) override { return true; }
    QByteArray Input() override { return std::exchange(m_waiting, {}); }
    int CommEvent() const override { return comEvReceive; }
    QString errorString() const override { return {}; }

private:
    int m_port = 1;
    QByteArray m_waiting;
};
