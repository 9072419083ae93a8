#include "ptypair.h"
#include "serial/serialcontrol.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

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

    void settingsKeptWhileClosedAndAppliedOnOpen_data();
    void settingsKeptWhileClosedAndAppliedOnOpen();
    void settingsAppliedAtOnceWhileOpen();
    void badSettingsRefused_data();
    void badSettingsRefused();
    void membersKeptAcrossReopening();
    void badMemberValuesRefused();
    void commPortNotChangedWhileOpen();
    void missingDeviceRefused();
    void busyDeviceRefused();
    void longLinkPathOpens_data();
    void longLinkPathOpens();
    void longPathOfNoLinkSaysWhy();
    void openingAnOpenPortFails();
    void openingStartsWithNothingWaiting();

    void receiveEvents_data();
    void receiveEvents();
    void freshCrossingAfterTheEvent();
    void freshCrossingAfterDiscard();
    void thresholdSetWhileEnoughWaits();
    void discardTakesWhatTheSystemHolds();
    void discardRefusesOtherCounts();
    void inputLen_data();
    void inputLen();
    void closedPortHasNothingWaiting();
    void oldestBytesDroppedBeyondTheBuffer();

    void outputReachesTheLine();
    void outputLeavesAtOnce();
    void outputOnClosedPortFails();
    void discardedOutputIsNotSent();
    void outputRaisesNoEvent();
    void farEndNotReadingKeepsThePort();
    void reopeningDropsWaitingOutput();

    void pulledAdapter_data();
    void pulledAdapter();
    void reopensOnAReturningDevice();

private:
    [[nodiscard]] bool openControl(SerialControl &control);
    // Sends from the far end and waits until the control holds `total` bytes.
    [[nodiscard]] bool deliver(SerialControl &control, const QByteArray &bytes, int total);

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
    control.setCommPort(1);
    if (!control.setPortOpen(true)) {
        qWarning() << control.errorString();
        return false;
    }
    return true;
}

bool TestSerialControl::deliver(SerialControl &control, const QByteArray &bytes, int total)
{
    if (!m_pty->send(bytes))
        return false;
    return QTest::qWaitFor([&] { return control.InBufferCount() == total; });
}

void TestSerialControl::settingsKeptWhileClosedAndAppliedOnOpen_data()
{
    // A pseudo-terminal keeps the rate and the stop bits; it always reports 8 bits, no parity.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("twoStops");

    QTest::newRow("the line format") << "9600,N,8,1" << "9600,N,8,1" << int(B9600) << false;
    QTest::newRow("even, 7 bits, 2 stops") << "19200,E,7,2" << "19200,E,7,2" << int(B19200)
                                           << true;
    QTest::newRow("lower case, blanks") << " 38400 , o , 8 , 1 " << "38400,O,8,1"
                                        << int(B38400) << false;
    QTest::newRow("lowest rate of the list") << "2400,N,8,1" << "2400,N,8,1" << int(B2400)
                                             << false;
    QTest::newRow("mark, 5 bits") << "4800,m,5,2" << "4800,M,5,2" << int(B4800) << true;
}

void TestSerialControl::settingsKeptWhileClosedAndAppliedOnOpen()
{
    QFETCH(QString, settings);
    QFETCH(QString, kept);
    QFETCH(int, speed);
    QFETCH(bool, twoStops);

    // COM2 stands for the pseudo-terminal here; COM1 is pointed elsewhere.
    qputenv("VR2750K_COM2", m_pty->slavePath().toLocal8Bit());
    qputenv("VR2750K_COM1", "/nonexistent/vr2750k-com1");
    SerialControl control;
    control.setCommPort(2);
    QVERIFY(control.setSettings(settings));
    QCOMPARE(control.PortOpen(), false);
    QCOMPARE(control.CommPort(), 2);
    QCOMPARE(control.Settings(), kept);

    QVERIFY2(control.setPortOpen(true), qPrintable(control.errorString()));
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(int(cfgetispeed(&t)), speed);
    QCOMPARE(int(cfgetospeed(&t)), speed);
    QCOMPARE(bool(t.c_cflag & CSTOPB), twoStops);
    // Raw bytes: no translation of line ends, no echo, no flow control.
    QCOMPARE(t.c_lflag & (ICANON | ECHO), tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | IXON), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
}

void TestSerialControl::settingsAppliedAtOnceWhileOpen()
{
    SerialControl control;
    QVERIFY(control.setSettings("9600,N,8,1"));
    QVERIFY(openControl(control));
    QVERIFY(control.setSettings("38400,N,8,1"));
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B38400));
    QCOMPARE(control.Settings(), QString("38400,N,8,1"));
}

void TestSerialControl::badSettingsRefused_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("open");

    const QStringList bad = {"", "9600", "9600,N,8", "9600,N,8,1,1", "abc,N,8,1", "-9600,N,8,1",
                             "+9600,N,8,1", "0,N,8,1", "96 00,N,8,1", "99999999999,N,8,1",
                             "9600,X,8,1", "9600,,8,1", "9600,N,9,1", "9600,N,4,1",
                             "9600,N,8,0", "9600,N,8,3", "9600,N,8,1.5", "9600;N;8;1"};
    for (const QString &text : bad) {
        QTest::addRow("closed \"%s\"", qPrintable(text)) << text << false;
        QTest::addRow("open \"%s\"", qPrintable(text)) << text << true;
    }
}

void TestSerialControl::badSettingsRefused()
{
    QFETCH(QString, settings);
    QFETCH(bool, open);

    SerialControl control;
    QVERIFY(control.setSettings("4800,N,8,1"));
    if (open)
        QVERIFY(openControl(control));
    QVERIFY(!control.setSettings(settings));
    QCOMPARE(control.Settings(), QString("4800,N,8,1"));
    QVERIFY(control.errorString().contains(QString("“%1”").arg(settings)));
    QVERIFY(control.errorString().contains("9600,N,8,1"));
    QCOMPARE(control.PortOpen(), open);
    if (!open)
        QVERIFY(control.setPortOpen(true));
    termios t{};
    QCOMPARE(::tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
}

void TestSerialControl::membersKeptAcrossReopening()
{
    SerialControl control;
    control.setInputMode(CommControl::comInputModeBinary);
    control.setInputLen(2);
    control.setRThreshold(3);
    QVERIFY(control.setInBufferCount(0));
    QVERIFY(control.setOutBufferCount(0));
    QVERIFY(openControl(control));
    QVERIFY(control.setPortOpen(false));
    QVERIFY(control.setPortOpen(true));

    QCOMPARE(control.InputMode(), CommControl::comInputModeBinary);
    QCOMPARE(control.InputLen(), 2);
    QCOMPARE(control.RThreshold(), 3);
    QSignalSpy events(&control, &CommControl::OnComm);
    QVERIFY(m_pty->send("abc"));
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toByteArray(), QByteArray("ab"));
    QCOMPARE(control.InBufferCount(), 0);
}

void TestSerialControl::badMemberValuesRefused()
{
    SerialControl control;
    control.setInputMode(CommControl::comInputModeBinary);
    control.setInputLen(4);
    control.setRThreshold(5);

    control.setInputMode(7);
    QVERIFY(control.errorString().contains('7'));
    control.setInputLen(-1);
    control.setRThreshold(-1);
    control.setCommPort(0);
    QVERIFY(!control.errorString().isEmpty());

    QCOMPARE(control.InputMode(), CommControl::comInputModeBinary);
    QCOMPARE(control.InputLen(), 4);
    QCOMPARE(control.RThreshold(), 5);
    QCOMPARE(control.CommPort(), 1);
}

void TestSerialControl::commPortNotChangedWhileOpen()
{
    SerialControl control;
    QVERIFY(openControl(control));
    control.setCommPort(2);
    QCOMPARE(control.CommPort(), 1);
    QVERIFY(control.errorString().contains(m_pty->slavePath()));
    QVERIFY(control.PortOpen());

    QVERIFY(control.setPortOpen(false));
    control.setCommPort(2);
    QCOMPARE(control.CommPort(), 2);
}

void TestSerialControl::missingDeviceRefused()
{
    const QString missing = "/nonexistent/vr2750k-tty";
    qputenv("VR2750K_COM1", missing.toLocal8Bit());
    SerialControl control;
    QVERIFY(!control.setPortOpen(true));
    QCOMPARE(control.PortOpen(), false);
    QVERIFY(control.errorString().contains(missing));
    QVERIFY(control.errorString().contains("COM1"));
    QVERIFY(control.errorString().contains("不存在"));
    QVERIFY(control.errorString().contains("VR2750K_COM1"));

    // The device turns up: the same control opens it.
    qputenv("VR2750K_COM1", m_pty->slavePath().toLocal8Bit());
    QVERIFY(control.setPortOpen(true));
}

void TestSerialControl::busyDeviceRefused()
{
    SerialControl first;
    QVERIFY(openControl(first));
    SerialControl second;
    QVERIFY(!second.setPortOpen(true));
    QCOMPARE(second.PortOpen(), false);
    QVERIFY(second.errorString().contains(m_pty->slavePath()));
    QVERIFY(second.errorString().contains("占用"));

    // The holder keeps working.
    QVERIFY(first.PortOpen());
    QVERIFY(deliver(first, "ok", 2));

    QVERIFY(first.setPortOpen(false));
    QVERIFY2(second.setPortOpen(true), qPrintable(second.errorString()));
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
    QVERIFY2(control.setPortOpen(true), qPrintable(control.errorString()));
    QVERIFY(deliver(control, "ok", 2));

    qputenv("VR2750K_COM2", m_pty->slavePath().toLocal8Bit());
    SerialControl other;
    other.setCommPort(2);
    QVERIFY(!other.setPortOpen(true));
    QVERIFY(other.errorString().contains("占用"));
    QVERIFY(control.setPortOpen(false));
    QVERIFY2(other.setPortOpen(true), qPrintable(other.errorString()));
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
    QVERIFY(!control.setPortOpen(true));
    QVERIFY2(control.errorString().contains("太长"), qPrintable(control.errorString()));
    QVERIFY(control.errorString().contains("锁文件"));
    QVERIFY(control.errorString().contains(path));
    QVERIFY(!control.errorString().contains("占用"));
}

void TestSerialControl::openingAnOpenPortFails()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(!control.setPortOpen(true));
    QVERIFY(control.errorString().contains("已经打开"));
    QVERIFY(control.PortOpen());
    QVERIFY(deliver(control, "still", 5));

    QVERIFY(control.setPortOpen(false));
    QCOMPARE(control.PortOpen(), false);
    // Closing a closed port is harmless.
    QVERIFY(control.setPortOpen(false));
    QCOMPARE(control.PortOpen(), false);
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
    QCOMPARE(control.Input(), QByteArray("new"));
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
    control.setRThreshold(threshold);
    QVERIFY(openControl(control));
    QList<QByteArray> handed;
    int handedBytes = 0;
    connect(&control, &CommControl::OnComm, this, [&](const QByteArray &received) {
        handed.append(received);
        handedBytes += int(received.size());
        // Handed over and gone: nothing of it waits any more.
        QCOMPARE(control.InBufferCount(), 0);
    });
    int total = 0;
    for (const QByteArray &piece : pieces) {
        total += int(piece.size());
        QVERIFY(m_pty->send(piece));
        // The event is raised while the bytes are taken in, so it is counted by now.
        QVERIFY(QTest::qWaitFor([&] { return control.InBufferCount() + handedBytes == total; }));
    }
    QCOMPARE(handed, events);
    QCOMPARE(control.InBufferCount(), left);
}

void TestSerialControl::freshCrossingAfterTheEvent()
{
    SerialControl control;
    control.setRThreshold(3);
    QVERIFY(openControl(control));
    QList<QByteArray> taken;
    connect(&control, &CommControl::OnComm, this,
            [&](const QByteArray &received) { taken.append(received); });
    QVERIFY(m_pty->send("abc"));
    QTRY_COMPARE(taken.size(), 1);
    QVERIFY(m_pty->send("de"));
    QVERIFY(m_pty->send("f"));
    QTRY_COMPARE(taken.size(), 2);
    QCOMPARE(taken.at(0), QByteArray("abc"));
    QCOMPARE(taken.at(1), QByteArray("def"));
    QCOMPARE(control.InBufferCount(), 0);
}

void TestSerialControl::freshCrossingAfterDiscard()
{
    SerialControl control;
    control.setRThreshold(3);
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::OnComm);
    QVERIFY(deliver(control, "ab", 2));
    QVERIFY(control.setInBufferCount(0));
    QCOMPARE(control.InBufferCount(), 0);
    QVERIFY(deliver(control, "cd", 2));
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_pty->send("e"));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("cde"));
}

void TestSerialControl::thresholdSetWhileEnoughWaits()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::OnComm);
    QVERIFY(deliver(control, "abcdef", 6));
    QCOMPARE(spy.count(), 0);

    control.setRThreshold(4);
    QCOMPARE(spy.count(), 0);  // not from inside the setting
    QVERIFY(spy.wait());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("abcdef"));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Set to zero before the event is delivered: no event.
    control.setRThreshold(0);
    QVERIFY(deliver(control, "gh", 2));
    control.setRThreshold(2);
    control.setRThreshold(0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Not enough waiting: nothing until the crossing.
    control.setRThreshold(8);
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
    QVERIFY(control.setInBufferCount(0));
    QCOMPARE(control.InBufferCount(), 0);
    QCOMPARE(m_pty->queuedAtSlave(), 0);
    QVERIFY(deliver(control, "xyz", 3));
    QCOMPARE(control.Input(), QByteArray("xyz"));
}

void TestSerialControl::discardRefusesOtherCounts()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(deliver(control, "abc", 3));
    QVERIFY(!control.setInBufferCount(1));
    QVERIFY(!control.setOutBufferCount(2));
    QVERIFY(control.errorString().contains("OutBufferCount"));
    QCOMPARE(control.InBufferCount(), 3);
}

void TestSerialControl::inputLen_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("taken");
    QTest::addColumn<int>("left");

    QTest::newRow("0 takes all") << 0 << QByteArray("ABCDEFGH") << 0;
    QTest::newRow("fewer") << 3 << QByteArray("ABC") << 5;
    QTest::newRow("exactly") << 8 << QByteArray("ABCDEFGH") << 0;
    QTest::newRow("more than waits") << 20 << QByteArray("ABCDEFGH") << 0;
}

void TestSerialControl::inputLen()
{
    QFETCH(int, length);
    QFETCH(QByteArray, taken);
    QFETCH(int, left);

    SerialControl control;
    control.setInputMode(CommControl::comInputModeBinary);
    control.setInputLen(length);
    QVERIFY(openControl(control));
    QVERIFY(deliver(control, "ABCDEFGH", 8));
    QCOMPARE(control.Input(), taken);
    QCOMPARE(control.InBufferCount(), left);
}

void TestSerialControl::closedPortHasNothingWaiting()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QVERIFY(deliver(control, "abc", 3));
    QVERIFY(control.setPortOpen(false));
    QCOMPARE(control.InBufferCount(), 0);
    QCOMPARE(control.Input(), QByteArray());
    QVERIFY(control.setInBufferCount(0));
    QVERIFY(control.setOutBufferCount(0));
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
    QTRY_COMPARE(qint64(control.InBufferCount()), SerialControl::kInBufferSize);
    QByteArray taken = control.Input();
    QCOMPARE(qint64(taken.size()), SerialControl::kInBufferSize);
    // The system may still hand over the last bytes; they follow what was kept.
    QTRY_VERIFY((taken += control.Input()).endsWith(flood.right(16)));
    QVERIFY(taken.size() < flood.size());
    QCOMPARE(taken, flood.right(taken.size()));
}

void TestSerialControl::outputReachesTheLine()
{
    SerialControl control;
    QVERIFY(openControl(control));
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);
    QVERIFY(control.Output(frame));
    // Bytes that a text line would translate go through unchanged.
    const QByteArray awkward("\r\n\x00\xFF\x11\x13\x7F\n", 8);
    QVERIFY(control.Output(awkward));
    QVERIFY(control.Output(QByteArray()));
    QTRY_COMPARE(m_pty->received(), frame + awkward);
}

// The request is on the line when Output returns, before the event loop runs again (and repaints
// the window first).
void TestSerialControl::outputLeavesAtOnce()
{
    SerialControl control;
    QVERIFY(openControl(control));
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);
    QVERIFY(control.Output(frame));

    pollfd readable{m_pty->masterFd(), POLLIN, 0};
    QCOMPARE(::poll(&readable, 1, 0), 1);
    char bytes[16];
    QCOMPARE(::read(m_pty->masterFd(), bytes, sizeof bytes), ssize_t(frame.size()));
    QCOMPARE(QByteArray(bytes, frame.size()), frame);
}

void TestSerialControl::outputOnClosedPortFails()
{
    SerialControl control;
    QVERIFY(!control.Output("abc"));
    QVERIFY(control.errorString().contains("未打开"));
    QVERIFY(openControl(control));
    QVERIFY(control.setPortOpen(false));
    QVERIFY(!control.Output("abc"));
    QVERIFY(control.setPortOpen(true));
    QVERIFY(control.Output("def"));
    QTRY_COMPARE(m_pty->received(), QByteArray("def"));
}

void TestSerialControl::discardedOutputIsNotSent()
{
    SerialControl control;
    QVERIFY(openControl(control));
    // More than the line takes at once (the far end reads nothing meanwhile): what it has not
    // taken yet waits in the port, up to the bound, and that is what the discard drops. What has
    // already left cannot be called back.
    const QByteArray chunk(1024, 'o');
    qsizetype sent = 0;
    for (int i = 0; i < 4096 && control.Output(chunk); ++i)
        sent += chunk.size();
    QVERIFY(!control.Output(chunk));
    QVERIFY(control.setOutBufferCount(0));
    QVERIFY(control.Output("new"));
    QTRY_VERIFY(m_pty->received().endsWith("new"));
    const QByteArray received = m_pty->received();
    QVERIFY(received.size() < sent + 3);
    QCOMPARE(received, QByteArray(received.size() - 3, 'o') + "new");
}

// Writing raises no event of its own, whatever is waited for.
void TestSerialControl::outputRaisesNoEvent()
{
    SerialControl control;
    control.setRThreshold(8);
    QVERIFY(openControl(control));
    QSignalSpy spy(&control, &CommControl::OnComm);
    QVERIFY(control.Output("12345678"));
    QTRY_COMPARE(m_pty->received(), QByteArray("12345678"));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// The far end stops reading: what the system holds for the line fills up and writing would block.
// The port stays open; what is not taken at once waits in the control, up to its bound, and then
// goes out, in order and whole, once the far end reads again. Output beyond the bound is refused.
void TestSerialControl::farEndNotReadingKeepsThePort()
{
    SerialControl control;
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::PortLost);
    const QByteArray frame("\x01\x03\x00\x00\x00\x18\x45\xC0", 8);

    // Far more than the system holds for a terminal, and more than the control keeps waiting.
    constexpr int kTries = 20000;
    int accepted = 0;
    int refused = 0;
    QString refusal;
    for (int i = 0; i < kTries; ++i) {
        if (control.Output(frame)) {
            QCOMPARE(refused, 0);  // once refused, refused until the line takes bytes again
            ++accepted;
        } else {
            ++refused;
            refusal = control.errorString();
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(control.PortOpen());
    QCOMPARE(lost.count(), 0);
    QVERIFY2(refused > 0, "nothing was refused: the output is not bounded");
    QVERIFY2(refusal.contains(QString::number(SerialControl::kOutBufferSize)), qPrintable(refusal));

    // The far end reads again: everything accepted arrives, and output is taken again.
    QTRY_COMPARE_WITH_TIMEOUT(m_pty->received().size(), qsizetype(accepted) * frame.size(), 10000);
    QVERIFY(control.Output("tail"));
    QTRY_VERIFY(m_pty->received().endsWith("tail"));
    QCOMPARE(m_pty->received(), frame.repeated(accepted) + "tail");
    QVERIFY(control.PortOpen());
    QCOMPARE(lost.count(), 0);
}

// Output that waits for a far end that does not read is dropped by closing the port ("关闭串口",
// a baud change): the port opened again takes output at once.
void TestSerialControl::reopeningDropsWaitingOutput()
{
    SerialControl control;
    QVERIFY(openControl(control));
    for (int i = 0; i < 20000 && control.Output(QByteArray(8, 'o')); ++i)
        QCoreApplication::processEvents();
    QVERIFY(!control.Output("refused"));

    QVERIFY(control.setPortOpen(false));
    QVERIFY(control.setPortOpen(true));
    QVERIFY(control.Output("new"));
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
    control.setRThreshold(threshold);
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::PortLost);
    QSignalSpy events(&control, &CommControl::OnComm);
    if (full) {
        for (int i = 0; i < 20000 && control.Output("12345678"); ++i)
            QCoreApplication::processEvents();
        QVERIFY(!control.Output("12345678"));
        QVERIFY(control.PortOpen());
        QCOMPARE(lost.count(), 0);
    }
    m_pty->closeMaster();
    if (sending)
        (void)control.Output("12345678");  // accepted, or refused while output waits

    QVERIFY(lost.wait());
    QCOMPARE(lost.count(), 1);
    QCOMPARE(control.PortOpen(), false);
    QVERIFY(control.errorString().contains(m_pty->slavePath()));
    QVERIFY(control.errorString().contains("断开"));
    // The signal carries the reason.
    QCOMPARE(lost.at(0).at(0).toString(), control.errorString());
    QVERIFY(!control.Output("12345678"));
    QCOMPARE(control.InBufferCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
    QCOMPARE(events.count(), 0);
    // Closing again is harmless; opening the dead device fails.
    QVERIFY(control.setPortOpen(false));
    QVERIFY(!control.setPortOpen(true));
    QCOMPARE(lost.count(), 1);
}

void TestSerialControl::reopensOnAReturningDevice()
{
    SerialControl control;
    control.setRThreshold(2);
    QVERIFY(openControl(control));
    QSignalSpy lost(&control, &CommControl::PortLost);
    m_pty->closeMaster();
    QVERIFY(lost.wait());

    // The adapter comes back, here under a new device name.
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid());
    qputenv("VR2750K_COM1", m_pty->slavePath().toLocal8Bit());
    QVERIFY2(control.setPortOpen(true), qPrintable(control.errorString()));
    QSignalSpy events(&control, &CommControl::OnComm);
    QVERIFY(m_pty->send("ok"));
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toByteArray(), QByteArray("ok"));
    QVERIFY(control.Output("again"));
    QTRY_COMPARE(m_pty->received(), QByteArray("again"));
}

QTEST_GUILESS_MAIN(TestSerialControl)
#include "tst_serialcontrol.moc"
