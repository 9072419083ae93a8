#pragma once

#include "serial/commcontrol.h"

#include <QSerialPort>

#include <optional>

namespace serial {

// The serial communications control on a real serial port (QSerialPort).
//
// Received bytes wait in the control until Input takes them, InBufferCount 0 discards them, or
// they reach RThreshold: OnComm then hands them over at once, and, when RThreshold is set while
// enough bytes already wait, right after the caller's handler has returned. Output that the device
// does not take at once waits in the control, at most kOutBufferSize bytes, and goes out as the
// device takes it: a device that stops taking bytes for a while (a full output queue) keeps its
// port. A failure of the port closes it and raises PortLost once only when the device is really
// gone (its node removed, its handle hung up or in error). Nothing here waits for the line.
class SerialControl final : public CommControl
{
    Q_OBJECT

public:
    // The most bytes kept waiting; beyond it the oldest waiting bytes are dropped.
    static constexpr qint64 kInBufferSize = 64 * 1024;
    // The most the port itself holds between two reads. Each read from the device reserves this
    // much of the port's buffer, so it is kept small: replies come a byte or a few at a time.
    static constexpr qint64 kReadChunk = 4096;
    // The most bytes kept waiting to be written while the device takes none (512 requests of 8
    // bytes); Output beyond it is refused.
    static constexpr qint64 kOutBufferSize = 4096;

    explicit SerialControl(QObject *parent = nullptr);
    ~SerialControl() override;

    void setCommPort(int port) override;
    int CommPort() const override;
    [[nodiscard]] bool setSettings(const QString &settings) override;
    QString Settings() const;
    bool PortOpen() const override;
    [[nodiscard]] bool setPortOpen(bool open) override;
    void setInputMode(int mode) override;
    int InputMode() const;
    void setInputLen(int length) override;
    int InputLen() const;
    int InBufferCount() const override;
    [[nodiscard]] bool setInBufferCount(int count) override;
    [[nodiscard]] bool setOutBufferCount(int count) override;
    void setRThreshold(int threshold) override;
    int RThreshold() const;
    [[nodiscard]] bool Output(const QByteArray &bytes) override;
    QByteArray Input();  // takes the waiting bytes
    QString errorString() const override;
    std::chrono::steady_clock::time_point lastReceived() const override { return m_lastReceived; }
    QString device() const override;

private:
    // The line format of a Settings text.
    struct LineSettings
    {
        qint32 baudRate = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };

    static std::optional<LineSettings> parseSettings(const QString &text);
    static QString settingsText(const LineSettings &line);
    [[nodiscard]] bool applySettings(const LineSettings &line);
    [[nodiscard]] bool open();
    void close();
    void fail(const QString &why);
    QString portLabel() const;
    QString openFailure() const;

    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    bool deviceGone() const;
    bool deviceHasRoom() const;
    void raiseReceiveIfDue();

    QSerialPort m_port;
    QByteArray m_waiting;          // received and not yet taken, at most kInBufferSize
    int m_commPort = 1;
    QString m_device;  // what m_commPort stood for at the last opening
    QString m_openedPath;  // the path it was opened by
    LineSettings m_line;
    int m_inputMode = comInputModeText;
    int m_inputLen = 0;
    int m_rThreshold = 0;
    QString m_error;
    std::chrono::steady_clock::time_point m_lastReceived{};
};

} // namespace serial
