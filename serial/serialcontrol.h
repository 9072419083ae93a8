#pragma once

#include "serial/commcontrol.h"

#include <QSerialPort>

namespace serial {

class Ports;

// The serial control on a real serial port (QSerialPort).
//
// Received bytes are handed over as the port reads them; the receive threshold is the terminal's
// own (serial/receivethreshold.h), so that the port wakes once for a reply's bytes and not for
// each. Output that the device does not take at once waits in the control, at most kOutBufferSize
// bytes, and goes out as the device takes it: a device that stops taking bytes for a while (a full
// output queue) keeps its port. A failure of the port closes it and raises portLost once only
// when the device is really gone (its node removed, its handle hung up or in error). Nothing here
// waits for the line.
class SerialControl final : public CommControl
{
    Q_OBJECT

public:
    // The most the port itself holds between two reads. Each read from the device reserves this
    // much of the port's buffer, so it is kept small: replies come a byte or a few at a time.
    static constexpr qint64 kReadChunk = 4096;
    // The most bytes kept waiting to be written while the device takes none (512 requests of 8
    // bytes); a write beyond it is refused.
    static constexpr qint64 kOutBufferSize = 4096;

    // `ports` says what the port numbers stand for; it outlives the control.
    explicit SerialControl(Ports &ports, QObject *parent = nullptr);
    ~SerialControl() override;

    void setPortNumber(int number) override;
    int portNumber() const override;
    [[nodiscard]] bool setBaud(int baud) override;
    int baud() const;
    [[nodiscard]] bool open() override;
    void close() override;
    bool isOpen() const override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    void holdBack(int bytes) override;
    void readPending() override;
    QString errorString() const override;
    QString device() const override;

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

    Ports &m_ports;
    QSerialPort m_port;
    int m_portNumber = 1;
    QString m_device;  // what m_portNumber stood for at the last opening
    QString m_openedPath;  // the path it was opened by
    qint32 m_baud = 9600;
    int m_threshold = 1;  // the receive threshold in force on the open port
    QString m_error;
    int m_systemError = 0;  // the error number of the port's last failure; 0 for none
};

} // namespace serial
