// The line's rules as the window keeps them, end to end: the real window and serial control on the
// board simulator's pseudo-terminal, the simulator's log telling what reached the line and whether
// the board was busy. A late reply is its own request's, and nothing is sent into it; an echo
// declared for an adapter that does not echo is found out; a write's whole answer is shown and
// judged; polls at short intervals never collide.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "registers/registermap.h"
#include "serial/ports.h"
#include "tests/support/diagnostics.h"
#include "tests/support/simprocess.h"
#include "tests/support/toolrig.h"

using transactions::Control;

namespace {

constexpr int kWait = 5000;  // ms

int receiveCount(const ToolRig &rig)
{
    return rig.text(Control::lblErrCounter).toInt();
}

// How many requests the simulator heard while it was busy answering another.
int busyRequests(SimProcess &sim)
{
    int busy = 0;
    for (const QJsonObject &request : sim.events(QStringLiteral("request")))
        busy += request.value(QStringLiteral("outcome")).toString() == u"busy";
    return busy;
}

} // namespace

class TestTheLine : public QObject
{
    Q_OBJECT

private slots:
    void lateReplyIsItsOwnRequests();
    void writesWholeAnswerShownAndJudged();
    void echoDeclaredButNoneComes();
    void shortIntervalPollsNeverCollide_data();
    void shortIntervalPollsNeverCollide();
};

// The board answers a poll 100 ms after it at 9600 baud: its reply is still coming when the poll's
// 130 ms are up. It is waited for to its end and shown, logged late, with no "no reply" before it;
// a write pressed meanwhile goes out after it, and the board hears it.
void TestTheLine::lateReplyIsItsOwnRequests()
{
    QTemporaryDir logs;
    SimProcess sim;
    QVERIFY(sim.start({"--baud", "9600", "--turnaround", "100", "--fixed"}));
    ToolRig rig(sim.link(), logs.path());
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(rig.type("txtValue", QStringLiteral("7"), 9));
    QVERIFY(rig.click("cmdSet", 3));
    QCOMPARE(sim.requests().size(), 1);  // the write waits for the poll's reply

    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!sim.events(QStringLiteral("reply")).isEmpty(), kWait);
    const QList<std::uint16_t> words = wordsOf(sim.events(QStringLiteral("reply")).first()
                                                   .value(QStringLiteral("hex"))
                                                   .toString());
    QCOMPARE(rig.text(Control::txtValue, 0),
             QString::fromStdString(registers::displayText(0, words.at(0))));
    QCOMPARE(sim.requests().last(), QStringLiteral("01 06 0A 03 00 07 3B D0"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.events(QStringLiteral("reply")).size() == 2, kWait);
    QCOMPARE(busyRequests(sim), 0);

    const QStringList traffic = rig.traffic();
    QCOMPARE(traffic.size() >= 3, true);
    QVERIFY2(traffic.at(1).endsWith(u"\tok, late"), qPrintable(traffic.join(u'\n')));
    QVERIFY2(!traffic.at(1).contains(u"no reply"), qPrintable(traffic.join(u'\n')));
    QVERIFY(traffic.at(2).contains(u"\trequest\t01 06 0A 03 00 07 3B D0\tsent"));
}

// A setting write's answer is the request's eight bytes: all of them in the receive box and in the
// log, judged with their CRC.
void TestTheLine::writesWholeAnswerShownAndJudged()
{
    QTemporaryDir logs;
    SimProcess sim;
    QVERIFY(sim.start({"--baud", "9600", "--fixed"}));
    ToolRig rig(sim.link(), logs.path());
    QVERIFY(rig.type("txtValue", QStringLiteral("5"), 9));
    QVERIFY(rig.click("cmdSet", 3));
    QTRY_COMPARE_WITH_TIMEOUT(receiveCount(rig), 2, kWait);
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01 06 0A 03 00 05 BA 11"));
    QVERIFY(rig.receiveTip().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.window().valueEdited(9), kWait);  // confirmed: the polls' again
    QVERIFY2(rig.traffic().last().endsWith(u"\treceived\t01 06 0A 03 00 05 BA 11\tok"),
             qPrintable(rig.traffic().last()));
}

// COM1 declared to echo (--echo COM1), its adapter not echoing: the polls' replies are believed as
// they come, and after two of them the port counts as not echoing, said once on standard error and
// in the receive box's tooltip; a write is then answered as on any plain line.
void TestTheLine::echoDeclaredButNoneComes()
{
    DiagnosticsCapture diagnostics;
    SimProcess sim;
    QVERIFY(sim.start({"--baud", "9600", "--fixed"}));
    ToolRig rig(sim.link(), {}, {1});
    QVERIFY(rig.tool().jobs().transaction.lineEchoes());
    QString tips;
    for (int poll = 1; poll <= 3; ++poll) {
        QVERIFY(rig.click("comDoOnce"));
        QTRY_COMPARE_WITH_TIMEOUT(receiveCount(rig), poll + 1, kWait);
        QCOMPARE(rig.text(Control::txtValue, 8), QStringLiteral("1.0000"));  // decoded
        tips += rig.receiveTip();
    }
    QVERIFY(!rig.tool().jobs().transaction.lineEchoes());
    const QStringList said = diagnostics.lines().filter(QStringLiteral("echo=COM1"));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(u"没有回送"), qPrintable(said.first()));
    QVERIFY2(tips.contains(u"没有回送"), qPrintable(tips));

    QVERIFY(rig.type("txtValue", QStringLiteral("5"), 9));
    QVERIFY(rig.click("cmdSet", 3));
    QTRY_COMPARE_WITH_TIMEOUT(receiveCount(rig), 5, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.window().valueEdited(9), kWait);
    QCOMPARE(sim.requests().filter(QStringLiteral("01 06 0A 03")).size(), 1);
    QVERIFY(rig.messages().isEmpty());
}

void TestTheLine::shortIntervalPollsNeverCollide_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("interval");
    QTest::newRow("50 ms at 9600 baud: shorter than a reply") << "9600" << "50";
    QTest::newRow("50 ms at 38400 baud") << "38400" << "50";
}

// Cyclic polling faster than the line: each poll goes out after the reply before it, and the board
// never hears one while it answers.
void TestTheLine::shortIntervalPollsNeverCollide()
{
    QFETCH(QString, baud);
    QFETCH(QString, interval);
    SimProcess sim;
    QVERIFY(sim.start({"--baud", baud, "--fixed"}));
    ToolRig rig(sim.link());
    auto *bauds = qobject_cast<QComboBox *>(rig.window().control("Combo2"));
    bauds->setCurrentIndex(bauds->findText(baud));
    emit bauds->activated(bauds->currentIndex());
    QVERIFY(rig.type("txtTimerSet", interval));
    QVERIFY(rig.click("cmdOneM"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.events(QStringLiteral("reply")).size() >= 30, 20000);
    QVERIFY(rig.click("cmdStopOnce"));
    QCOMPARE(busyRequests(sim), 0);
    QVERIFY(rig.messages().isEmpty());
}

QTEST_MAIN(TestTheLine)
#include "tst_theline.moc"
