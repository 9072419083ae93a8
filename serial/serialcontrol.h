#pragma once

#include "serial/commcontrol.h"

#include <QSerialPort>

namespace serial {

// The serial communications control on a real serial port (QSerialPort).
class SerialControl final : public CommControl
{
    Q_OBJECT

public:
    explicit SerialControl(QObject *parent = nullptr);
    ~SerialControl() override;

    void setCommPort(int port) override;
    int CommPort() const override;
    [[nodiscard]] bool setSettings(const QString &settings) override;
    bool PortOpen() const override;
    [[nodiscard]] bool setPortOpen(bool open) override;
    void setInputMode(int mode) override;
    void setInputLen(int length) override;
    int InBufferCount() const override;
    [[nodiscard]] bool setInBufferCount(int count) override;
    [[nodiscard]] bool setOutBufferCount(int count) override;
    void setSThreshold(int threshold) override;
    void setRThreshold(int threshold) override;
    [[nodiscard]] bool Output(const QByteArray &bytes) override;
    QByteArray Input() override;
    int CommEvent() const override;
    QString errorString() const override;

private:
    QSerialPort m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_inputMode = comInputModeText;
    int m_inputLen = 0;
    int m_sThreshold = 0;
    int m_rThreshold = 0;
    int m_commEvent = 0;
    QString m_error;
};

} // namespace serial
