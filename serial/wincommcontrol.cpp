/*
 * Runs a COM port with two threads: the control's thread opens, writes, closes and raises signals,
 * while a reader thread only reads. Bytes pass from readLoop() into m_incoming under m_lock, and
 * deliver() takes them out on the control's thread, either by a queued call or through
 * readPending(). A failed read travels the same queued way to lose(), since closing joins the
 * reader. Each write stays in m_writes until the driver has finished with its memory. Refusals and
 * failures leave their text in m_error, through fail().
 */
#include "serial/wincommcontrol.h"

#include "serial/diagnostics.h"
#include "serial/driverlatency.h"
#include "serial/portnames.h"
#include "serial/ports.h"
#include "serial/windowsport.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace serial {

namespace {

// A read ends this long after the last byte that came, or after kReadWaitMs with nothing, so
// that the reader notices a stop without being cancelled.
constexpr DWORD kByteGapMs = 1;
constexpr DWORD kReadWaitMs = 100;

QString systemText(DWORD code)
{
    return QString::fromStdString(windowsErrorText(code));
}

} // namespace

WinCommControl::WinCommControl(Ports &ports, QObject *parent) : CommControl(parent), m_ports(ports)
{
}

WinCommControl::~WinCommControl()
{
    close();
}

// Returns nothing, so a refusal shows only in errorString(); the old number then stays. The number
// is used at the next open(), and 0 or less is refused here.
void WinCommControl::setPortNumber(int number)
{
    if (isOpen()) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 已打开，不能更换端口，请先关闭串口。").arg(portLabel()));
        return;
    }
    if (number < 1) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "端口号 %1 无效，端口号从 1 开始（1 即 COM1）。").arg(number));
        return;
    }
    m_portNumber = number;
}

int WinCommControl::portNumber() const
{
    return m_portNumber;
}

// Only stores the rate: any positive value passes here, and the driver judges it when open()
// configures the port.
bool WinCommControl::setBaud(int baud)
{
    if (isOpen()) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 已打开，不能更改波特率，请先关闭串口。").arg(portLabel()));
        return false;
    }
    if (baud <= 0) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "波特率 %1 无效。").arg(baud));
        return false;
    }
    m_baud = baud;
    return true;
}

bool WinCommControl::open()
{
    if (isOpen()) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 已经打开。").arg(portLabel()));
        return false;
    }
    // The device is looked up at every opening, as on every platform.
    m_device = m_ports.resolve(portName(m_portNumber)).device;
    const std::wstring path = windowsDevicePath(m_device.toStdString());
    // Share mode 0 makes the opening exclusive, and FILE_FLAG_OVERLAPPED lets the reader's pending
    // read and the writes run on one handle at the same time.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(openFailure(GetLastError()));
        return false;
    }
    if (!configureWindowsPort(handle, m_baud)
        || !setReadTimeouts(handle, kByteGapMs, kReadWaitMs)) {
        // The error code is fetched before CloseHandle, which may replace it. m_handle is still
        // unset here, so isOpen() stays false after a failed opening.
        fail(openFailure(GetLastError()));
        CloseHandle(handle);
        return false;
    }
    // A fresh opening starts with nothing waiting, also nothing from before it was opened.
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    m_handle = handle;
    // This is advice only: the port is already open and stays so, whatever the latency.
    if (const std::optional<int> ms = driverLatencyAdvisor().opened(m_device.toStdString()))
        reportDiagnostic(
            QStringLiteral("vr2750k-tool: ")
            + QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 的 USB 适配器每 %2 毫秒才转发一次收到的数据（驱动的延迟定时器），"
                 "每次轮询最多因此多等 %2 毫秒。请在设备管理器中打开该端口的“属性”→“端口设置”→"
                 "“高级”，把“延迟计时器”设为 1 毫秒。")
                  .arg(portLabel(), QString::number(*ms)));
    {
        // No reader runs yet. A delivery queued under an earlier opening may still arrive, and it
        // then finds an empty buffer or takes the new bytes early.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_incoming.clear();
        m_posted = false;
    }
    // Both values must be set before the thread starts: a stop flag left over from the last
    // close() would end readLoop() at once, and the loop passes m_opening on to lose().
    m_stopping = false;
    ++m_opening;
    m_reader = std::thread([this] { readLoop(); });
    return true;
}

// What waits to be written is dropped with the port.
void WinCommControl::close()
{
    if (!isOpen())
        return;
    // The flag goes up before the cancelling, so that the reader takes the aborted read for a stop
    // and not for a lost device. If the cancelling comes just before a new read is issued, that
    // read still ends by its timeouts and the loop then sees the flag.
    m_stopping = true;
    CancelIoEx(m_handle, nullptr);
    // The reader uses m_handle, so it must have ended before the handle is closed. m_lock is not
    // held here, because the reader may need it to finish.
    if (m_reader.joinable())
        m_reader.join();
    // The driver may still be using the buffers and OVERLAPPED structures of pending writes, so
    // they are waited for while the handle is valid.
    reapWrites(true);
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    const std::lock_guard<std::mutex> guard(m_lock);
    m_incoming.clear();
}

bool WinCommControl::isOpen() const
{
    return m_handle != INVALID_HANDLE_VALUE;
}

// True means that the driver has accepted the bytes, not that they have gone out on the line.
// Empty input succeeds without a driver call.
bool WinCommControl::write(const QByteArray &bytes)
{
    if (!isOpen()) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "串口未打开，不能发送。"));
        return false;
    }
    if (bytes.isEmpty())
        return true;
    // Finished writes are removed first, so that only bytes still with the driver count. A write
    // counts in full until it completes: with 4000 waiting, 96 more are accepted and 97 are
    // refused.
    reapWrites(false);
    qint64 waiting = 0;
    for (const PendingWrite &w : m_writes)
        waiting += w.bytes.size();
    if (waiting + bytes.size() > kOutBufferSize) {
        fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 发送失败：设备还没有取走等待发送的 %2 个字节，"
                "等待发送的数据最多 %3 个字节。")
                 .arg(portLabel(), QString::number(waiting), QString::number(kOutBufferSize)));
        return false;
    }
    // The entry is built in place in a std::list because the driver keeps pointers to its
    // OVERLAPPED and its bytes; list nodes do not move when others are added or erased.
    PendingWrite &w = m_writes.emplace_back();
    w.bytes = bytes;
    w.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (WriteFile(m_handle, w.bytes.constData(), DWORD(w.bytes.size()), nullptr, &w.overlapped)
        || GetLastError() == ERROR_IO_PENDING)
        return true;
    // The code is saved before CloseHandle can change it. Nothing is pending for this entry, so it
    // can be removed at once.
    const DWORD code = GetLastError();
    CloseHandle(w.overlapped.hEvent);
    m_writes.pop_back();
    fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 发送失败（%2）。").arg(portLabel(), systemText(code)));
    return false;
}

// Forgets the writes the driver has finished; with `wait`, ends the others first.
void WinCommControl::reapWrites(bool wait)
{
    if (wait && !m_writes.empty())
        CancelIoEx(m_handle, nullptr);
    // Only ERROR_IO_INCOMPLETE keeps an entry; success, failure and cancelling all mean that the
    // driver has let go of its memory. With `wait` the call blocks until that is so, and the list
    // ends up empty.
    for (auto w = m_writes.begin(); w != m_writes.end();) {
        DWORD done = 0;
        if (!GetOverlappedResult(m_handle, &w->overlapped, &done, wait ? TRUE : FALSE)
            && GetLastError() == ERROR_IO_INCOMPLETE) {
            ++w;
            continue;
        }
        CloseHandle(w->overlapped.hEvent);
        w = m_writes.erase(w);
    }
}

QString WinCommControl::errorString() const
{
    return m_error;
}

QString WinCommControl::device() const
{
    return m_device;
}

void WinCommControl::fail(const QString &why)
{
    m_error = why;
}

// Uses the device of the last opening, which close() leaves in place, so lose() can still name it
// after closing.
QString WinCommControl::portLabel() const
{
    return QCoreApplication::translate(
            "serial::SerialControl", "%1（%2）").arg(portName(m_portNumber), m_device);
}

// Missing and busy devices get texts of their own; any other code is shown in the system's words.
QString WinCommControl::openFailure(DWORD code) const
{
    const QString port = portName(m_portNumber);
    if (meansMissing(code))
        return QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 无法打开：设备 %2 不存在。").arg(port, m_device);
    if (meansInUse(code))
        return QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 无法打开：设备 %2 已被其他程序占用。").arg(port, m_device);
    return QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 无法打开：设备 %2 出错（%3）。")
        .arg(port, m_device, systemText(code));
}

// The reader's thread: one overlapped read at a time, each waited for to its end.
void WinCommControl::readLoop()
{
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // This buffer and the OVERLAPPED live on the thread's stack, which is why a pending read is
    // waited for before the loop goes on or ends.
    char buffer[4096];
    while (!m_stopping) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = done;
        ResetEvent(done);
        DWORD got = 0;
        if (!ReadFile(m_handle, buffer, sizeof buffer, &got, &overlapped)) {
            DWORD code = GetLastError();
            if (code == ERROR_IO_PENDING) {
                code = GetOverlappedResult(m_handle, &overlapped, &got, TRUE) ? ERROR_SUCCESS
                                                                              : GetLastError();
            }
            // An aborted read without the stop flag goes on to the failure branch below.
            if (code == ERROR_OPERATION_ABORTED && m_stopping)
                break;
            // A read whose time ran out with nothing is no failure: wine completes it so.
            if (code == ERROR_SEM_TIMEOUT || code == ERROR_TIMEOUT || code == WAIT_TIMEOUT)
                code = ERROR_SUCCESS;
            if (code != ERROR_SUCCESS) {
                // Queued to the control's thread, because close() joins this thread and a thread
                // cannot join itself. The opening's number goes along to tell a late message
                // apart.
                QMetaObject::invokeMethod(
                    this, [this, code, opening = m_opening] { lose(code, opening); },
                    Qt::QueuedConnection);
                break;
            }
        }
        if (got == 0)
            continue;
        const std::lock_guard<std::mutex> guard(m_lock);
        m_incoming.append(buffer, int(got));
        // One queued call serves all reads that come before it runs: three quick reads post one
        // deliver(), which hands over their bytes together.
        if (!m_posted) {
            m_posted = true;
            QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
        }
    }
    CloseHandle(done);
}

void WinCommControl::deliver()
{
    QByteArray bytes;
    {
        // The lock covers only the swap. The signal is raised after its release, so a slot may
        // call close() or readPending() without blocking on m_lock.
        const std::lock_guard<std::mutex> guard(m_lock);
        bytes.swap(m_incoming);
        m_posted = false;
    }
    // Empty is normal here: readPending() may have taken the bytes before the queued call arrived,
    // or close() may have cleared them.
    if (!bytes.isEmpty() && isOpen())
        emit received(bytes);
}

void WinCommControl::readPending()
{
    deliver();
}

// The reader's read failed: the device has gone (a USB adapter pulled out).
void WinCommControl::lose(DWORD code, unsigned opening)
{
    // If opening 1 fails and the port is closed and reopened as 2 before this call runs, 1 differs
    // from 2 and the new opening is left alone.
    if (!isOpen() || opening != m_opening)
        return;
    close();
    fail(QCoreApplication::translate(
            "serial::SerialControl", "串口 %1 的设备已断开（%2）。").arg(portLabel(), systemText(code)));
    // Raised last, so that slots find the port closed and errorString() already set.
    emit portLost(m_error);
}

} // namespace serial
