#pragma once

#include "serial/commcontrol.h"

#include <QSerialPort>

namespace serial {

// The serial control on a real serial port (QSerialPort).
//
// Received bytes wait in the control until discardInput drops them or they reach the count
// expected: replyReady then hands them over at once, and, when the count is set while enough bytes
// already wait, right after the caller's handler has returned. Output that the device does not
// take at once waits in the control, at most kOutBufferSize bytes, and goes out as the device
// takes it: a device that stops taking bytes for a while (a full output queue) keeps its port. A
// failure of the port closes it and raises portLost once only when the device is really gone (its
// node removed, its handle hung up or in error). Nothing here waits for the line.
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
    // bytes); a write beyond it is refused.
    static constexpr qint64 kOutBufferSize = 4096;

    explicit SerialControl(QObject *parent = nullptr);
    ~SerialControl() override;

    void setPortNumber(int number) override;
    int portNumber() const override;
    [[nodiscard]] bool setBaud(int baud) override;
    int baud() const;
    [[nodiscard]] bool open() override;
    void close() override;
    bool isOpen() const override;
    [[nodiscard]] bool discardInput() override;
    void expectReply(int bytes) override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    QString errorString() const override;
    std::chrono::steady_clock::time_point lastReceived() const override { return m_lastReceived; }
    QString device() const override;

    // Received bytes not handed over yet.
    int bytesWaiting() const;

private:
    void fail(const QString &why);
    QString portLabel() const;
    QString openFailure() const;
    // Why the port's last failed call failed, in the language of the messages: the system's reason
    // for the error number reported with it (i18n/systemerror.h), else the port's own words.
    QString portError() const;

    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    bool deviceGone() const;
    bool deviceHasRoom() const;
    void raiseReplyIfDue();

    QSerialPort m_port;
    QByteArray m_waiting;  // received and not handed over yet, at most kInBufferSize
    int m_portNumber = 1;
    QString m_device;  // what m_portNumber stood for at the last opening
    QString m_openedPath;  // the path it was opened by
    qint32 m_baud = 9600;
    int m_replyBytes = 0;  // the count of waiting bytes that raises replyReady; 0 for none
    QString m_error;
    int m_systemError = 0;  // the error number of the port's last failure; 0 for none
    std::chrono::steady_clock::time_point m_lastReceived{};
};

} // namespace serial
