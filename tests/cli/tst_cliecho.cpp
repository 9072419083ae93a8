#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/cli/cliprocess.h"
#include "tests/support/frames.h"

namespace {

const QStringList kEchoingLine{"--echo", "--baud", "9600"};

} // namespace

// vr2750k on an adapter that echoes each request (the simulator's --echo): declared by --echo or
// the settings file, the echo is dropped; found by a read, it is dropped from then on, and a write
// nobody answers is not taken for answered.
class tst_CliEcho : public QObject
{
    Q_OBJECT

private slots:
    void declaredEcho_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("--echo") << "option";
        QTest::newRow("echo=COM3 for --port COM3") << "port";
        QTest::newRow("echo=DEVICE for --port DEVICE") << "device";
    }

    // Reads decode, a setting is written and verified, an address change is confirmed and the
    // board answers at its new address.
    void declaredEcho()
    {
        QFETCH(QString, how);
        Board board;
        QVERIFY(board.start(kEchoingLine));
        QTemporaryDir config;
        QVERIFY(QDir().mkpath(config.filePath("vr2750k")));
        QFile settings(config.filePath("vr2750k/ports.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        if (how == u"port")
            settings.write("echo=COM3\n");
        else if (how == u"device")
            settings.write(("echo=" + board.link() + "\n").toUtf8());
        settings.close();
        const QStringList environment{"XDG_CONFIG_HOME=" + config.path(),
                                      "VR2750K_COM3=" + board.link()};
        QStringList port{"--port", how == u"port" ? QStringLiteral("COM3") : board.link()};
        if (how == u"option")
            port << "--echo";

        const Run read = runCli(QStringList{"read"} + port, environment);
        QCOMPARE(read.exitCode, 0);
        QVERIFY2(read.out.contains("air_temperature_calibration"), qPrintable(read.out));
        QCOMPARE(read.err, QString());

        const Run set = runCli(QStringList{"set", "6", "-1.24"} + port, environment);
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        QCOMPARE(set.err, QString());

        const Run change = runCli(QStringList{"address", "--set", "7", "--timeout", "200"} + port,
                                  environment);
        QVERIFY2(change.exitCode == 0, qPrintable(change.err));
        QCOMPARE(change.out, QStringLiteral("1 -> 7 (confirmed)\n"));

        const Run get = runCli(QStringList{"get", "6", "--address", "7"} + port, environment);
        QVERIFY2(get.exitCode == 0, qPrintable(get.err));
        QVERIFY2(get.out.startsWith("-1.24"), qPrintable(get.out));
    }

    // Without --echo the first read finds the echo: standard error says so once, with what to set,
    // and the read is asked again and decodes. The trace shows each echo on a line of its own.
    void foundEchoReadDecodes()
    {
        Board board;
        QVERIFY(board.start(kEchoingLine));
        const Run r = runCli({"read", "--port", board.link(), "--retries", "0", "-v"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("air_temperature_calibration"));
        const QStringList found = r.err.split(u'\n').filter("sends each request back");
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().contains("--echo") && found.first().contains("echo=" + board.link()),
                 qPrintable(found.first()));
        QCOMPARE(r.err.split(u'\n').filter("< " + kPollText + "  echo").size(), 1);
        QCOMPARE(board.newRequests(2).size(), 2);
    }

    // Once a read has shown the echo, a write the board does not answer is not confirmed by its
    // echo: the address change is not reported as made, and a setting not as written.
    void foundEchoWriteNobodyAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");  // a pattern
        QTest::newRow("address --set")
            << QStringList{"address", "--set", "7"}
            << "vr2750k: address change 1 -> 7 not confirmed: the change: no reply";
        QTest::newRow("set")
            << QStringList{"set", "6", "-1.24"}
            << "vr2750k: air_temperature_calibration: address 1: verification failed";
    }
    void foundEchoWriteNobodyAnswers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        Board board;
        QVERIFY(board.start(kEchoingLine + QStringList{"--ignore-writes"}));
        const Run r = runCli(args + QStringList{"--port", board.link(), "--timeout", "200"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(!r.out.contains("confirmed"), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QCOMPARE(r.err.split(u'\n').filter("sends each request back").size(), 1);
    }
};

QTEST_MAIN(tst_CliEcho)
#include "tst_cliecho.moc"
