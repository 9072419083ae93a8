#include "ptypair.h"
#include "serial/deviceopening.h"
#include "serial/serialcontrol.h"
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
    void replyExpectedKeptAcrossReopening();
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

    void receiveEvents_data();
    void receiveEvents();
    void freshCrossingAfterTheEvent();
    void freshCrossingAfterDiscard();
    void replyExpectedWhileEnoughWaits();
    void discardTakesWhatTheSystemHolds();
    void closedPortHasNothingWaiting();
    void oldestBytesDroppedBeyondTheBuffer();

    void writeReachesTheLine();
    void writeLeavesAtOnce();
    void writeOnClosedPortFails();
    void writeRaisesNoEvent();
    void farEndNotReadingKeepsThePort();
    void reopeningDropsWaitingOutput();

    void pulledAdapter_data();
    void pulledAdapter();
    void reopensOnAReturningDevice();

private:
    [[nodiscard]] bool openControl(SerialControl &control);
    // Sends from the far end and waits until the control holds `total` bytes.
    [[nodiscard]] bool deliver(SerialControl &control, const QByteArray &bytes, int total);
    // What waits, handed over by the reply event of an open control.
    static QByteArray handOver(SerialControl &control);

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

bool TestSerialControl::deliver(SerialControl &control, const QByteArray &bytes, int total)
{
    if (!m_pty->send(bytes))
        return false;
    return QTest::qWaitFor([&] { return control.bytesWaiting() == total; });
}

QByteArray TestSerialControl::handOver(SerialControl &control)
{
    QSignalSpy events(&control, &CommControl::replyReady);
    control.expectReply(std::max(control.bytesWaiting(), 1));
    if (!events.wait() || events.count() != 1)
        return {};
    return events.at(0).at(0).toByteArray();
}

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
    SerialControl control;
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
    SerialControl control;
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

    SerialControl control;
    QVERIFY(control.setBaud(4800));
    QVERIFY(!control.setBaud(baud));
    QCOMPARE(control.baud(), 4800);
    QVERIFY(control.errorString().contains(QString::number(baud)));
    QVERIFY(openControl(control));
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
}

void TestSerialControl::replyExpectedKeptAcrossReopening()
{
    SerialControl control;
    control.expectReply(3);
    QVERIFY(openControl(control));
    control.close();
    QVERIFY(control.open());

    QSignalSpy events(&control, &CommControl::replyReady);
    QVERIFY(deliver(control, "ab", 2));
    QCOMPARE(events.count(), 0);
    QVERIFY(m_pty->send("c"));
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toByteArray(), QByteArray("abc"));
    QCOMPARE(control.bytesWaiting(), 0);
}

void TestSerialControl::badPortNumberRefused()
{
    SerialControl control;
    control.setPortNumber(0);
    QVERIFY(control.errorString().contains('0'));
    control.setPortNumber(-3);
    QVERIFY(control.errorString().contains("-3"));
    QCOMPARE(control.portNumber(), 1);
}

void TestSerialControl::portNumberNotChangedWhileOpen()
{
    SerialControl control;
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
    const QString missing = "/nonexistent/vr2750k-tty";
    qputenv("VR2750K_COM1", missing.toLocal8Bit());
    SerialControl control;
    QVERIFY(!control.open());
    QCOMPARE(control.isOpen(), false);
    QVERIFY(control.errorString().contains(missing));
    QVERIFY(control.errorString().contains("COM1"));
    QVERIFY(control.errorString().contains("不存在"));
    QVERIFY(control.errorString().contains("VR2750K_COM1"));

    // The device turns up: the same control opens it.
    qputenv("VR2750K_COM1", m_pty->slavePath().toLocal8Bit());
    QVERIFY(control.open());
}

void TestSerialControl::busyDeviceRefused()
{
    SerialControl first;
    QVERIFY(openControl(first));
    SerialControl second;
    QVERIFY(!second.open());
    QCOMPARE(second.isOpen(), false);
    QVERIFY(second.errorString().contains(m_pty->slavePath()));
    QVERIFY(second.errorString().contains("占用"));

    // The holder keeps working.
    QVERIFY(first.isOpen());
    QVERIFY(deliver(first, "ok", 2));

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

    SerialControl control;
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

    SerialControl control;
    QVERIFY2(control.open(), qPrintable(control.errorString()));
    QVERIFY(deliver(control, "ok", 2));

    qputenv("VR2750K_COM2", m_pty->slavePath().toLocal8Bit());
    SerialControl other;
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

    SerialControl control;
    QVERIFY(!control.open());
    QVERIFY2(control.errorString().contains("太长"), qPrintable(control.errorString()));
    QVERIFY(control.errorString().contains("锁文件"));
    QVERIFY(control.errorString().contains(path));
    QVERIFY(!control.errorString().contains("占用"));
}

void TestSerialControl::openingAnOpenPortFails()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(!control.open());
    QVERIFY(control.errorString().contains("已经打开"));
    QVERIFY(control.isOpen());
    QVERIFY(deliver(control, "still", 5));

    control.close();
    QCOMPARE(control.isOpen(), false);
    // Closing a closed port is harmless.
    control.close();
    QCOMPARE(control.isOpen(), false);
}

void TestSerialControl::openingStartsWithNothingWaiting()
{
    SerialControl control;
    // Bytes sent to the device while nobody has it open.
    QVERIFY(m_pty->send("stale\n"));
    QVERIFY(m_pty->waitQueuedAtSlave(5000));
    QVERIFY(openControl(control));
    QCOMPARE(m_pty->queuedAtSlave(), 0);
    QVERIFY(deliver(control, "new", 3));
    QCOMPARE(handOver(control), QByteArray("new"));
}

void TestSerialControl::receiveEvents_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QByteArray>>("events");  // what each event hands over
    QTest::addColumn<int>("left");                  // bytes still waiting at the end

    using Pieces = QList<QByteArray>;
    QTest::newRow("below the threshold") << 5 << Pieces{"abc"} << Pieces{} << 3;
    QTest::newRow("one short") << 5 << Pieces{"ab", "cd"} << Pieces{} << 4;
    QTest::newRow("reached in two pieces") << 5 << Pieces{"abc", "de"} << Pieces{"abcde"} << 0;
    QTest::newRow("passed in one piece") << 5 << Pieces{"abcdefgh"} << Pieces{"abcdefgh"} << 0;
    QTest::newRow("more after the crossing")
        << 5 << Pieces{"abcde", "f", "gh"} << Pieces{"abcde"} << 3;
    QTest::newRow("threshold 1, each piece its event")
        << 1 << Pieces{"a", "b", "c"} << Pieces{"a", "b", "c"} << 0;
    QTest::newRow("threshold 0") << 0 << Pieces{"a", "bcdefgh", "ijklmnopq"} << Pieces{} << 17;
}

void TestSerialControl::receiveEvents()
{
    QFETCH(int, threshold);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QByteArray>, events);
    QFETCH(int, left);

    SerialControl control;
    control.expectReply(threshold);
    QVERIFY(openControl(control));
    QList<QByteArray> handed;
    int handedBytes = 0;
    connect(&control, &CommControl::replyReady, this, [&](const QByteArray &received) {
        handed.append(received);
        handedBytes += int(received.size());
        // Handed over and gone: nothing of it waits any more.
        QCOMPARE(control.bytesWaiting(), 0);
    });
    int total = 0;
    for (const QByteArray &piece : pieces) {
        total += int(piece.size());
        QVERIFY(m_pty->send(piece));
        // The event is raised while the bytes are taken in, so it is counted by now.
        QVERIFY(QTest::qWaitFor([&] { return control.bytesWaiting() + handedBytes == total; }));
    }
    QCOMPARE(handed, events);
    QCOMPARE(control.bytesWaiting(), left);
}

void TestSerialControl::freshCrossingAfterTheEvent()
{
    SerialControl control;
    control.expectReply(3);
    QVERIFY(openControl(control));
    QList<QByteArray> taken;
    connect(&control, &CommControl::replyReady, this,
            [&](const QByteArray &received) { taken.append(received); });
    QVERIFY(m_pty->send("abc"));
    QTRY_COMPARE(taken.size(), 1);
    QVERIFY(m_pty->send("de"));
    QVERIFY(m_pty->send("f"));
    QTRY_COMPARE(taken.size(), 2);
    QCOMPARE(taken.at(0), QByteArray("abc"));
    QCOMPARE(taken.at(1), QByteArray("def"));
    QCOMPARE(control.bytesWaiting(), 0);
}

void TestSerialControl::freshCrossingAfterDiscard()
{
    SerialControl control;
    control.expectReply(3);
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::replyReady);
    QVERIFY(deliver(control, "ab", 2));
    QVERIFY(control.discardInput());
    QCOMPARE(control.bytesWaiting(), 0);
    QVERIFY(deliver(control, "cd", 2));
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_pty->send("e"));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("cde"));
}

void TestSerialControl::replyExpectedWhileEnoughWaits()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::replyReady);
    QVERIFY(deliver(control, "abcdef", 6));
    QCOMPARE(spy.count(), 0);

    control.expectReply(4);
    QCOMPARE(spy.count(), 0);  // not from inside the call
    QVERIFY(spy.wait());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("abcdef"));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Set to zero before the event is delivered: no event.
    control.expectReply(0);
    QVERIFY(deliver(control, "gh", 2));
    control.expectReply(2);
    control.expectReply(0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Not enough waiting: nothing until the crossing.
    control.expectReply(8);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_pty->send("ijklmn"));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("ghijklmn"));
}

void TestSerialControl::discardTakesWhatTheSystemHolds()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(deliver(control, "abc", 3));
    // These stay with the system: the event loop does not run before the discard.
    QVERIFY(m_pty->send("def"));
    QVERIFY(m_pty->waitQueuedAtSlave(5000));
    QVERIFY(control.discardInput());
    QCOMPARE(control.bytesWaiting(), 0);
    QCOMPARE(m_pty->queuedAtSlave(), 0);
    QVERIFY(deliver(control, "xyz", 3));
    QCOMPARE(handOver(control), QByteArray("xyz"));
}

void TestSerialControl::closedPortHasNothingWaiting()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(deliver(control, "abc", 3));
    QSignalSpy events(&control, &CommControl::replyReady);
    control.close();
    QCOMPARE(control.bytesWaiting(), 0);
    QVERIFY(control.discardInput());
    control.expectReply(1);
    QCoreApplication::processEvents();
    QCOMPARE(events.count(), 0);
}

void TestSerialControl::oldestBytesDroppedBeyondTheBuffer()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QByteArray flood;
    for (int i = 0; flood.size() < SerialControl::kInBufferSize + 10000; ++i)
        flood.append(char('a' + i % 26)).append(QByteArray::number(i));

    // Fed as fast as the line takes it, while the control keeps reading.
    qsizetype sent = 0;
    QSocketNotifier writable(m_pty->masterFd(), QSocketNotifier::Write);
    connect(&writable, &QSocketNotifier::activated, this, [&] {
        const int fd = m_pty->masterFd();
        const ssize_t n = ::write(fd, flood.constData() + sent, flood.size() - sent);
        if (n > 0)
            sent += n;
        if (sent == flood.size())
            writable.setEnabled(false);
    });
    QTRY_COMPARE_WITH_TIMEOUT(sent, flood.size(), 20000);
    // Everything taken in from the system.
    QTRY_VERIFY(m_pty->queuedAtSlave() == 0
                && qint64(control.bytesWaiting()) == SerialControl::kInBufferSize);
    QCoreApplication::processEvents();
    QCOMPARE(handOver(control), flood.right(SerialControl::kInBufferSize));
}

void TestSerialControl::writeReachesTheLine()
{
    SerialControl control;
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
    SerialControl control;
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
    SerialControl control;
    QVERIFY(!control.write("abc"));
    QVERIFY(control.errorString().contains("未打开"));
    QVERIFY(openControl(control));
    control.close();
    QVERIFY(!control.write("abc"));
    QVERIFY(control.open());
    QVERIFY(control.write("def"));
    QTRY_COMPARE(m_pty->received(), QByteArray("def"));
}

// Writing raises no event of its own, whatever is waited for.
void TestSerialControl::writeRaisesNoEvent()
{
    SerialControl control;
    control.expectReply(8);
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::replyReady);
    QVERIFY(control.write("12345678"));
    QTRY_COMPARE(m_pty->received(), QByteArray("12345678"));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// The far end stops reading: what the system holds for the line fills up and writing would block.
// The port stays open; what is not taken at once waits in the control, up to its bound, and then
// goes out, in order and whole, once the far end reads again. A write beyond the bound is refused.
void TestSerialControl::farEndNotReadingKeepsThePort()
{
    SerialControl control;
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
    SerialControl control;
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

    QTest::newRow("idle") << false << 0 << false;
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

    SerialControl control;
    control.expectReply(threshold);
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::portLost);
    QSignalSpy events(&control, &CommControl::replyReady);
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
    QCOMPARE(control.bytesWaiting(), 0);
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
    SerialControl control;
    control.expectReply(2);
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::portLost);
    m_pty->closeMaster();
    QVERIFY(lost.wait());

    // The adapter comes back, here under a new device name.
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid());
    qputenv("VR2750K_COM1", m_pty->slavePath().toLocal8Bit());
    QVERIFY2(control.open(), qPrintable(control.errorString()));
    QSignalSpy events(&control, &CommControl::replyReady);
    QVERIFY(m_pty->send("ok"));
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toByteArray(), QByteArray("ok"));
    QVERIFY(control.write("again"));
    QTRY_COMPARE(m_pty->received(), QByteArray("again"));
}

QTEST_GUILESS_MAIN(TestSerialControl)
#include "tst_serialcontrol.moc"
