// The half-duplex line: one request at a time. Requests pressed while a reply is due wait for it,
// in the order pressed; polls are held while another request awaits its answer; nothing goes out
// within the frame gap after the last byte heard; a reply not come in its time is given up and
// logged. The jobs between a fake control and a fake window, on the rig's clock.
#include <QtTest>

#include <chrono>
#include <functional>

#include "tests/support/trafficrecorder.h"
#include "tests/transactions/rig.h"
#include "transactions/messages.h"

using namespace std::chrono_literals;
using transactions::Control;

namespace {

// Setting 3 (row 9) written as 0; the board's answer is the request itself.
const QByteArray kWrite = withCrc(hex("01 06 0A 03 00 00"));

QByteArray pollReply()
{
    return pollReplyHolding(7);
}

// One request a job sends, pressed as the technician presses its button.
struct Press {
    std::function<void(Rig &)> press;
    QByteArray request;
    QByteArray reply;  // the board's answer
};

Press pressOf(const QString &name)
{
    if (name == u"write")
        return {[](Rig &rig) { rig.jobs.settings.writeSetting(3); }, kWrite, kWrite};
    if (name == u"address change")
        return {[](Rig &rig) { rig.jobs.address.changeAddress(); },
                withCrc(hex("01 06 0B 00 00 02")), withCrc(hex("02 06 0B 02"))};
    if (name == u"address read")
        return {[](Rig &rig) { rig.jobs.address.readAddress(); }, hex("FA 03 00 00 00 01 91 81"),
                readReply(1, {1})};
    return {[](Rig &rig) { rig.jobs.probe.readProbeLow(); }, withCrc(hex("01 03 00 0A 00 01")),
            readReply(1, {2352})};
}

// The rig with its station at 1, its received bytes timed on the rig's clock, at `baud`.
struct LineRig : Rig {
    TrafficRecorder traffic;

    explicit LineRig(const char *baud = "9600")
    {
        setText(Control::txtStationID, QStringLiteral("1"));
        setText(Control::txtSetID, QStringLiteral("1"), 0);
        setText(Control::txtSetID, QStringLiteral("2"), 1);
        setText(Control::txtValue, QStringLiteral("0"), 9);
        panel.baudEntries = {QString::fromLatin1(baud)};
        panel.baud = 0;
        jobs.port.selectBaud();
        jobs.transaction.setObserver(&traffic);
        comm.written.clear();
    }
    // The clock moves on and the line looks at it, at each moment its timer was set for.
    void wait(std::chrono::microseconds time) { advance(time); }
    // Bytes arrive, and the line falls silent for longer than the frame gap.
    void answer(const QByteArray &bytes)
    {
        comm.receive(bytes);
        wait(5ms);
    }
};

} // namespace

class TestLine : public QObject
{
    Q_OBJECT

private slots:
    void waitsForThePollsReply_data();
    void waitsForThePollsReply();
    void ticksSendNothingWhileAnAnswerIsAwaited();
    void pressesWaitInTheirOrderUpToTheLimit();
    void pollWaitsForThePollsReply();
    void dropped_data();
    void dropped();
    void nothingWithinTheFrameGap();
    void replyDueTime_data();
    void replyDueTime();
    void writeAnsweredReleasesItsBox();
    void unconfirmedWriteSaysWhy_data();
    void unconfirmedWriteSaysWhy();
    void lampNotesNewestFirst();
};

void TestLine::waitsForThePollsReply_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("replied");  // the poll's reply comes; else its time runs out
    for (const char *job : {"write", "address change", "address read", "probe read"}) {
        QTest::addRow("%s, poll answered", job) << job << true;
        QTest::addRow("%s, poll unanswered", job) << job << false;
    }
}

// Pressed while the poll's reply is due, the request goes out once the reply is in or its time
// is up, and not before; the send box shows the request on the line.
void TestLine::waitsForThePollsReply()
{
    QFETCH(QString, job);
    QFETCH(bool, replied);
    LineRig rig;
    const Press press = pressOf(job);

    rig.jobs.polling.singlePoll();
    rig.wait(10ms);
    press.press(rig);
    QCOMPARE(rig.comm.written, QList<QByteArray>{kPoll});
    QCOMPARE(rig.text(Control::txtCommand), kPollText + u' ');
    QVERIFY(rig.jobs.transaction.holdsPolls());

    if (replied) {
        rig.answer(pollReply());
        QCOMPARE(rig.text(Control::txtValue, 5), QStringLiteral("7"));
    } else {
        rig.wait(100ms);
        QCOMPARE(rig.comm.written.size(), 1);  // its time is not up yet
        rig.wait(100ms);
        QCOMPARE(rig.traffic.entries.at(1).verdict, QStringLiteral("no reply"));
    }
    QCOMPARE(rig.comm.written, (QList<QByteArray>{kPoll, press.request}));
    QCOMPARE(rig.text(Control::txtCommand).remove(u' ').toLatin1(), press.request.toHex().toUpper());
    QVERIFY(rig.panel.messages.isEmpty());

    // Its own answer frees the line.
    rig.answer(press.reply);
    QVERIFY(!rig.jobs.transaction.holdsPolls());
    QVERIFY(rig.text(Control::txtState).remove(u' ').compare(press.reply.toHex(), Qt::CaseInsensitive) == 0);
}

// While a write awaits its answer, a tick sends nothing, counts no poll and shows no message, even
// with a box its poll would refuse; the tick after the answer polls again.
void TestLine::ticksSendNothingWhileAnAnswerIsAwaited()
{
    LineRig rig;
    rig.setText(Control::txtTimerSet, QStringLiteral("100"));
    rig.jobs.polling.startCyclic();
    rig.jobs.settings.writeSetting(3);
    QCOMPARE(rig.comm.written.size(), 1);
    const QString polls = rig.text(Control::lblCounter);
    rig.setText(Control::txtFunID, QStringLiteral("x"));

    rig.now += 100ms;
    rig.jobs.polling.pollTimer().expire();
    QCOMPARE(rig.comm.written.size(), 1);
    QCOMPARE(rig.text(Control::lblCounter), polls);
    QVERIFY(rig.panel.messages.isEmpty());

    rig.setText(Control::txtFunID, QStringLiteral("3"));
    rig.answer(kWrite);
    rig.now += 100ms;
    rig.jobs.polling.pollTimer().expire();
    QCOMPARE(rig.comm.written.size(), 2);
    QCOMPARE(rig.comm.written.last(), kPoll);
}

// 24 presses wait, each going out after the answer to the one before, in the order pressed, each
// with the value its box held when it was pressed; the 25th is refused with a message.
void TestLine::pressesWaitInTheirOrderUpToTheLimit()
{
    LineRig rig;
    rig.jobs.polling.singlePoll();
    QList<QByteArray> expected{kPoll};
    for (int i = 0; i < transactions::Transaction::kMostWaiting; ++i) {
        rig.setText(Control::txtValue, QString::number(i + 100), 9);
        rig.jobs.settings.writeSetting(3);
        expected.append(withCrc(hex("01 06 0A 03 00") + QByteArray(1, char(i + 100))));
    }
    QCOMPARE(rig.jobs.transaction.waitingCount(), transactions::Transaction::kMostWaiting);
    QVERIFY(rig.panel.messages.isEmpty());

    rig.setText(Control::txtValue, QStringLiteral("999"), 9);
    rig.jobs.settings.writeSetting(3);
    QCOMPARE(rig.panel.lastMessage(), transactions::messages::kTooManyWaiting.text());
    QCOMPARE(rig.jobs.transaction.waitingCount(), transactions::Transaction::kMostWaiting);

    rig.answer(pollReply());
    while (rig.comm.written.size() < expected.size()) {
        const int sent = int(rig.comm.written.size());
        rig.answer(rig.comm.written.last());
        QCOMPARE(rig.comm.written.size(), sent + 1);
    }
    QCOMPARE(rig.comm.written, expected);
    QCOMPARE(rig.panel.messages.size(), 1);
}

// A poll pressed while a poll's reply is due waits for it, as every request does, and one pressed
// meanwhile replaces it: one goes out after that reply. A single poll pressed while a write awaits
// its answer waits for it.
void TestLine::pollWaitsForThePollsReply()
{
    LineRig rig;
    rig.jobs.polling.singlePoll();
    rig.wait(10ms);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.written, QList<QByteArray>{kPoll});
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.jobs.transaction.waitingCount(), 1);
    rig.answer(pollReply());
    QCOMPARE(rig.comm.written, (QList<QByteArray>{kPoll, kPoll}));

    rig.answer(pollReply());
    rig.jobs.settings.writeSetting(3);
    QCOMPARE(rig.comm.written.size(), 3);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.written.size(), 3);
    rig.answer(rig.comm.written.last());
    QCOMPARE(rig.comm.written.size(), 4);
    QCOMPARE(rig.comm.written.last(), kPoll);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestLine::dropped_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("停止") << "stop";
    QTest::newRow("关闭串口") << "close";
    QTest::newRow("baud change") << "baud";
    QTest::newRow("port change") << "port";
}

// What waits is dropped, the send box cleared, and nothing of it goes out later.
void TestLine::dropped()
{
    QFETCH(QString, action);
    LineRig rig;
    rig.jobs.polling.singlePoll();
    rig.jobs.settings.writeSetting(3);
    rig.jobs.address.readAddress();
    QCOMPARE(rig.jobs.transaction.waitingCount(), 2);

    if (action == u"stop") {
        rig.jobs.polling.stopCyclic();
    } else if (action == u"close") {
        rig.jobs.port.closePort();
    } else if (action == u"baud") {
        rig.panel.baudEntries = {QStringLiteral("19200")};
        rig.jobs.port.selectBaud();
    } else {
        rig.jobs.port.selectPort();
    }
    QCOMPARE(rig.jobs.transaction.waitingCount(), 0);
    QCOMPARE(rig.text(Control::txtCommand), QString());
    rig.answer(pollReply());
    rig.wait(1s);
    QCOMPARE(rig.comm.written, QList<QByteArray>{kPoll});
    QVERIFY(rig.panel.released.isEmpty());
    QVERIFY(rig.panel.messages.isEmpty());
}

// Nothing goes out sooner than 3.5 characters after the last byte heard: 3.65 ms at 9600 baud.
// A straggling byte starts the gap again.
void TestLine::nothingWithinTheFrameGap()
{
    LineRig rig;
    rig.jobs.polling.singlePoll();
    rig.jobs.settings.writeSetting(3);
    rig.comm.receive(pollReply());
    rig.wait(3ms);
    QCOMPARE(rig.comm.written.size(), 1);
    rig.comm.receive(hex("00"));
    rig.wait(3ms);
    QCOMPARE(rig.comm.written.size(), 1);
    rig.wait(1ms);
    QCOMPARE(rig.comm.written.size(), 2);

    // Also a request pressed on a line free but for the gap, a poll too.
    rig.comm.receive(kWrite);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.written.size(), 2);
    rig.wait(4ms);
    QCOMPARE(rig.comm.written.size(), 3);
    QCOMPARE(rig.comm.written.last(), kPoll);

    // Polls pressed while a poll's reply is coming wait for it, each replacing the one before:
    // however many, one goes out after that reply, and nothing is refused.
    const QByteArray reply = pollReply();
    rig.comm.receive(reply.left(2));
    for (int i = 0; i < 30; ++i)
        rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.written.size(), 3);
    QCOMPARE(rig.jobs.transaction.waitingCount(), 1);
    rig.wait(4ms);
    QCOMPARE(rig.comm.written.size(), 3);
    rig.comm.receive(reply.mid(2));
    rig.wait(4ms);
    QCOMPARE(rig.comm.written.size(), 4);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestLine::replyDueTime_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("job");
    // From the write: both frames' line time + 66 ms, then the guard: 3.5 characters, at least 5 ms.
    QTest::addColumn<double>("dueMs");
    const int poll = 8 + kPollReplyBytes;
    QTest::newRow("poll at 9600") << "9600" << "poll" << poll * 10 / 9.6 + 66 + 5;
    QTest::newRow("poll at 38400") << "38400" << "poll" << poll * 10 / 38.4 + 66 + 5;
    QTest::newRow("write at 9600") << "9600" << "write" << (8 + 8) * 10 / 9.6 + 66 + 5;
    QTest::newRow("write at 2400") << "2400" << "write" << (8 + 8) * 10 / 2.4 + 66 + 35 / 2.4;
    QTest::newRow("address read at 9600") << "9600" << "address read"
                                          << (8 + 7) * 10 / 9.6 + 66 + 5;
}

// The time a reply is due: the request's and the reply's line time, the board's turnaround (30 ms),
// the adapter's latency (16 ms) and a margin (20 ms); then the line quiet for the guard. Just before
// it nothing is given up; just after it the reply is logged as not come and the next request goes
// out.
void TestLine::replyDueTime()
{
    QFETCH(QString, baud);
    QFETCH(QString, job);
    QFETCH(double, dueMs);
    LineRig rig(qPrintable(baud));
    if (job == u"poll")
        rig.jobs.polling.singlePoll();
    else
        pressOf(job).press(rig);
    rig.jobs.address.readAddress();
    QCOMPARE(rig.comm.written.size(), 1);

    const auto due = std::chrono::microseconds(qint64(dueMs * 1000));
    rig.wait(due - 200us);
    QCOMPARE(rig.comm.written.size(), 1);
    QCOMPARE(rig.traffic.entries.size(), 1);
    rig.wait(400us);
    QCOMPARE(rig.comm.written.size(), 2);
    QCOMPARE(rig.traffic.entries.at(1).verdict, QStringLiteral("no reply"));
    QCOMPARE(rig.traffic.entries.at(1).bytes, rig.comm.written.first());
}

// The write's box goes back to the polls once the write is answered and believed, with the text
// it was written as; a write whose time is up is shown not confirmed, and one refused changes
// neither.
void TestLine::writeAnsweredReleasesItsBox()
{
    LineRig rig;
    rig.setText(Control::txtValue, QStringLiteral("12"), 9);
    rig.jobs.settings.writeSetting(3);
    QVERIFY(rig.panel.released.isEmpty());
    rig.answer(rig.comm.written.last());
    QCOMPARE(rig.panel.released, (QList<QPair<int, QString>>{{9, QStringLiteral("12")}}));
    QVERIFY(rig.panel.unconfirmed.isEmpty());

    rig.setText(Control::txtValue, QStringLiteral("13"), 9);
    rig.jobs.settings.writeSetting(3);
    rig.wait(1s);
    QCOMPARE(rig.panel.released.size(), 1);
    QCOMPARE(rig.panel.unconfirmed.size(), 1);
    QCOMPARE(rig.panel.unconfirmed.last().row, 9);
    QCOMPARE(rig.panel.unconfirmed.last().written, QStringLiteral("13"));
    QCOMPARE(rig.panel.unconfirmed.last().why, QStringLiteral("设备没有回复"));

    rig.setText(Control::txtValue, QStringLiteral("x"), 9);
    rig.jobs.settings.writeSetting(3);
    QCOMPARE(rig.panel.messages.size(), 1);
    rig.wait(1s);
    QCOMPARE(rig.panel.released.size(), 1);
    QCOMPARE(rig.panel.unconfirmed.size(), 1);
}

// A write that got no believed answer is the technician's, and says why: what came back, that
// nothing did, that it was never sent or was given up, and by what.
void TestLine::unconfirmedWriteSaysWhy_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("why");

    QTest::newRow("no reply") << "no reply" << "设备没有回复";
    QTest::newRow("another register's answer") << "other register" << "回复的寄存器与写入的不符";
    QTest::newRow("an exception") << "exception" << "设备拒绝了请求（异常码 2）";
    QTest::newRow("the port closed") << "port closed" << "串口已关闭，请求没有发出";
    QTest::newRow("the port refusing the bytes") << "write failed" << "串口不接受数据，请求没有发出";
    QTest::newRow("Stop, waiting") << "stop" << "请求等待发送时按了“停止”，没有发出";
    QTest::newRow("Close port, waiting") << "close waiting" << "请求等待发送时按了“关闭串口”，没有发出";
    QTest::newRow("Close port, awaited") << "close awaited" << "等待回复时按了“关闭串口”";
    QTest::newRow("a baud change, awaited") << "baud" << "等待回复时串口或波特率换了，或串口重新打开了";
    QTest::newRow("the device lost, waiting") << "lost" << "请求等待发送时串口设备断开了，没有发出";
}

void TestLine::unconfirmedWriteSaysWhy()
{
    QFETCH(QString, what);
    QFETCH(QString, why);

    LineRig rig;
    rig.setText(Control::txtValue, QStringLiteral("12"), 9);
    const auto write = [&rig] { rig.jobs.settings.writeSetting(3); };
    const auto behindAPoll = [&rig, &write] {
        rig.jobs.polling.singlePoll();
        write();
        QCOMPARE(rig.comm.written.size(), 1);  // the write waits for the poll's reply
    };
    if (what == u"no reply") {
        write();
        rig.wait(1s);
    } else if (what == u"other register") {
        write();
        rig.answer(withCrc(hex("01 06 0A 04 00 00")));
    } else if (what == u"exception") {
        write();
        rig.comm.receive(withCrc(hex("01 86 02")));  // shorter than the answer awaited: whole
    } else if (what == u"port closed") {
        rig.jobs.port.closePort();
        write();
    } else if (what == u"write failed") {
        rig.comm.failWrites = true;
        write();
    } else if (what == u"stop") {
        behindAPoll();
        rig.jobs.polling.stopCyclic();
    } else if (what == u"close waiting") {
        behindAPoll();
        rig.jobs.port.closePort();
    } else if (what == u"close awaited") {
        write();
        rig.jobs.port.closePort();
    } else if (what == u"baud") {
        write();
        rig.jobs.port.selectBaud();
    } else if (what == u"lost") {
        behindAPoll();
        rig.comm.lose();
    }
    QVERIFY(rig.panel.released.isEmpty());
    QCOMPARE(rig.panel.unconfirmed.size(), 1);
    QCOMPARE(rig.panel.unconfirmed.first().row, 9);
    QCOMPARE(rig.panel.unconfirmed.first().written, QStringLiteral("12"));
    QCOMPARE(rig.panel.unconfirmed.first().why, why);
    QVERIFY(rig.panel.lineNotes.contains(
        QStringLiteral("“土壤温度偏移”写入 12 未得到确认（%1）。").arg(why)));
}

// The lamp's tooltip lists the last poll's failure and the last request not confirmed, newest
// first; each goes once the same kind of request is confirmed.
void TestLine::lampNotesNewestFirst()
{
    LineRig rig;
    rig.setText(Control::txtValue, QStringLiteral("12"), 9);
    const QString write = QStringLiteral("“土壤温度偏移”写入 12 未得到确认（设备没有回复）。");
    const QString poll = QStringLiteral("最近一次轮询失败（设备没有回复）。");

    rig.jobs.settings.writeSetting(3);
    rig.wait(1s);
    QCOMPARE(rig.panel.lineNotes, QStringList{write});
    rig.jobs.polling.resetCounters();
    rig.jobs.polling.singlePoll();
    rig.wait(1s);
    QCOMPARE(rig.panel.lineNotes, (QStringList{poll, write}));

    rig.jobs.address.readAddress();  // another request confirmed: the write's note stays
    rig.answer(readReply(1, {1}));
    QCOMPARE(rig.panel.lineNotes, (QStringList{poll, write}));
    rig.jobs.settings.writeSetting(3);
    rig.answer(rig.comm.written.last());
    QCOMPARE(rig.panel.lineNotes, QStringList{poll});
    rig.jobs.polling.resetCounters();
    rig.jobs.polling.singlePoll();
    rig.answer(pollReply());
    QCOMPARE(rig.panel.lineNotes, QStringList());
}

QTEST_GUILESS_MAIN(TestLine)
#include "tst_line.moc"
