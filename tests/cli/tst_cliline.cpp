// The line's rules as the command line keeps them, end to end: vr2750k against the simulator. An
// answer that is still coming when the timeout is up is waited for and taken, not asked again
// into; an echo declared for an adapter that does not echo is found out without writing twice.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "cliprocess.h"
#include "modbus/frame.h"
#include "tests/support/frames.h"

namespace {

const QString kSet9 = hex(modbus::settingWriteRequest(1, 3, 5));

} // namespace

class tst_CliLine : public QObject
{
    Q_OBJECT

private slots:
    // The board answers 85 ms after each request at 9600 baud: with --timeout 100 the write's
    // answer, and the read-back's reply, are on the line when the time is up. Both are taken,
    // late; nothing is sent into them, and nothing twice.
    void answerComingAtTheTimeoutIsTaken()
    {
        Board board;
        QVERIFY(board.start({"--baud", "9600", "--turnaround", "85"}));
        const Run set = runCli({"set", "9", "5", "--timeout", "100", "--port", board.path()});
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.out, QStringLiteral("9 soil_temperature_offset = 5 (verified)\n"));
        QCOMPARE(board.newRequests(2), (QStringList{kSet9, kPollText}));
        QCOMPARE(board.newRequests(), QStringList());

        const Run change = runCli({"address", "--set", "7", "--timeout", "100", "--port", board.path()});
        QCOMPARE(change.exitCode, 0);
        QVERIFY2(change.out.contains(u"1 -> 7 (confirmed)"), qPrintable(change.out + change.err));
        QVERIFY2(!change.err.contains(u"several boards"), qPrintable(change.err));
    }

    // --echo on a line that does not echo: the write's answer is taken for its echo, so the write
    // is not sent again; its read-back, whose reply comes without the echo, settles it, and the
    // command line says once that the adapter does not echo. apply reports what it wrote.
    void echoDeclaredButNoneComes()
    {
        Board board;
        QVERIFY(board.start({"--baud", "9600"}));
        const Run set = runCli({"set", "9", "5", "--echo", "--port", board.path()});
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.out, QStringLiteral("9 soil_temperature_offset = 5 (verified)\n"));
        QCOMPARE(board.newRequests(2), (QStringList{kSet9, kPollText}));
        QCOMPARE(board.newRequests(), QStringList());

        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("site.profile"));
        QFile file(profile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("soil_temperature_offset = 6\nsoil_moisture_offset = 2\n");
        file.close();
        const Run apply = runCli({"apply", profile, "--echo", "--port", board.path()});
        QVERIFY2(apply.exitCode == 0, qPrintable(apply.err));
        QCOMPARE(apply.out, QStringLiteral("soil_temperature_offset = 6 (verified)\n"
                                           "soil_moisture_offset = 2 (verified)\n"));
        QVERIFY(!apply.err.contains(u"none"));
        QCOMPARE(board.newRequests(4).filter(QStringLiteral("01 06 ")).size(), 2);
        QVERIFY2(apply.err.contains(u"the replies come without it"), qPrintable(apply.err));
        QCOMPARE(apply.err.count(u"the replies come without it"), 1);
    }
};

QTEST_GUILESS_MAIN(tst_CliLine)
#include "tst_cliline.moc"
