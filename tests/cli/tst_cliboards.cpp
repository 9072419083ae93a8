#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "registers/calibration.h"
#include "tests/cli/cliprocess.h"

namespace {

const QString kAddressRead = hex(modbus::addressReadRequest());

QString probe(int address)
{
    return hex(registers::probeVoltageRequest(std::uint8_t(address)));
}

QStringList times(int n, const QString &frame)
{
    return QStringList(n, frame);
}

// A run as its row expects it: the exit code, the output, the errors matching `err` ("" for
// none), and the requests that reached the boards.
void checkRun(const Run &r, Board &boards, int exitCode, const QString &out, const QString &err,
              const QStringList &frames)
{
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
    QCOMPARE(boards.newRequests(frames.size()), frames);
}

} // namespace

// The boards on the line: an address changed only where it was free and reported only when it
// was made, and a scan that reads the address once a speed and sweeps only where replies collide.
class tst_CliBoards : public QObject
{
    Q_OBJECT

private slots:
    void addressChange_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");  // a pattern; "" for none
        QTest::addColumn<QStringList>("frames");
        const QString change = hex(modbus::addressChangeRequest(5, 1));
        const QStringList checks = QStringList{probe(5)} + times(3, probe(1));
        QTest::newRow("no board at the old address: nothing changed")
            << QStringList{"--address", "1"} << 1 << ""
            << "^vr2750k: no board at 5: no reply \\(3 attempts\\); nothing changed\n$"
            << times(3, probe(5));
        QTest::newRow("a board at the new address: nothing changed")
            << QStringList{"--address", "5,1"} << 1 << ""
            << "^vr2750k: address 1 is taken; nothing changed\n$" << QStringList{probe(5), probe(1)};
        QTest::newRow("the board answers the change")
            << QStringList{"--address", "5"} << 0 << "5 -> 1 (confirmed)\n" << ""
            << checks + QStringList{change};
        QTest::newRow("its answer lost: silent at 5, answering at 1")
            << QStringList{"--address", "5", "--fault", "no-reply", "--every", "2"} << 0
            << "5 -> 1 (confirmed)\n" << ""
            << checks + times(3, change) + times(3, probe(5)) + QStringList{probe(1)};
        QTest::newRow("its answer garbled: the addresses decide")
            << QStringList{"--address", "5", "--fault", "bad-crc", "--every", "2"} << 0
            << "5 -> 1 (confirmed)\n" << ""
            << checks + times(3, change) + times(3, probe(5)) + QStringList{probe(1)};
        QTest::newRow("refused")
            << QStringList{"--address", "5", "--fault", "exception", "--every", "2"} << 1 << ""
            << "^vr2750k: address change: address 5: the board refused: exception 4" << checks + QStringList{change};
        // Every reply after the first is lost: nothing confirms the change.
        QTest::newRow("not confirmed: what was seen")
            << QStringList{"--address", "5", "--fault", "no-reply", "--rate", "0.8", "--seed", "6"} << 1 << ""
            << "^vr2750k: address change 5 -> 1 not confirmed: the change: no reply \\(3 attempts\\); "
               "then address 5: no reply \\(3 attempts\\), address 1: no reply \\(3 attempts\\)\n$"
            << checks + times(3, change) + times(3, probe(5)) + times(3, probe(1));
        QTest::newRow("bytes at the old address: they may be several boards")
            << QStringList{"--address", "5", "--flood", "60"} << 1 << ""
            << "^vr2750k: address 5: .*several boards may be answering; nothing changed\n$"
            << times(3, probe(5));
    }

    // `address --address 5 --set 1`: the old address must answer and the new one must not before
    // the change goes; the change is confirmed by its answer or, that lost, by the addresses.
    void addressChange()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, frames);
        Board board;
        QVERIFY(board.start(simArgs));
        const Run r = runCli({"address", "--address", "5", "--set", "1", "--timeout", "100",
                              "--port", board.path()});
        checkRun(r, board, exitCode, out, err, frames);
    }

    // Several boards answer the address read at once: their replies collide, and it says so.
    void addressReadCollides()
    {
        Board board;
        QVERIFY(board.start({"--address", "3,17"}));
        const Run r = runCli({"address", "--timeout", "100", "--port", board.path()});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains("several boards may be answering"), qPrintable(r.err));
        QCOMPARE(board.newRequests(3), times(3, kAddressRead));
    }

    void addressOfOneBoard_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");  // a pattern; "" for none
        QTest::addColumn<QStringList>("frames");
        const auto read0 = [](int a) {
            return hex(modbus::pollRequest(std::uint8_t(a), modbus::kReadHoldingRegisters, 0, 1));
        };
        QTest::newRow("the board at 4 answers alone")
            << "4" << 0 << "4\n" << "" << QStringList{read0(4)};
        QTest::newRow("the board at 17") << "17" << 0 << "17\n" << "" << QStringList{read0(17)};
        QTest::newRow("no board at 5")
            << "5" << 1 << "" << "^vr2750k: address read: address 5: no reply \\(3 attempts\\)\n$"
            << times(3, read0(5));
        QTest::newRow("--address 250 is the address read itself") << "250" << 1 << ""
            << "several boards may be answering" << times(3, kAddressRead);
    }

    // `address --address N` on a bus of boards at 3, 4 and 17: that board alone is asked, by a
    // read of register 0 at its address, so that the others keep silent and nothing collides.
    void addressOfOneBoard()
    {
        QFETCH(QString, address);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, frames);
        Board bus;
        QVERIFY(bus.start({"--address", "3,4,17"}));
        const Run r = runCli(
            {"address", "--address", address, "--timeout", "100", "--port", bus.path()});
        checkRun(r, bus, exitCode, out, err, frames);
    }

    // One board at 19200 among every speed: one address read a speed, and its address at once.
    void scanOneBoard()
    {
        Board board;
        QVERIFY(board.start({"--address", "42", "--baud", "19200"}));
        const Run r = runCli({"scan", "--baud", "all", "--timeout", "100", "--port", board.path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("address 42 baud 19200\n"));
        QCOMPARE(r.err, QStringLiteral("vr2750k: scan: an address read at 2400, 4800, 9600, 19200 and "
                                       "38400 baud, at most 0.5 s; then, where replies collide, "
                                       "addresses 1 to 247 at that speed, at most 25.9 s to 28.3 s "
                                       "a speed\n"));
        QCOMPARE(board.newRequests(5), times(5, kAddressRead));
    }

    // Boards at 3, 17 and 200 on one line at 19200 baud: nothing at 9600; at 19200 the address
    // read collides, so that speed alone is swept, and each is found.
    void scanSeveralBoards()
    {
        Board bus;
        QVERIFY(bus.start({"--address", "3,17,200", "--baud", "19200"}));
        const Run wrongBaud = runCli({"scan", "--baud", "9600", "--timeout", "40", "--port", bus.path()});
        QCOMPARE(wrongBaud.exitCode, 1);
        QVERIFY2(wrongBaud.err.endsWith("\nvr2750k: no board answered\n"), qPrintable(wrongBaud.err));
        QCOMPARE(bus.newRequests(1), QStringList{kAddressRead});

        const Run r = runCli({"scan", "--baud", "9600,19200", "--from", "1", "--to", "210", "--timeout",
                              "30", "--port", bus.path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("address 3 baud 19200\naddress 17 baud 19200\naddress 200 baud 19200\n"));
        const QStringList err = r.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(err.size(), 2);
        QVERIFY2(err[0].startsWith("vr2750k: scan: an address read at 9600 and 19200 baud, at most "), qPrintable(err[0]));
        QVERIFY2(QRegularExpression("^vr2750k: 19200 baud: the address read's replies collide \\(.*\\), "
                                    "several boards may be answering; trying addresses 1 to 210, at "
                                    "most 7\\.3 s$").match(err[1]).hasMatch(), qPrintable(err[1]));
        QStringList frames{kAddressRead, kAddressRead};
        for (int a = 1; a <= 210; ++a)
            frames << probe(a);
        QCOMPARE(bus.newRequests(frames.size()), frames);
    }

    // On a terminal, the progress line names the speed, what is asked, and the time left at most.
    void scanProgress()
    {
        Board board;
        QVERIFY(board.start({"--address", "3,4", "--baud", "9600"}));
        int master = -1, slave = -1;
        QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        char name[64];
        QVERIFY(ttyname_r(slave, name, sizeof name) == 0);
        QProcess p;
        p.setStandardErrorFile(QString::fromLocal8Bit(name));
        p.start(QStringLiteral(VR_CLI_BINARY), {"scan", "--baud", "4800,9600", "--to", "6",
                                                "--timeout", "50", "--port", board.path()});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("address 3 baud 9600\naddress 4 baud 9600\n"));
        ::close(slave);
        QByteArray shown;
        char buffer[4096];
        for (;;) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, 200) <= 0)
                break;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, int(n));
        }
        ::close(master);
        const QString text = QString::fromUtf8(shown);
        QVERIFY2(text.contains("scanning 4800 baud: address read, 0 found, at most 0.1 s left"), qPrintable(text));
        QVERIFY2(text.contains("scanning 9600 baud: address 1 (1 to 6), 0 found, at most 0.3 s left"), qPrintable(text));
        QVERIFY2(text.contains("scanning 9600 baud: address 6 (1 to 6), 2 found, at most 0.1 s left"), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(tst_CliBoards)
#include "tst_cliboards.moc"
