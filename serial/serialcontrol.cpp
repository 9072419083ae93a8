#include "serial/serialcontrol.h"

#include "serial/portnames.h"
#include "serial/ports.h"
#include "serial/settingsfile.h"
#ifndef Q_OS_WIN
#include "serial/deviceopening.h"
#endif

#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <utility>

#ifndef Q_OS_WIN
#include <poll.h>
#endif

namespace serial {

namespace {

bool isAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QChar parityLetter(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::EvenParity: return QLatin1Char('E');
    case QSerialPort::OddParity: return QLatin1Char('O');
    case QSerialPort::MarkParity: return QLatin1Char('M');
    case QSerialPort::SpaceParity: return QLatin1Char('S');
    case QSerialPort::NoParity: break;
    }
    return QLatin1Char('N');
}

// The errors that a device gone away gives, and also a device that only takes no bytes for the
// moment (a full output queue): the port does not tell which (EAGAIN, EIO and EBADF all give a
// resource error).
bool mayMeanDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

#ifndef Q_OS_WIN
// The path a device is opened by, as every program of the tool opens it (serial/deviceopening.h).
QString openingPath(const QString &device)
{
    return QString::fromLocal8Bit(serial::openingPath(device.toLocal8Bit().toStdString()));
}

// What to do about missing rights to the device opened by `path`, as the command line says it.
QString rightsHint(const std::string &path)
{
    const std::optional<RightsAdvice> advice = rightsAdvice(path);
    return advice ? QString::fromUtf8(rightsAdviceText(*advice, true)) : QString();
}
#endif

} // namespace

SerialControl::SerialControl(QObject *parent)
    : CommControl(parent)
    , m_port(this)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialControl::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialControl::onErrorOccurred);
}

SerialControl::~SerialControl()
{
    if (m_port.isOpen())
        close();
}

void SerialControl::setCommPort(int port)
{
    if (m_port.isOpen()) {
        fail(QStringLiteral("串口 %1 已打开，不能更换端口，请先关闭串口。").arg(portLabel()));
        return;
    }
    if (port < 1) {
        fail(QStringLiteral("端口号 %1 无效，端口号从 1 开始（1 即 COM1）。").arg(port));
        return;
    }
    m_commPort = port;
}

int SerialControl::CommPort() const
{
    return m_commPort;
}

bool SerialControl::setSettings(const QString &settings)
{
    const std::optional<LineSettings> line = parseSettings(settings);
    if (!line) {
        fail(QStringLiteral("串口参数“%1”无效，应写成“波特率,校验位,数据位,停止位”，"
                            "例如 9600,N,8,1。").arg(settings));
        return false;
    }
    if (m_port.isOpen() && !applySettings(*line))
        return false;
    m_line = *line;
    return true;
}

QString SerialControl::Settings() const
{
    return settingsText(m_line);
}

bool SerialControl::PortOpen() const
{
    return m_port.isOpen();
}

bool SerialControl::setPortOpen(bool open)
{
    if (!open) {
        // Closing a closed port is harmless.
        if (m_port.isOpen())
            close();
        return true;
    }
    if (m_port.isOpen()) {
        fail(QStringLiteral("串口 %1 已经打开。").arg(portLabel()));
        return false;
    }
    return this->open();
}

void SerialControl::setInputMode(int mode)
{
    if (mode != comInputModeText && mode != comInputModeBinary) {
        fail(QStringLiteral("输入方式 %1 无效，应为 0（文本）或 1（二进制）。").arg(mode));
        return;
    }
    // Input yields the received bytes unchanged in both modes.
    m_inputMode = mode;
}

int SerialControl::InputMode() const
{
    return m_inputMode;
}

void SerialControl::setInputLen(int length)
{
    if (length < 0) {
        fail(QStringLiteral("InputLen 不能为负数（%1）。").arg(length));
        return;
    }
    m_inputLen = length;
}

int SerialControl::InputLen() const
{
    return m_inputLen;
}

int SerialControl::InBufferCount() const
{
    return static_cast<int>(m_waiting.size());
}

bool SerialControl::setInBufferCount(int count)
{
    if (count != 0) {
        fail(QStringLiteral("InBufferCount 只能设为 0（丢弃等待的数据），不能设为 %1。").arg(count));
        return false;
    }
    if (!m_port.isOpen())
        return true;
    // Both what the control holds and what the system still holds for the device.
    m_waiting.clear();
    if (!m_port.clear(QSerialPort::Input)) {
        fail(QStringLiteral("串口 %1 无法丢弃接收的数据（%2）。")
                 .arg(portLabel(), m_port.errorString()));
        m_port.clearError();
        return false;
    }
    return true;
}

bool SerialControl::setOutBufferCount(int count)
{
    if (count != 0) {
        fail(QStringLiteral("OutBufferCount 只能设为 0（丢弃待发的数据），不能设为 %1。")
                 .arg(count));
        return false;
    }
    if (!m_port.isOpen())
        return true;
    if (!m_port.clear(QSerialPort::Output)) {
        fail(QStringLiteral("串口 %1 无法丢弃待发的数据（%2）。")
                 .arg(portLabel(), m_port.errorString()));
        m_port.clearError();
        return false;
    }
    return true;
}

void SerialControl::setRThreshold(int threshold)
{
    if (threshold < 0) {
        fail(QStringLiteral("RThreshold 不能为负数（%1）。").arg(threshold));
        return;
    }
    m_rThreshold = threshold;
    // Enough bytes may already wait: the event then follows once the caller's handler is done,
    // never from inside this call.
    if (threshold > 0 && InBufferCount() >= threshold)
        QMetaObject::invokeMethod(this, [this] { raiseReceiveIfDue(); }, Qt::QueuedConnection);
}

int SerialControl::RThreshold() const
{
    return m_rThreshold;
}

bool SerialControl::Output(const QByteArray &bytes)
{
    if (!m_port.isOpen()) {
        fail(QStringLiteral("串口未打开，不能发送。"));
        return false;
    }
    if (bytes.isEmpty())
        return true;
    const qint64 waiting = m_port.bytesToWrite();
    if (waiting + bytes.size() > kOutBufferSize) {
        fail(QStringLiteral("串口 %1 发送失败：设备还没有取走等待发送的 %2 个字节，"
                            "等待发送的数据最多 %3 个字节。")
                 .arg(portLabel())
                 .arg(waiting)
                 .arg(kOutBufferSize));
        return false;
    }
    if (m_port.write(bytes) != bytes.size()) {
        fail(QStringLiteral("串口 %1 发送失败（%2）。").arg(portLabel(), m_port.errorString()));
        m_port.clearError();
        return false;
    }
    // On the line now, without waiting: the request would otherwise go out only after the event
    // loop has repainted what the send changed. Behind bytes that still wait, or into a device
    // without room, the port writes them as the device takes them instead: forcing them in then
    // fails only because the device is full.
    if (waiting == 0 && deviceHasRoom())
        (void)m_port.flush();
    return true;
}

QByteArray SerialControl::Input()
{
    if (!m_port.isOpen())
        return {};
    QByteArray bytes;
    if (m_inputLen > 0 && m_inputLen < m_waiting.size()) {
        bytes = m_waiting.left(m_inputLen);
        m_waiting.remove(0, m_inputLen);
    } else {
        bytes = std::exchange(m_waiting, {});
    }
    return bytes;
}

QString SerialControl::errorString() const
{
    return m_error;
}

QString SerialControl::device() const
{
    return m_device;
}

std::optional<SerialControl::LineSettings> SerialControl::parseSettings(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;
    const QString baud = fields.at(0).trimmed();
    const QString parity = fields.at(1).trimmed().toUpper();
    const QString dataBits = fields.at(2).trimmed();
    const QString stopBits = fields.at(3).trimmed();

    LineSettings line;
    bool ok = false;
    line.baudRate = baud.toInt(&ok);
    if (!isAllDigits(baud) || !ok || line.baudRate <= 0)
        return std::nullopt;

    if (parity == QLatin1String("N"))
        line.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        line.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        line.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        line.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        line.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    if (dataBits == QLatin1String("5"))
        line.dataBits = QSerialPort::Data5;
    else if (dataBits == QLatin1String("6"))
        line.dataBits = QSerialPort::Data6;
    else if (dataBits == QLatin1String("7"))
        line.dataBits = QSerialPort::Data7;
    else if (dataBits == QLatin1String("8"))
        line.dataBits = QSerialPort::Data8;
    else
        return std::nullopt;

    if (stopBits == QLatin1String("1"))
        line.stopBits = QSerialPort::OneStop;
    else if (stopBits == QLatin1String("2"))
        line.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return line;
}

QString SerialControl::settingsText(const LineSettings &line)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(line.baudRate)
        .arg(parityLetter(line.parity))
        .arg(static_cast<int>(line.dataBits))
        .arg(line.stopBits == QSerialPort::TwoStop ? 2 : 1);
}

bool SerialControl::applySettings(const LineSettings &line)
{
    const LineSettings before = m_line;
    const bool applied = m_port.setBaudRate(line.baudRate) && m_port.setParity(line.parity)
        && m_port.setDataBits(line.dataBits) && m_port.setStopBits(line.stopBits);
    if (applied)
        return true;
    fail(QStringLiteral("串口 %1 不支持参数“%2”（%3）。")
             .arg(portLabel(), settingsText(line), m_port.errorString()));
    m_port.clearError();
    // Back to the line format that was in force.
    (void)(m_port.setBaudRate(before.baudRate) && m_port.setParity(before.parity)
           && m_port.setDataBits(before.dataBits) && m_port.setStopBits(before.stopBits));
    m_port.clearError();
    return false;
}

bool SerialControl::open()
{
    // The device is looked up at every opening: an adapter plugged in since is found.
    m_device = resolvePort(portName(m_commPort)).device;
#ifdef Q_OS_WIN
    m_openedPath = m_device;
#else
    m_openedPath = openingPath(m_device);
#endif
    m_port.setPortName(m_openedPath);
    // Stored now, applied by the opening itself.
    (void)m_port.setBaudRate(m_line.baudRate);
    (void)m_port.setParity(m_line.parity);
    (void)m_port.setDataBits(m_line.dataBits);
    (void)m_port.setStopBits(m_line.stopBits);
    (void)m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(kReadChunk);
    if (!m_port.open(QIODevice::ReadWrite)) {
        fail(openFailure());
        m_port.clearError();
        return false;
    }
    // The modem lines as a comm control leaves them: DTR on, RTS off. A pseudo-terminal has no
    // modem lines; that refusal is harmless.
    (void)m_port.setDataTerminalReady(true);
    (void)m_port.setRequestToSend(false);
    // A fresh opening starts with nothing waiting, also nothing from before it was opened.
    (void)m_port.clear(QSerialPort::AllDirections);
    m_waiting.clear();
    m_lastReceived = {};
    m_port.clearError();
    return true;
}

void SerialControl::close()
{
    m_port.close();
    m_port.clearError();
    m_waiting.clear();
}

void SerialControl::fail(const QString &why)
{
    m_error = why;
}

QString SerialControl::portLabel() const
{
    return QStringLiteral("%1（%2）").arg(portName(m_commPort), m_device);
}

QString SerialControl::openFailure() const
{
    const QString &device = m_device;
    const QString port = portName(m_commPort);
    const QString missing = QStringLiteral("串口 %1 无法打开：设备 %2 不存在。").arg(port, device);
#ifdef Q_OS_WIN
    switch (m_port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return missing;
    case QSerialPort::PermissionError:
        return QStringLiteral("串口 %1 无法打开：已被其他程序占用。").arg(port);
    default:
        break;
    }
#else
    const QString path = openingPath(device);
    const std::string opened = path.toLocal8Bit().toStdString();
    // A refusal by permission is the lock of another program, its exclusive use, or missing
    // rights: the device itself tells which.
    const int error = m_port.error() == QSerialPort::DeviceNotFoundError ? ENOENT
        : m_port.error() == QSerialPort::PermissionError                 ? EBUSY
                                                                         : EIO;
    switch (openingFailure(opened, error)) {
    case OpeningFailure::Missing:
        return missing
            + QStringLiteral("可在设置文件 %1 中写 %2=/dev/ttyUSB0 指定设备，"
                             "或用环境变量 VR2750K_COM%3、命令行选项 --port %2=设备。")
                  .arg(settingsFilePath(), port)
                  .arg(m_commPort);
    case OpeningFailure::LockNameTooLong:
        return QStringLiteral("串口 %1 无法打开：设备路径 %2 太长，它的锁文件名超过系统允许的 "
                              "%3 个字节。请用较短的路径或链接指定设备。")
            .arg(port, path)
            .arg(NAME_MAX);
    case OpeningFailure::NoRights:
        return QStringLiteral("串口 %1 无法打开：没有设备 %2 的读写权限。").arg(port, device)
            + rightsHint(opened);
    case OpeningFailure::Busy:
        return QStringLiteral("串口 %1 无法打开：设备 %2 已被其他程序占用。").arg(port, device);
    case OpeningFailure::NotSerial:
    case OpeningFailure::Other:
        break;
    }
#endif
    return QStringLiteral("串口 %1 无法打开：设备 %2 出错（%3）。")
        .arg(port, device, m_port.errorString());
}

void SerialControl::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    if (!bytes.isEmpty())
        m_lastReceived = std::chrono::steady_clock::now();
    m_waiting += bytes;
    const qint64 excess = m_waiting.size() - kInBufferSize;
    if (excess > 0)
        m_waiting.remove(0, excess);
    raiseReceiveIfDue();
}

void SerialControl::onErrorOccurred(QSerialPort::SerialPortError error)
{
    if (!mayMeanDeviceGone(error) || !m_port.isOpen())
        return;
    const QString why = m_port.errorString();
    if (!deviceGone()) {
        // Only busy (a full output queue) or a passing fault: the port goes on. What waits to be
        // written goes out as the device takes it; reading, which the port stops after such an
        // error, starts again once this notification is over.
        m_port.clearError();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_port.isOpen())
                    m_port.setReadBufferSize(kReadChunk);
            },
            Qt::QueuedConnection);
        return;
    }
    close();
    fail(QStringLiteral("串口 %1 的设备已断开（%2）。").arg(portLabel(), why));
    // Announced once the port's own notification is over.
    QMetaObject::invokeMethod(
        this, [this, reason = m_error] { emit PortLost(reason); }, Qt::QueuedConnection);
}

// Whether the open port's device has gone away: its node no longer exists, or its handle reports
// a hang-up, an error or no device behind it.
bool SerialControl::deviceGone() const
{
#ifdef Q_OS_WIN
    // Windows reports a missing device by these errors alone.
    return true;
#else
    pollfd state{m_port.handle(), POLLIN | POLLOUT, 0};
    if (state.fd < 0)
        return true;
    int ready;
    do {
        ready = ::poll(&state, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (state.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return true;
    return !QFileInfo::exists(m_openedPath);
#endif
}

// Whether the open port's device takes bytes now without blocking.
bool SerialControl::deviceHasRoom() const
{
#ifdef Q_OS_WIN
    return true;
#else
    pollfd state{m_port.handle(), POLLOUT, 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & POLLOUT);
#endif
}

void SerialControl::raiseReceiveIfDue()
{
    if (m_rThreshold <= 0 || InBufferCount() < m_rThreshold)
        return;
    const QByteArray received = Input();
    (void)setInBufferCount(0);  // what the system still holds; failing that is harmless here
    emit OnComm(received);
}

} // namespace serial
