// The single poll, cyclic polling, its schedule and the timer tick.
#include <QtTest>

#include "registers/registermap.h"
#include "rig.h"
#include "tests/support/messages.h"

using namespace messages;

using transactions::Control;
using transactions::ReplyKind;

class TestPolling : public QObject
{
    Q_OBJECT

private slots:
    void pollInputs_data();
    void pollInputs();
    void skipRuleCountsButSendsNothing();

    void tickRepairsCountAndWrapsCounter();
    void receiveCountWrapsWithThePollCounter();
    void refusedTickPausesCyclicPolling_data();
    void refusedTickPausesCyclicPolling();
    void noPollWhileMessageOpen();
    void closedPortStopsTicksUntilRestart();
    void pulledAdapterShowsRedAtOnceAndOneMessage();

    void cyclicInterval_data();
    void cyclicInterval();
    void ticksKeepAnAbsoluteSchedule();
    void noTickInsideATick();
    void stopHaltsTimerOnly();
};

// A row's frame is what reaches the line; a row with a message sends nothing and counts nothing.
void TestPolling::pollInputs_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("frame");

    const QByteArray none;
    const QString all = QString::number(registers::kRegisterCount);
    QTest::newRow("default") << "1" << "3" << all << "0" << "" << kPoll;
    QTest::newRow("count 0 is sent") << "1" << "3" << "0" << "0" << "" << hex("010300000000 45CA");
    QTest::newRow("count 30.9 sends 30") << "1" << "3" << "30.9" << "0" << ""
                                         << hex("01030000001E C5C2");
    QTest::newRow("count 31") << "1" << "3" << "31" << "0" << kLengthRange << none;
    QTest::newRow("count -1") << "1" << "3" << "-1" << "0" << kLengthRange << none;
    QTest::newRow("count letters") << "1" << "3" << "x" << "0" << kBadLength << none;
    QTest::newRow("station 2.6 floors to 2") << "2.6" << "3" << "24" << "0" << ""
                                             << hex("020300000018 45F3");
    QTest::newRow("station empty") << "" << "3" << "24" << "0" << kBadStation << none;
    QTest::newRow("station 256") << "256" << "3" << "24" << "0" << kBadStation << none;
    QTest::newRow("station -0.5") << "-0.5" << "3" << "24" << "0" << kBadStation << none;
    // A poll only reads: the function is 3, as a number rounded halves to even.
    QTest::newRow("function 3.4 rounds to 3") << "1" << "3.4" << all << "0" << "" << kPoll;
    QTest::newRow("function 2.5 rounds to 2") << "1" << "2.5" << "24" << "0" << kBadFunction
                                              << none;
    QTest::newRow("function 3.5 rounds to 4") << "1" << "3.5" << "24" << "0" << kBadFunction
                                              << none;
    QTest::newRow("function 6 would write") << "1" << "6" << "5" << "6" << kBadFunction << none;
    QTest::newRow("function 16") << "1" << "16" << "24" << "0" << kBadFunction << none;
    QTest::newRow("function 255.5") << "1" << "255.5" << "24" << "0" << kBadFunction << none;
    QTest::newRow("function 0x03") << "1" << "0x03" << "24" << "0" << kBadFunction << none;
    QTest::newRow("start 300") << "1" << "3" << "24" << "300" << kBadStart << none;
    QTest::newRow("start 1,5") << "1" << "3" << "24" << "1,5" << kBadStart << none;
    QTest::newRow("checks in order") << "a" << "b" << "c" << "d" << kBadStation << none;
    QTest::newRow("count checked before start") << "1" << "3" << "c" << "d" << kBadLength << none;
    QTest::newRow("non-number before range") << "1" << "3" << "31" << "d" << kBadStart << none;
}

void TestPolling::pollInputs()
{
    QFETCH(QString, station);
    QFETCH(QString, function);
    QFETCH(QString, count);
    QFETCH(QString, start);
    QFETCH(QString, message);
    QFETCH(QByteArray, frame);

    Rig rig;
    rig.setText(Control::txtStationID, station);
    rig.setText(Control::txtFunID, function);
    rig.setText(Control::txtDataLength, count);
    rig.setText(Control::txtStartID, start);
    rig.setText(Control::txtState, QStringLiteral(" 01"));

    rig.jobs.polling.singlePoll();

    if (message.isEmpty()) {
        QVERIFY(rig.panel.messages.isEmpty());
        QCOMPARE(rig.comm.written, QList<QByteArray>{frame});
        QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("2"));
        QCOMPARE(rig.text(Control::txtState), QString());
    } else {
        QCOMPARE(rig.panel.messages.size(), 1);
        QCOMPARE(rig.panel.lastMessage(), message);
        QVERIFY(rig.comm.written.isEmpty());
        QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
        QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01"));
        QCOMPARE(rig.jobs.transaction.replyKind(), ReplyKind::None);
    }
}

// More receive events counted than polls: the poll is counted but not sent.
void TestPolling::skipRuleCountsButSendsNothing()
{
    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.jobs.polling.singlePoll();
    for (int i = 0; i < 4; ++i) {  // bytes that answer nothing: a receive event each
        rig.comm.receive(hex("55"));
        rig.passReplyTime();
    }
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("3"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("5"));
    rig.comm.written.clear();
    rig.setText(Control::txtState, QStringLiteral(" 01"));

    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("4"));
    QCOMPARE(rig.text(Control::txtState), QString());
    QVERIFY(rig.comm.written.isEmpty());

    rig.jobs.polling.singlePoll();  // 5 is not greater than 5
    QCOMPARE(rig.comm.written.size(), 1);
}

void TestPolling::tickRepairsCountAndWrapsCounter()
{
    Rig rig;
    // Polls up to 65535, the last counter value that is not wrapped, each given up before the
    // next tick.
    for (int i = 1; i < 65535; ++i) {
        rig.jobs.polling.tick();
        rig.passReplyTime();
    }
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("65535"));
    rig.jobs.polling.tick();
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("65536"));
    rig.passReplyTime();
    rig.comm.written.clear();
    rig.setText(Control::txtDataLength, QStringLiteral("abc"));

    rig.jobs.polling.tick();

    QVERIFY(rig.panel.messages.isEmpty());
    QCOMPARE(rig.text(Control::txtDataLength), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
    QCOMPARE(rig.comm.written, QList<QByteArray>{hex("010300000001 840A")});
}

// Every poll answered for 65535 ticks: when the poll counter wraps, the receive count wraps by as
// much, and the skip rule lets the polls after the wrap go out.
void TestPolling::receiveCountWrapsWithThePollCounter()
{
    Rig rig;
    rig.setText(Control::txtDataLength, QStringLiteral("1"));
    const QByteArray reply = readReply(1, {2352});
    for (int i = 1; i <= 65535; ++i) {
        rig.jobs.polling.tick();
        rig.comm.receive(reply);
        rig.now += std::chrono::milliseconds(10);  // the line quiet again
        rig.jobs.transaction.lineTimeUp();
    }
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("65536"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("65536"));
    QCOMPARE(rig.comm.written.size(), 65535);
    rig.comm.written.clear();

    rig.jobs.polling.tick();
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("0"));
    QCOMPARE(rig.comm.written.size(), 1);
    for (int i = 0; i < 5; ++i) {
        rig.comm.receive(reply);
        rig.now += std::chrono::milliseconds(10);
        rig.jobs.transaction.lineTimeUp();
        rig.jobs.polling.tick();
    }
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("6"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("5"));
    QCOMPARE(rig.comm.written.size(), 6);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestPolling::refusedTickPausesCyclicPolling_data()
{
    QTest::addColumn<Control>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("station empty") << Control::txtStationID << "" << kBadStation;
    QTest::newRow("station 256") << Control::txtStationID << "256" << kBadStation;
    QTest::newRow("function letters") << Control::txtFunID << "x" << kBadFunction;
    QTest::newRow("count 124") << Control::txtDataLength << "124" << kLengthRange;
    QTest::newRow("start 300") << Control::txtStartID << "300" << kBadStart;
}

// A tick whose poll is refused for what a box holds says so once and pauses cyclic polling, as a
// closed port does: the timer goes on, the ticks send and show nothing until "循环" again. The
// single poll button refuses every time and pauses nothing.
void TestPolling::refusedTickPausesCyclicPolling()
{
    QFETCH(Control, box);
    QFETCH(QString, text);
    QFETCH(QString, message);

    Rig rig;
    rig.jobs.polling.startCyclic();
    const QString good = rig.text(box);
    rig.setText(box, text);
    rig.jobs.polling.singlePoll();
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.panel.messages.size(), 2);
    QVERIFY(rig.jobs.polling.isEnabled());
    rig.panel.messages.clear();

    for (int i = 0; i < 5; ++i)
        rig.jobs.polling.tick();
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), message);
    QVERIFY(!rig.jobs.polling.isEnabled());
    QVERIFY(rig.jobs.polling.pollTimer().isActive());
    QVERIFY(rig.comm.written.isEmpty());

    rig.setText(box, good);
    rig.jobs.polling.tick();
    QVERIFY(rig.comm.written.isEmpty());
    rig.jobs.polling.startCyclic();
    rig.jobs.polling.tick();
    QCOMPARE(rig.comm.written.size(), 1);
    QCOMPARE(rig.panel.messages.size(), 1);
    rig.jobs.polling.stopCyclic();
}

// A tick that comes while a poll's message box is open starts no poll of its own.
void TestPolling::noPollWhileMessageOpen()
{
    Rig rig(false);
    int ticksDuringMessage = 0;
    rig.panel.whileMessageOpen = [&] {
        ++ticksDuringMessage;
        rig.jobs.polling.tick();
        rig.jobs.polling.tick();
    };

    rig.jobs.polling.tick();

    QCOMPARE(ticksDuringMessage, 1);
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), kPortClosed);
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("2"));
}

void TestPolling::closedPortStopsTicksUntilRestart()
{
    Rig rig(false);
    QVERIFY(rig.panel.messages.isEmpty());

    rig.jobs.polling.tick();
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), kPortClosed);
    QVERIFY(!rig.jobs.polling.isEnabled());
    QCOMPARE(rig.panel.topLamp(), transactions::Lamp::imgNotConnected);

    rig.jobs.polling.tick();
    rig.jobs.polling.tick();
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("2"));

    rig.comm.portExists = true;
    rig.jobs.port.openPort();  // the open button does not enable ticks
    rig.jobs.polling.tick();
    QVERIFY(rig.comm.written.isEmpty());

    rig.jobs.polling.startCyclic();
    rig.jobs.polling.tick();
    QCOMPARE(rig.comm.written.size(), 1);
    rig.jobs.polling.stopCyclic();
}

void TestPolling::pulledAdapterShowsRedAtOnceAndOneMessage()
{
    Rig rig;
    rig.jobs.polling.startCyclic();
    rig.jobs.polling.tick();
    QCOMPARE(rig.comm.written.size(), 1);

    rig.comm.lose();
    QCOMPARE(rig.panel.topLamp(), transactions::Lamp::imgNotConnected);
    QVERIFY(rig.panel.messages.isEmpty());

    rig.jobs.polling.tick();
    rig.jobs.polling.tick();
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), kPortClosed);
    QCOMPARE(rig.comm.written.size(), 1);
    rig.jobs.polling.stopCyclic();
}

void TestPolling::cyclicInterval_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("milliseconds");  // 0: refused
    QTest::addColumn<QString>("message");

    const QString notNumber = kIntervalNotNumber;
    const QString range = kIntervalRange;
    QTest::newRow("50") << "50" << 50 << "";
    QTest::newRow("49.9") << "49.9" << 0 << range;
    QTest::newRow("60000.9 floors inside, rounds to 60001") << "60000.9" << 60001 << "";
    QTest::newRow("60001") << "60001" << 0 << range;
    QTest::newRow("100.5 ties to even") << "100.5" << 100 << "";
    QTest::newRow("101.5 ties to even") << "101.5" << 102 << "";
    QTest::newRow("abc") << "abc" << 0 << notNumber;
    QTest::newRow("empty") << "" << 0 << notNumber;
    QTest::newRow("1e39") << "1e39" << 0 << range;
}

void TestPolling::cyclicInterval()
{
    QFETCH(QString, interval);
    QFETCH(int, milliseconds);
    QFETCH(QString, message);

    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.comm.receive(pollReplyHolding(0));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    rig.setText(Control::txtTimerSet, interval);

    rig.jobs.polling.startCyclic();

    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    QCOMPARE(rig.jobs.transaction.receiveCount(), 1);
    QCOMPARE(rig.jobs.polling.pollTimer().isActive(), milliseconds > 0);
    if (milliseconds > 0) {
        QCOMPARE(rig.jobs.polling.pollTimer().interval(), milliseconds);
        // The first tick is due one whole interval after the start.
        QCOMPARE(rig.jobs.polling.pollTimer().deadline(),
                 rig.now + std::chrono::milliseconds(milliseconds));
    }
    QCOMPARE(rig.panel.lastMessage(), message);
    QCOMPARE(rig.comm.written.size(), 1);  // no poll at once
}

// Ticks keep to the schedule laid down at the start: a late tick does not delay the next one, a
// missed deadline is made up by one tick, and each tick polls once.
void TestPolling::ticksKeepAnAbsoluteSchedule()
{
    using std::chrono::milliseconds;
    Rig rig;
    rig.setText(Control::txtTimerSet, QStringLiteral("50"));
    const auto start = rig.now;
    rig.jobs.polling.startCyclic();
    transactions::PollTimer &timer = rig.jobs.polling.pollTimer();
    QSignalSpy ticks(&timer, &transactions::PollTimer::timeout);

    // Each poll answered at once, the line quiet again before the next tick.
    const auto answer = [&rig] {
        rig.comm.receive(pollReplyHolding(7));
        rig.now += milliseconds(5);
        rig.jobs.transaction.lineTimeUp();
    };
    rig.now = start + milliseconds(53);  // served 3 ms late
    timer.expire();
    answer();
    QCOMPARE(timer.deadline(), start + milliseconds(100));
    rig.now = start + milliseconds(100);  // served on time
    timer.expire();
    answer();
    QCOMPARE(timer.deadline(), start + milliseconds(150));
    rig.now = start + milliseconds(262);  // two deadlines passed unserved
    timer.expire();
    QCOMPARE(timer.deadline(), start + milliseconds(300));
    QCOMPARE(ticks.count(), 3);
    QCOMPARE(rig.comm.written.size(), 3);

    rig.jobs.polling.stopCyclic();
    timer.expire();  // a deadline that was armed before the stop
    QCOMPARE(ticks.count(), 3);
}

// A tick does not come again while its own handler runs: a message box opened from a tick sees
// no second tick, as with a plain timer.
void TestPolling::noTickInsideATick()
{
    Rig rig;
    rig.setText(Control::txtDataLength, QStringLiteral("31"));
    rig.jobs.polling.startCyclic();
    transactions::PollTimer &timer = rig.jobs.polling.pollTimer();
    QSignalSpy ticks(&timer, &transactions::PollTimer::timeout);
    rig.panel.whileMessageOpen = [&] {
        rig.now += std::chrono::milliseconds(2000);
        timer.expire();
    };
    rig.now += std::chrono::milliseconds(1000);
    timer.expire();
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(rig.panel.messages.size(), 1);
    QVERIFY(timer.deadline() > rig.now);
    rig.jobs.polling.stopCyclic();
}

void TestPolling::stopHaltsTimerOnly()
{
    Rig rig;
    rig.jobs.polling.startCyclic();
    QVERIFY(rig.jobs.polling.pollTimer().isActive());
    rig.jobs.polling.stopCyclic();
    QVERIFY(!rig.jobs.polling.pollTimer().isActive());
    QVERIFY(rig.jobs.polling.isEnabled());
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestPolling)
#include "tst_polling.moc"
