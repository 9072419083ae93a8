#include "serial/serialcontrol.h"

#include "i18n/systemerror.h"
#include "serial/porterrornumber.h"
#include "serial/portnames.h"
#include "serial/ports.h"
#include "serial/receivethreshold.h"
#include "serial/deviceopening.h"
#include "serial/portholder.h"
#ifdef Q_OS_LINUX
#include "serial/diagnostics.h"
#include "serial/lowlatency.h"
#endif

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

#include <poll.h>

namespace serial {

namespace {

// The errors that a device gone away gives, and also a device that only takes no bytes for the
// moment (a full output queue): the port does not tell which (EAGAIN, EIO and EBADF all give a
// resource error).
bool mayMeanDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

// The path a device is opened by, as every program of the tool opens it (serial/deviceopening.h).
QString openingPath(const QString &device)
{
    return QString::fromLocal8Bit(serial::openingPath(device.toLocal8Bit().toStdString()));
}

// What to do about missing rights to the device opened by `path`, as the command line says it;
// nothing when the device cannot be looked at.
std::optional<QString> rightsHint(const std::string &path)
{
    const std::optional<RightsAdvice> advice = rightsAdvice(path);
    if (!advice)
        return std::nullopt;
    const QString text =
        QCoreApplication::translate("DeviceOpening", rightsAdviceSource(advice->kind));
    return QString::fromStdString(rightsAdviceText(*advice, text.toStdString()));
}

// Why `port` (its device `device`) could not be opened while another program holds it: that
// program where it can be found, otherwise the likely ones that this user cannot see.
QString busyFailure(const QString &port, const QString &device,
                    const std::optional<PortHolder> &holder)
{
    if (!holder)
        return SerialControl::tr("串口 %1 无法打开：设备 %2 已被其他程序占用，"
                                 "可能是以 root 身份运行的程序（如 ModemManager、brltty）。")
            .arg(port, device);
    const QString pid = QString::number(holder->pid);
    if (holder->command.empty())
        return SerialControl::tr("串口 %1 无法打开：设备 %2 已被其他程序占用（进程 %3）。")
            .arg(port, device, pid);
    return SerialControl::tr("串口 %1 无法打开：设备 %2 已被其他程序占用（进程 %3，%4）。")
        .arg(port, device, pid, QString::fromStdString(holder->command));
}

#ifdef Q_OS_LINUX
// Low latency asked of the driver of the port just opened as `fd` by `path`; an adapter whose
// latency timer still holds replies back is told of on standard error, once a run.
void askForLowLatency(int fd, const QString &path, const QString &label)
{
    const LatencyCheck check = latencyAdvisor().opened(fd, path.toLocal8Bit().toStdString());
    if (!check.slowTimer)
        return;
    const QString attribute = QString::fromLocal8Bit(check.slowTimer->attribute);
    reportDiagnostic(QStringLiteral("vr2750k-tool: ")
                     + SerialControl::tr(
                         "串口 %1 的 USB 适配器每 %2 毫秒才转发一次收到的数据（延迟定时器 %3），"
                         "每次轮询最多因此多等 %2 毫秒。本软件包的 udev 规则在插入适配器时把它设为 "
                         "1 毫秒：请重新插拔适配器；或者执行 echo 1 | sudo tee %3（到下次插入为止）。")
                         .arg(label, QString::number(check.slowTimer->ms), attribute));
}
#endif

} // namespace

SerialControl::SerialControl(Ports &ports, QObject *parent)
    : CommControl(parent)
    , m_ports(ports)
    , m_port(this)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialControl::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialControl::onErrorOccurred);
}

SerialControl::~SerialControl()
{
    close();
}

void SerialControl::setPortNumber(int number)
{
    if (m_port.isOpen()) {
        fail(tr("串口 %1 已打开，不能更换端口，请先关闭串口。").arg(portLabel()));
        return;
    }
    if (number < 1) {
        fail(tr("端口号 %1 无效，端口号从 1 开始（1 即 COM1）。").arg(number));
        return;
    }
    m_portNumber = number;
}

int SerialControl::portNumber() const
{
    return m_portNumber;
}

bool SerialControl::setBaud(int baud)
{
    if (m_port.isOpen()) {
        fail(tr("串口 %1 已打开，不能更改波特率，请先关闭串口。").arg(portLabel()));
        return false;
    }
    if (baud <= 0) {
        fail(tr("波特率 %1 无效。").arg(baud));
        return false;
    }
    m_baud = baud;
    return true;
}

int SerialControl::baud() const
{
    return m_baud;
}

bool SerialControl::open()
{
    if (m_port.isOpen()) {
        fail(tr("串口 %1 已经打开。").arg(portLabel()));
        return false;
    }
    // The device is looked up at every opening: an adapter plugged in since is found.
    m_device = m_ports.resolve(portName(m_portNumber)).device;
    m_openedPath = openingPath(m_device);
    m_port.setPortName(m_openedPath);
    // Stored now, applied by the opening itself.
    (void)m_port.setBaudRate(m_baud);
    (void)m_port.setParity(QSerialPort::NoParity);
    (void)m_port.setDataBits(QSerialPort::Data8);
    (void)m_port.setStopBits(QSerialPort::OneStop);
    (void)m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(kReadChunk);
    errno = 0;
    if (!m_port.open(QIODevice::ReadWrite)) {
        fail(openFailure());
        m_port.clearError();
        return false;
    }
#ifdef Q_OS_LINUX
    askForLowLatency(int(m_port.handle()), m_openedPath, portLabel());
#endif
    // The modem lines as a comm control leaves them: DTR on, RTS off. A pseudo-terminal has no
    // modem lines; that refusal is harmless.
    (void)m_port.setDataTerminalReady(true);
    (void)m_port.setRequestToSend(false);
    // A fresh opening starts with nothing waiting, also nothing from before it was opened.
    (void)m_port.clear(QSerialPort::AllDirections);
    m_threshold = 1;
    (void)setReceiveThreshold(m_port.handle(), m_threshold);
    m_port.clearError();
    return true;
}

// What waits to be written is dropped with the port.
void SerialControl::close()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_port.clearError();
}

bool SerialControl::isOpen() const
{
    return m_port.isOpen();
}

bool SerialControl::write(const QByteArray &bytes)
{
    if (!m_port.isOpen()) {
        fail(tr("串口未打开，不能发送。"));
        return false;
    }
    if (bytes.isEmpty())
        return true;
    const qint64 waiting = m_port.bytesToWrite();
    if (waiting + bytes.size() > kOutBufferSize) {
        fail(tr("串口 %1 发送失败：设备还没有取走等待发送的 %2 个字节，"
                "等待发送的数据最多 %3 个字节。")
                 .arg(portLabel(), QString::number(waiting), QString::number(kOutBufferSize)));
        return false;
    }
    errno = 0;
    if (m_port.write(bytes) != bytes.size()) {
        fail(tr("串口 %1 发送失败（%2）。").arg(portLabel(), portError()));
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

QString SerialControl::errorString() const
{
    return m_error;
}

QString SerialControl::device() const
{
    return m_device;
}

void SerialControl::fail(const QString &why)
{
    m_error = why;
}

QString SerialControl::portLabel() const
{
    return tr("%1（%2）").arg(portName(m_portNumber), m_device);
}

QString SerialControl::openFailure() const
{
    const QString &device = m_device;
    const QString port = portName(m_portNumber);
    const QString &path = m_openedPath;
    const std::string opened = path.toLocal8Bit().toStdString();
    // A refusal by permission is the lock of another program, its exclusive use, or missing
    // rights: the device itself tells which.
    const int error = m_port.error() == QSerialPort::DeviceNotFoundError ? ENOENT
        : m_port.error() == QSerialPort::PermissionError                 ? EBUSY
                                                                         : EIO;
    switch (openingFailure(opened, error)) {
    case OpeningFailure::Missing:
        return tr("串口 %1 无法打开：设备 %2 不存在。可在设置文件 %3 中写 %1=/dev/ttyUSB0 指定设备，"
                  "或用环境变量 VR2750K_COM%4、命令行选项 --port %1=设备。")
            .arg(port, device, m_ports.settingsFilePath(), QString::number(m_portNumber));
    case OpeningFailure::LockNameTooLong:
        return tr("串口 %1 无法打开：设备路径 %2 太长，它的锁文件名超过系统允许的 "
                  "%3 个字节。请用较短的路径或链接指定设备。")
            .arg(port, path, QString::number(NAME_MAX));
    case OpeningFailure::NoRights:
        if (const std::optional<QString> hint = rightsHint(opened))
            return tr("串口 %1 无法打开：没有设备 %2 的读写权限。%3").arg(port, device, *hint);
        return tr("串口 %1 无法打开：没有设备 %2 的读写权限。").arg(port, device);
    case OpeningFailure::Busy:
        return busyFailure(port, device, portHolder(opened));
    case OpeningFailure::NotSerial:
    case OpeningFailure::InUse:
    case OpeningFailure::Other:
        break;
    }
    return tr("串口 %1 无法打开：设备 %2 出错（%3）。")
        .arg(port, device, portError());
}

QString SerialControl::portError() const
{
    return m_systemError != 0 ? i18n::systemErrorText(m_systemError) : m_port.errorString();
}

void SerialControl::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    if (!bytes.isEmpty())
        emit received(bytes);
}

void SerialControl::readPending()
{
    if (m_port.isOpen())
        (void)m_port.waitForReadyRead(0);  // reads, and hands over, what is readable now
}

// The terminal holds back what comes until that many bytes are there; lowered, what it holds
// is ready to be read at once.
void SerialControl::holdBack(int bytes)
{
    const int threshold = std::clamp(bytes, 1, kMostHeldBack);
    if (!m_port.isOpen() || threshold == m_threshold)
        return;
    if (setReceiveThreshold(m_port.handle(), threshold))
        m_threshold = threshold;
}

void SerialControl::onErrorOccurred(QSerialPort::SerialPortError error)
{
    // Read first, before anything here makes a call of its own; clearing the error clears it.
    m_systemError = error == QSerialPort::NoError ? 0 : portErrorNumber();
    if (!mayMeanDeviceGone(error) || !m_port.isOpen())
        return;
    const QString why = portError();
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
    fail(tr("串口 %1 的设备已断开（%2）。").arg(portLabel(), why));
    // Announced once the port's own notification is over.
    QMetaObject::invokeMethod(
        this, [this, reason = m_error] { emit portLost(reason); }, Qt::QueuedConnection);
}

// Whether the open port's device has gone away: its node no longer exists, or its handle reports
// a hang-up, an error or no device behind it.
bool SerialControl::deviceGone() const
{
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
}

// Whether the open port's device takes bytes now without blocking.
bool SerialControl::deviceHasRoom() const
{
    pollfd state{m_port.handle(), POLLOUT, 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & POLLOUT);
}

} // namespace serial
