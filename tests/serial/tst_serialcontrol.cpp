#include "ptypair.h"
#include "serial/deviceopening.h"
#include "serial/receivethreshold.h"
#include "serial/ports.h"
#include "serial/serialcontrol.h"
#include "serial/settingsfile.h"
#include "tests/support/portholder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using serial::CommControl;
using serial::SerialControl;

namespace {

// The ports of a run that begins now: named by the environment as the test has set it.
serial::Ports runPorts()
{
    return serial::Ports(serial::portSettings(serial::SettingsFile{}));
}

} // namespace

namespace {

// A path of exactly `length` characters under `base`, its folders made, the file itself not.
QString pathOfLength(const QString &base, int length)
{
    QString path = base;
    while (length - path.size() > 101) {
        path += u'/' + QString(100, u'd');
        if (!QDir().mkpath(path))
            return {};
    }
    return path + u'/' + QString(length - path.size() - 1, u'c');
}

} // namespace

// The serial control over a pseudo-terminal that stands in for COM1.
class TestSerialControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void portAndBaudKeptWhileClosedAndAppliedOnOpen_data();
    void portAndBaudKeptWhileClosedAndAppliedOnOpen();
    void baudNotChangedWhileOpen();
    void badBaudRefused_data();
    void badBaudRefused();
    void thresholdBackToOneAtOpening();
    void badPortNumberRefused();
    void portNumberNotChangedWhileOpen();
    void missingDeviceRefused();
    void busyDeviceRefused();
    void holderNamed_data();
    void holderNamed();
    void longLinkPathOpens_data();
    void longLinkPathOpens();
    void longPathOfNoLinkSaysWhy();
    void openingAnOpenPortFails();
    void openingStartsWithNothingWaiting();
    void bytesHandedOverAsTheyCome();
    void thresholdHoldsBackFewerBytes();
    void closedPortHandsOverNothing();


    void writeReachesTheLine();
    void writeLeavesAtOnce();
    void writeOnClosedPortFails();
    void writeHandsNothingOver();
    void farEndNotReadingKeepsThePort();
    void reopeningDropsWaitingOutput();

    void pulledAdapter_data();
    void pulledAdapter();
    void reopensOnAReturningDevice();

private:
    [[nodiscard]] bool openControl(SerialControl &control);
    // Sends from the far end and waits until the control has handed over `bytes` since `from`
    // of what `taken` collected.
    [[nodiscard]] bool deliver(const QByteArray &bytes, const QByteArray &taken);

    std::unique_ptr<PtyPair> m_pty;
};

void TestSerialControl::init()
{
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid());
    qputenv("VR2750K_COM1", m_pty->slavePath().toLocal8Bit());
}

void TestSerialControl::cleanup()
{
    qunsetenv("VR2750K_COM1");
    qunsetenv("VR2750K_COM2");
    m_pty.reset();
}

bool TestSerialControl::openControl(SerialControl &control)
{
    control.setPortNumber(1);
    if (!control.open()) {
        qWarning() << control.errorString();
        return false;
    }
    return true;
}

bool TestSerialControl::deliver(const QByteArray &bytes, const QByteArray &taken)
{
    const qsizetype before = taken.size();
    if (!m_pty->send(bytes))
        return false;
    return QTest::qWaitFor([&] { return taken.size() >= before + bytes.size(); });
}

namespace {

// Every byte the control hands over, in order.
struct Taken {
    QByteArray bytes;
    QList<QByteArray> pieces;

    explicit Taken(CommControl &control)
    {
        QObject::connect(&control, &CommControl::received, &control, [this](const QByteArray &b) {
            bytes += b;
            pieces.append(b);
        });
    }
};

// The terminal's own receive threshold, as the system holds it.
int thresholdOf(int fd)
{
    termios t{};
    return ::tcgetattr(fd, &t) == 0 ? int(t.c_cc[VMIN]) : -1;
}

} // namespace

void TestSerialControl::portAndBaudKeptWhileClosedAndAppliedOnOpen_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("speed");

    QTest::newRow("2400") << 2400 << int(B2400);
    QTest::newRow("4800") << 4800 << int(B4800);
    QTest::newRow("9600") << 9600 << int(B9600);
    QTest::newRow("19200") << 19200 << int(B19200);
    QTest::newRow("38400") << 38400 << int(B38400);
}

void TestSerialControl::portAndBaudKeptWhileClosedAndAppliedOnOpen()
{
    QFETCH(int, baud);
    QFETCH(int, speed);

    // COM2 stands for the pseudo-terminal here; COM1 is pointed elsewhere.
    qputenv("VR2750K_COM2", m_pty->slavePath().toLocal8Bit());
    qputenv("VR2750K_COM1", "/nonexistent/vr2750k-com1");
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    control.setPortNumber(2);
    QVERIFY(control.setBaud(baud));
    QCOMPARE(control.isOpen(), false);
    QCOMPARE(control.portNumber(), 2);
    QCOMPARE(control.baud(), baud);

    // The far end set to another format first: the opening sets the line's own.
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    t.c_cflag |= CSTOPB;
    QCOMPARE(::tcsetattr(m_pty->slaveFd(), TCSANOW, &t), 0);

    QVERIFY2(control.open(), qPrintable(control.errorString()));
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(int(cfgetispeed(&t)), speed);
    QCOMPARE(int(cfgetospeed(&t)), speed);
    // 8 data bits, no parity, one stop bit.
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    // Raw bytes: no translation of line ends, no echo, no flow control.
    QCOMPARE(t.c_lflag & (ICANON | ECHO), tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | IXON), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
}

// The jobs close the port for a new speed; the open port keeps the speed it was opened at.
void TestSerialControl::baudNotChangedWhileOpen()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(control.setBaud(9600));
    QVERIFY(openControl(control));
    QVERIFY(!control.setBaud(38400));
    QVERIFY(control.errorString().contains(m_pty->slavePath()));
    QCOMPARE(control.baud(), 9600);
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QVERIFY(control.isOpen());

    control.close();
    QVERIFY(control.setBaud(38400));
    QVERIFY(control.open());
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B38400));
}

void TestSerialControl::badBaudRefused_data()
{
    QTest::addColumn<int>("baud");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -9600;
}

void TestSerialControl::badBaudRefused()
{
    QFETCH(int, baud);

    serial::Ports controlPorts = runPorts();

    SerialControl control(controlPorts);
    QVERIFY(control.setBaud(4800));
    QVERIFY(!control.setBaud(baud));
    QCOMPARE(control.baud(), 4800);
    QVERIFY(control.errorString().contains(QString::number(baud)));
    QVERIFY(openControl(control));
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
}

// A fresh opening hands over every byte as it comes, whatever was held back before.
void TestSerialControl::thresholdBackToOneAtOpening()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    control.holdBack(5);
    QCOMPARE(thresholdOf(m_pty->slaveFd()), 5);
    control.close();
    QVERIFY(control.open());
    QCOMPARE(thresholdOf(m_pty->slaveFd()), 1);
    Taken taken(control);
    QVERIFY(deliver("ab", taken.bytes));
    QCOMPARE(taken.bytes, QByteArray("ab"));
}

void TestSerialControl::badPortNumberRefused()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    control.setPortNumber(0);
    QVERIFY(control.errorString().contains('0'));
    control.setPortNumber(-3);
    QVERIFY(control.errorString().contains("-3"));
    QCOMPARE(control.portNumber(), 1);
}

void TestSerialControl::portNumberNotChangedWhileOpen()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    control.setPortNumber(2);
    QCOMPARE(control.portNumber(), 1);
    QVERIFY(control.errorString().contains(m_pty->slavePath()));
    QVERIFY(control.isOpen());

    control.close();
    control.setPortNumber(2);
    QCOMPARE(control.portNumber(), 2);
}

void TestSerialControl::missingDeviceRefused()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("vr2750k-tty");
    qputenv("VR2750K_COM1", missing.toLocal8Bit());
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(!control.open());
    QCOMPARE(control.isOpen(), false);
    QVERIFY(control.errorString().contains(missing));
    QVERIFY(control.errorString().contains("COM1"));
    QVERIFY(control.errorString().contains("不存在"));
    QVERIFY(control.errorString().contains("VR2750K_COM1"));

    // The device turns up where COM1 was named: the same control opens it.
    QVERIFY(QFile::link(m_pty->slavePath(), missing));
    QVERIFY2(control.open(), qPrintable(control.errorString()));
}

void TestSerialControl::busyDeviceRefused()
{
    serial::Ports firstPorts = runPorts();
    SerialControl first(firstPorts);
    QVERIFY(openControl(first));
    serial::Ports secondPorts = runPorts();
    SerialControl second(secondPorts);
    QVERIFY(!second.open());
    QCOMPARE(second.isOpen(), false);
    QVERIFY(second.errorString().contains(m_pty->slavePath()));
    QVERIFY(second.errorString().contains("占用"));

    // The holder keeps working.
    QVERIFY(first.isOpen());
    Taken taken(first);
    QVERIFY(deliver("ok", taken.bytes));

    first.close();
    QVERIFY2(second.open(), qPrintable(second.errorString()));
}

void TestSerialControl::holderNamed_data()
{
    QTest::addColumn<bool>("crashed");  // the holder ended without letting go
    QTest::newRow("held by its lock file") << false;
    QTest::newRow("a stale lock file, its holder gone") << true;
}

// Another program holding the device's lock file is named by its pid and command; a lock file
// left behind by one that has ended keeps nobody off.
void TestSerialControl::holderNamed()
{
    QFETCH(bool, crashed);
    const std::string lock = serial::lockFilePath(m_pty->slavePath().toStdString());
    QVERIFY(!lock.empty());
    PortHolderProcess other;
    QVERIFY(other.holdLock(QString::fromStdString(lock)));
    if (crashed) {
        other.crash();
        QVERIFY(QFile::exists(QString::fromStdString(lock)));
    }

    serial::Ports controlPorts = runPorts();

    SerialControl control(controlPorts);
    control.setPortNumber(1);
    if (crashed) {
        QVERIFY2(control.open(), qPrintable(control.errorString()));
        return;
    }
    QVERIFY(!control.open());
    QCOMPARE(control.errorString(),
             QStringLiteral("串口 COM1 无法打开：设备 %1 已被其他程序占用（进程 %2，%3）。")
                 .arg(m_pty->slavePath())
                 .arg(other.pid())
                 .arg(PortHolderProcess::command()));
    other.release();
    QVERIFY2(control.open(), qPrintable(control.errorString()));
}

void TestSerialControl::longLinkPathOpens_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("251") << 251;
    QTest::newRow("300") << 300;
    QTest::newRow("1000") << 1000;
}

// A link of any length to the device opens it, and the port's lock is the device's own: the
// device by its own name is then taken.
void TestSerialControl::longLinkPathOpens()
{
    QFETCH(int, length);
    QTemporaryDir dir;
    const QString link = pathOfLength(dir.path(), length);
    QCOMPARE(link.size(), length);
    QVERIFY(QFile::link(m_pty->slavePath(), link));
    qputenv("VR2750K_COM1", link.toLocal8Bit());

    serial::Ports controlPorts = runPorts();

    SerialControl control(controlPorts);
    QVERIFY2(control.open(), qPrintable(control.errorString()));
    Taken taken(control);
    QVERIFY(deliver("ok", taken.bytes));

    qputenv("VR2750K_COM2", m_pty->slavePath().toLocal8Bit());
    serial::Ports otherPorts = runPorts();
    SerialControl other(otherPorts);
    other.setPortNumber(2);
    QVERIFY(!other.open());
    QVERIFY(other.errorString().contains("占用"));
    control.close();
    QVERIFY2(other.open(), qPrintable(other.errorString()));
}

// A device path that is too long for its lock file's name, and no link to a shorter one: the
// refusal says so, not that another program holds the port.
void TestSerialControl::longPathOfNoLinkSaysWhy()
{
    QTemporaryDir dir;
    const QString path = pathOfLength(dir.path(), 300);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("VR2750K_COM1", path.toLocal8Bit());

    serial::Ports controlPorts = runPorts();

    SerialControl control(controlPorts);
    QVERIFY(!control.open());
    QVERIFY2(control.errorString().contains("太长"), qPrintable(control.errorString()));
    QVERIFY(control.errorString().contains("锁文件"));
    QVERIFY(control.errorString().contains(path));
    QVERIFY(!control.errorString().contains("占用"));
}

void TestSerialControl::openingAnOpenPortFails()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    QVERIFY(!control.open());
    QVERIFY(control.errorString().contains("已经打开"));
    QVERIFY(control.isOpen());
    Taken taken(control);
    QVERIFY(deliver("still", taken.bytes));

    control.close();
    QCOMPARE(control.isOpen(), false);
    // Closing a closed port is harmless.
    control.close();
    QCOMPARE(control.isOpen(), false);
}

void TestSerialControl::openingStartsWithNothingWaiting()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    // Bytes sent to the device while nobody has it open.
    QVERIFY(m_pty->send("stale\n"));
    QVERIFY(m_pty->waitQueuedAtSlave(5000));
    QVERIFY(openControl(control));
    QCOMPARE(m_pty->queuedAtSlave(), 0);
    Taken taken(control);
    QVERIFY(deliver("new", taken.bytes));
    QCOMPARE(taken.bytes, QByteArray("new"));
}

// What comes is handed over as it comes, each byte once and in order, however it is cut up.
void TestSerialControl::bytesHandedOverAsTheyCome()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    Taken taken(control);
    QByteArray sent;
    for (const QByteArray &piece : {QByteArray("a"), QByteArray("bcdefgh"), QByteArray("\x00\xFF\r\n", 4)}) {
        sent += piece;
        QVERIFY(deliver(piece, taken.bytes));
    }
    QCOMPARE(taken.bytes, sent);
    QVERIFY(!taken.pieces.contains(QByteArray()));
}

// With a threshold the terminal holds what comes until that many bytes are there: one hand-over
// for them all. Lowered, it hands over at once what it held.
void TestSerialControl::thresholdHoldsBackFewerBytes()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    Taken taken(control);
    control.holdBack(5);
    QCOMPARE(thresholdOf(m_pty->slaveFd()), 5);
    QVERIFY(m_pty->send("abc"));
    // Held by the terminal: not readable, and not taken, however long the loop runs.
    QVERIFY(QTest::qWaitFor([&] { return m_pty->queuedAtSlave() == 3; }));
    QCOMPARE(taken.bytes, QByteArray());
    QVERIFY(deliver("de", taken.bytes));
    QCOMPARE(taken.pieces, QList<QByteArray>{"abcde"});

    QVERIFY(m_pty->send("fg"));
    QVERIFY(QTest::qWaitFor([&] { return m_pty->queuedAtSlave() == 2; }));
    control.holdBack(1);
    QCOMPARE(thresholdOf(m_pty->slaveFd()), 1);
    control.readPending();  // at once, not at the loop's next turn
    QCOMPARE(taken.bytes, QByteArray("abcdefg"));

    // Beyond what a terminal can hold back: its most.
    control.holdBack(1000);
    QCOMPARE(thresholdOf(m_pty->slaveFd()), serial::kMostHeldBack);
}

void TestSerialControl::closedPortHandsOverNothing()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    Taken taken(control);
    control.close();
    QVERIFY(m_pty->send("abc"));
    control.holdBack(1);
    QCoreApplication::processEvents();
    QCOMPARE(taken.bytes, QByteArray());
}

void TestSerialControl::writeReachesTheLine()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);
    QVERIFY(control.write(frame));
    // Bytes that a text line would translate go through unchanged.
    const QByteArray awkward("\r\n\x00\xFF\x11\x13\x7F\n", 8);
    QVERIFY(control.write(awkward));
    QVERIFY(control.write(QByteArray()));
    QTRY_COMPARE(m_pty->received(), frame + awkward);
}

// The request is on the line when write returns, before the event loop runs again (and repaints
// the window first).
void TestSerialControl::writeLeavesAtOnce()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);
    QVERIFY(control.write(frame));

    pollfd readable{m_pty->masterFd(), POLLIN, 0};
    QCOMPARE(::poll(&readable, 1, 0), 1);
    char bytes[16];
    QCOMPARE(::read(m_pty->masterFd(), bytes, sizeof bytes), ssize_t(frame.size()));
    QCOMPARE(QByteArray(bytes, frame.size()), frame);
}

void TestSerialControl::writeOnClosedPortFails()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(!control.write("abc"));
    QVERIFY(control.errorString().contains("未打开"));
    QVERIFY(openControl(control));
    control.close();
    QVERIFY(!control.write("abc"));
    QVERIFY(control.open());
    QVERIFY(control.write("def"));
    QTRY_COMPARE(m_pty->received(), QByteArray("def"));
}

// Writing hands nothing over of its own.
void TestSerialControl::writeHandsNothingOver()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    Taken taken(control);
    QVERIFY(control.write("12345678"));
    QTRY_COMPARE(m_pty->received(), QByteArray("12345678"));
    QCoreApplication::processEvents();
    QCOMPARE(taken.bytes, QByteArray());
}

// The far end stops reading: what the system holds for the line fills up and writing would block.
// The port stays open; what is not taken at once waits in the control, up to its bound, and then
// goes out, in order and whole, once the far end reads again. A write beyond the bound is refused.
void TestSerialControl::farEndNotReadingKeepsThePort()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::portLost);
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);

    // Far more than the system holds for a terminal, and more than the control keeps waiting.
    constexpr int kTries = 20000;
    int accepted = 0;
    int refused = 0;
    QString refusal;
    for (int i = 0; i < kTries; ++i) {
        if (control.write(frame)) {
            QCOMPARE(refused, 0);  // once refused, refused until the line takes bytes again
            ++accepted;
        } else {
            ++refused;
            refusal = control.errorString();
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(control.isOpen());
    QCOMPARE(lost.count(), 0);
    QVERIFY2(refused > 0, "nothing was refused: the output is not bounded");
    QVERIFY2(refusal.contains(QString::number(SerialControl::kOutBufferSize)), qPrintable(refusal));

    // The far end reads again: everything accepted arrives, and output is taken again.
    QTRY_COMPARE_WITH_TIMEOUT(m_pty->received().size(), qsizetype(accepted) * frame.size(), 10000);
    QVERIFY(control.write("tail"));
    QTRY_VERIFY(m_pty->received().endsWith("tail"));
    QCOMPARE(m_pty->received(), frame.repeated(accepted) + "tail");
    QVERIFY(control.isOpen());
    QCOMPARE(lost.count(), 0);
}

// Output that waits for a far end that does not read is dropped by closing the port ("关闭串口",
// a baud change): the port opened again takes output at once.
void TestSerialControl::reopeningDropsWaitingOutput()
{
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    for (int i = 0; i < 20000 && control.write(QByteArray(8, 'o')); ++i)
        QCoreApplication::processEvents();
    QVERIFY(!control.write("refused"));

    control.close();
    QVERIFY(control.open());
    QVERIFY(control.write("new"));
    QTRY_VERIFY(m_pty->received().endsWith("new"));
    QVERIFY(!m_pty->received().contains("refused"));
}

void TestSerialControl::pulledAdapter_data()
{
    QTest::addColumn<bool>("sending");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("full");  // the far end had stopped reading: output waits, up to the bound

    QTest::newRow("idle") << false << 1 << false;
    QTest::newRow("waiting for a reply") << false << 7 << false;
    QTest::newRow("while sending") << true << 7 << false;
    QTest::newRow("output waiting") << false << 7 << true;
    QTest::newRow("output waiting, while sending") << true << 7 << true;
}

void TestSerialControl::pulledAdapter()
{
    QFETCH(bool, sending);
    QFETCH(int, threshold);
    QFETCH(bool, full);

    serial::Ports controlPorts = runPorts();

    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    control.holdBack(threshold);
    QSignalSpy lost(&control, &CommControl::portLost);
    QSignalSpy events(&control, &CommControl::received);
    if (full) {
        for (int i = 0; i < 20000 && control.write("12345678"); ++i)
            QCoreApplication::processEvents();
        QVERIFY(!control.write("12345678"));
        QVERIFY(control.isOpen());
        QCOMPARE(lost.count(), 0);
    }
    m_pty->closeMaster();
    if (sending)
        (void)control.write("12345678");  // accepted, or refused while output waits

    QVERIFY(lost.wait());
    QCOMPARE(lost.count(), 1);
    QCOMPARE(control.isOpen(), false);
    QVERIFY(control.errorString().contains(m_pty->slavePath()));
    QVERIFY(control.errorString().contains("断开"));
    // The signal carries the reason.
    QCOMPARE(lost.at(0).at(0).toString(), control.errorString());
    QVERIFY(!control.write("12345678"));
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
    QCOMPARE(events.count(), 0);
    // Closing again is harmless; opening the dead device fails.
    control.close();
    QVERIFY(!control.open());
    QCOMPARE(lost.count(), 1);
}

void TestSerialControl::reopensOnAReturningDevice()
{
    // COM1 named by a stable link, as /dev/serial/by-id names an adapter.
    QTemporaryDir dir;
    const QString link = dir.filePath("usb-adapter");
    QVERIFY(QFile::link(m_pty->slavePath(), link));
    qputenv("VR2750K_COM1", link.toLocal8Bit());
    serial::Ports controlPorts = runPorts();
    SerialControl control(controlPorts);
    QVERIFY(openControl(control));
    control.holdBack(2);
    QSignalSpy lost(&control, &CommControl::portLost);
    m_pty->closeMaster();
    QVERIFY(lost.wait());

    // The adapter comes back, its link now leading to a new device node.
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid());
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(m_pty->slavePath(), link));
    QVERIFY2(control.open(), qPrintable(control.errorString()));
    Taken taken(control);
    QVERIFY(deliver("ok", taken.bytes));
    QCOMPARE(taken.bytes, QByteArray("ok"));
    QVERIFY(control.write("again"));
    QTRY_COMPARE(m_pty->received(), QByteArray("again"));
}

QTEST_GUILESS_MAIN(TestSerialControl)
#include "tst_serialcontrol.moc"
