#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "serial/deviceopening.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/portholder.h"

namespace {

// Whether a terminal is in exclusive use (TIOCEXCL), seen through `fd`.
bool exclusive(int fd)
{
    int on = 0;
    return ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
}

bool sameSettings(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
        && a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b)
        && cfgetospeed(&a) == cfgetospeed(&b)
        && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// One run of `vr2750k read` on `device` as exclusive use stops it: as root, through setpriv
// without the one capability that passes over exclusive use (CAP_SYS_ADMIN).
Run readAsExclusiveUseStops(const QString &device)
{
    QStringList args{QStringLiteral(VR_CLI_BINARY), "read", "--port", device};
    if (geteuid() == 0)
        args = QStringList{"setpriv", "--bounding-set=-sys_admin", "--inh-caps=-sys_admin"} + args;
    const QString program = args.takeFirst();
    return runProgram(program, args, {}, 10000);
}

} // namespace

// The port as the command line found it, opened the window's way: exclusive use cleared and the
// terminal's settings restored when it ends, however it ends; the lock file the window's own,
// also through a link.
class tst_CliPort : public QObject
{
    Q_OBJECT

private slots:
    void leftAsFound_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("signal");  // sent at the first request; 0: none
        QTest::addColumn<int>("exitCode");
        QTest::newRow("read") << QStringList{"read"} << 0 << 0;
        QTest::newRow("nobody answers") << QStringList{"read", "--address", "9", "--retries", "0",
                                                       "--timeout", "50"} << 0 << 1;
        QTest::newRow("scan at every speed") << QStringList{"scan", "--baud", "all", "--timeout", "50"}
                                             << 0 << 0;
        QTest::newRow("monitor ended by Ctrl-C") << QStringList{"monitor", "--interval", "50"} << SIGINT << 0;
        QTest::newRow("a sweep ended by SIGTERM")
            << QStringList{"scan", "--baud", "9600"} << SIGTERM << 1;
    }

    // After a run, the next run and the window's serial port open the terminal, which has the
    // settings it had before.
    void leftAsFound()
    {
        QFETCH(QStringList, args);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        Board board;
        // Two boards for the sweep: their address reads collide.
        QVERIFY(board.start(signal == SIGTERM ? QStringList{"--address", "3,4"} : QStringList{}));
        // The terminal as another program left it: 4800 baud, canonical input with echo.
        const int fd = ::open(board.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios before{};
        QVERIFY(tcgetattr(fd, &before) == 0);
        before.c_lflag |= ICANON | ECHO;
        before.c_cc[VMIN] = 1;
        QVERIFY(cfsetispeed(&before, B4800) == 0 && cfsetospeed(&before, B4800) == 0);
        QVERIFY(tcsetattr(fd, TCSANOW, &before) == 0);
        QVERIFY(tcgetattr(fd, &before) == 0);

        args << "--port" << board.path();
        if (signal == 0) {
            QCOMPARE(runCli(args).exitCode, exitCode);
        } else {
            QProcess p;
            p.start(QStringLiteral(VR_CLI_BINARY), args);
            QVERIFY(p.waitForStarted());
            QVERIFY(board.waitForRequest(5000));
            QVERIFY(board.waitForRequest(5000));
            ::kill(pid_t(p.processId()), signal);
            QVERIFY(p.waitForFinished(5000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), exitCode);
        }
        QVERIFY(!exclusive(fd));
        termios after{};
        QVERIFY(tcgetattr(fd, &after) == 0);
        QVERIFY(sameSettings(before, after));
        ::close(fd);

        const QString address = signal == SIGTERM ? "3" : "1";
        QCOMPARE(runCli({"probe", "--address", address, "--port", board.path()}).exitCode, 0);
        QSerialPort window(board.path());
        QVERIFY2(window.open(QIODevice::ReadWrite), qPrintable(window.errorString()));
    }

    // The window holds the device by its own name: the command line, given a by-id link to it,
    // finds its lock; and the window finds the command line's lock taken through the link.
    void lockThroughALink()
    {
        Board board;
        QVERIFY(board.start({}));
        QTemporaryDir dir;
        const QString byId = dir.filePath("usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0");
        QVERIFY(QFile::link(board.path(), byId));

        QSerialPort window(board.path());
        QVERIFY2(window.open(QIODevice::ReadWrite), qPrintable(window.errorString()));
        // Only the lock keeps others off now, as for root, whom exclusive use does not stop.
        QVERIFY(ioctl(int(window.handle()), TIOCNXCL) == 0);
        const Run refused = runCli({"read", "--port", byId});
        QCOMPARE(refused.exitCode, 3);
        QCOMPARE(refused.err, "vr2750k: cannot open " + byId + ": the port is in use by another "
                              "program (pid " + QString::number(getpid()) + ", tst_cliport)\n");
        QCOMPARE(board.newRequests(), QStringList());
        window.close();

        QProcess monitor;
        monitor.start(QStringLiteral(VR_CLI_BINARY), {"monitor", "--interval", "50", "--port", byId});
        QVERIFY(monitor.waitForStarted());
        QVERIFY(board.waitForRequest(5000));
        QSerialPort second(board.path());
        QVERIFY(!second.open(QIODevice::ReadWrite));
        ::kill(pid_t(monitor.processId()), SIGINT);
        QVERIFY(monitor.waitForFinished(5000));
        QVERIFY2(second.open(QIODevice::ReadWrite), qPrintable(second.errorString()));
    }

    void holderNamed_data()
    {
        QTest::addColumn<QString>("holds");
        QTest::newRow("its lock file") << "lock";
        QTest::newRow("exclusive use") << "exclusive";
    }

    // Another program holding the port, by its lock file or in exclusive use: the refusal names
    // it by pid and command.
    void holderNamed()
    {
        QFETCH(QString, holds);
        // A terminal that only the other program has open: the far end's side alone stays here.
        int master = -1;
        int slave = -1;
        char name[256] = {};
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        const QString device = QString::fromLocal8Bit(name);
        PortHolderProcess other;
        if (holds == "lock")
            QVERIFY(other.holdLock(QString::fromStdString(serial::lockFilePath(name))));
        else
            QVERIFY(other.holdExclusively(device));
        ::close(slave);

        const Run r = holds == "lock" ? runCli({"read", "--port", device})
                                      : readAsExclusiveUseStops(device);
        ::close(master);
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, "vr2750k: cannot open " + device + ": the port is in use by another "
                        "program (pid " + QString::number(other.pid()) + ", holdport)\n");
    }

    // A lock file left behind by a program that ended without letting go keeps nobody off.
    void staleLockFile()
    {
        Board board;
        QVERIFY(board.start({}));
        const std::string lock = serial::lockFilePath(board.path().toStdString());
        PortHolderProcess crashed;
        QVERIFY(crashed.holdLock(QString::fromStdString(lock)));
        crashed.crash();
        QVERIFY(QFile::exists(QString::fromStdString(lock)));
        const Run r = runCli({"read", "--port", board.path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(board.newRequests(1).size(), 1);
    }

    // A device path whose lock file name would be too long is refused, saying so.
    void lockNameTooLong()
    {
        QTemporaryDir dir;
        QString path = dir.path();
        while (path.size() < 200) {
            path += u'/' + QString(100, u'd');
            QVERIFY(QDir().mkpath(path));
        }
        path += u'/' + QString(100, u'c');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Run r = runCli({"read", "--port", path});
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains("the name of its lock file (LCK.._"), qPrintable(r.err));
        QVERIFY2(r.err.contains(") is too long; name the device by a shorter path or link"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_CliPort)
#include "tst_cliport.moc"
