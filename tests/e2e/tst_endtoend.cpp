// The technician's operations end to end: the real window and serial control on the board
// simulator's pseudo-terminal, the simulator's log telling what reached the line.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

#include "app/tool.h"
#include "serial/ports.h"
#include "tests/support/simprocess.h"
#include "registers/registermap.h"
#include "tests/support/frames.h"
#include "tests/support/messages.h"
#include "tests/support/toolrig.h"

using namespace messages;

using transactions::Control;

namespace {

constexpr int kWait = 5000;  // ms for a reply to show

using Rig = ToolRig;

} // namespace

// Nothing is shared between the tests: each builds its own ToolRig, and its own SimProcess where a
// board is to answer. Clicks and typing go in through the rig, the waits keep the event loop
// running so that replies can arrive, and the simulator's log is compared with what the boxes
// show.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void startUpOpensCom1AndPollFillsEveryBox();
    void startUpWithCom1MissingReportsAtFirstPoll();
    void openButtonOnMissingDevice();
    void adapterPluggedInAfterStartUp_data();
    void adapterPluggedInAfterStartUp();
    void cyclicPollingKeepsItsInterval();
    void writtenSettingReadsBack();
    void changedAddressTakesTheNextPoll();
    void readAddressLearnsTheBoard();
    void strayBytesNeverMoveTheAddress_data();
    void strayBytesNeverMoveTheAddress();
    void refusedTickShowsOneMessage_data();
    void refusedTickShowsOneMessage();
    void probeReadsFillTheirBoxes();
    void baudChangeReopensThePort();
    void pulledAdapterAndBack();
};

void TestEndToEnd::startUpOpensCom1AndPollFillsEveryBox()
{
    // Declared before the rig, so that the rig is destroyed first and its device outlives it.
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--cold")}));
    Rig rig(sim.link());
    QVERIFY(rig.tool().comm().isOpen());
    QVERIFY(rig.messages().isEmpty());

    QVERIFY(rig.click("comDoOnce"));
    // The counter starts at 1, so 2 means that one reply has been counted.
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);

    // Exactly one request: opening the port at start-up sends nothing by itself.
    QCOMPARE(sim.requests(), QStringList{kPollText});
    const QString reply = lastReply(sim);
    const QList<std::uint16_t> words = wordsOf(reply);
    QCOMPARE(words.size(), registers::kRegisterCount);
    for (int r = 0; r < registers::kRegisterCount; ++r)
        QCOMPARE(rig.text(Control::txtValue, r),
                 QString::fromStdString(registers::displayText(r, words.at(r))));
    // The loop above takes its expected texts from displayText(), so the sign is checked on its
    // own against a board started cold.
    QVERIFY2(rig.text(Control::txtValue, 0).startsWith(u'-'), "--cold reads below zero");
    // The receive box puts a space before the bytes, the send box one after them.
    QCOMPARE(rig.text(Control::txtState), u' ' + reply);
    QCOMPARE(rig.text(Control::txtCommand), kPollText + u' ');
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("2"));
    QVERIFY(rig.lampSeen("imgConnected"));
}

void TestEndToEnd::startUpWithCom1MissingReportsAtFirstPoll()
{
    QTemporaryDir dir;
    Rig rig(dir.filePath(QStringLiteral("no-such-device")));
    QVERIFY(!rig.tool().comm().isOpen());
    QVERIFY(rig.messages().isEmpty());
    QVERIFY(rig.lampSeen("imgNotConnected"));  // the selection at start-up failed to open it

    QVERIFY(rig.click("comDoOnce"));
    // The poll is what reports the closed port; start-up showed it by the lamp alone.
    QCOMPARE(rig.messages(), QStringList{kPortClosed});
    QVERIFY(rig.lampSeen("imgNotConnected"));
}

void TestEndToEnd::openButtonOnMissingDevice()
{
    QTemporaryDir dir;
    Rig rig(dir.filePath(QStringLiteral("no-such-device")));
    QVERIFY(rig.click("cmdCom"));
    // The open button reports kPortBusy for a missing device, where a poll on the closed port
    // gives kPortClosed.
    QCOMPARE(rig.messages(), QStringList{kPortBusy});
    QVERIFY(rig.lampSeen("imgNotConnected"));

    // The device appears: the same button opens it.
    SimProcess sim;
    // The simulator's link takes the very path the rig was given for COM1, so nothing has to be
    // selected again.
    QVERIFY(sim.start({}, dir.filePath(QStringLiteral("no-such-device"))));
    QVERIFY(rig.click("cmdCom"));
    QVERIFY(rig.tool().comm().isOpen());
    QVERIFY(rig.lampSeen("imgConnected"));
    // Still the message of the first click: an open that succeeds adds none.
    QCOMPARE(rig.messages().size(), 1);
}

void TestEndToEnd::adapterPluggedInAfterStartUp_data()
{
    QTest::addColumn<bool>("byOpenButton");
    QTest::newRow("selecting its entry") << false;
    QTest::newRow("打开串口") << true;
}

// COM2 is named on the command line for an adapter that is not there at start-up; once it is
// plugged in, its entry's tooltip shows it, and selecting the entry again or the open button
// reaches it, no restart.
void TestEndToEnd::adapterPluggedInAfterStartUp()
{
    QFETCH(bool, byOpenButton);

    QTemporaryDir dir;
    const QString adapter = dir.filePath(QStringLiteral("usb adapter"));
    // COM1 is missing as well, so the tool starts with no open port. The last argument maps port
    // number 2 to the adapter's path, which has a space in it.
    Rig rig(dir.filePath(QStringLiteral("no-such-device")), {}, {}, {{2, adapter}});
    QVERIFY(rig.lampSeen("imgNotConnected"));
    auto *ports = qobject_cast<QComboBox *>(rig.window().control("Combo1"));
    QVERIFY(ports);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    ports->setCurrentIndex(1);
    emit ports->activated(1);  // "COM2", still missing: silent
    QVERIFY(!rig.tool().comm().isOpen());
    QVERIFY(rig.lampSeen("imgNotConnected"));

    SimProcess sim;
    QVERIFY(sim.start({}, adapter));
    ports->showPopup();
    // The first line of the tooltip is the device path; entry 1 is COM2.
    QCOMPARE(ports->itemData(1, Qt::ToolTipRole).toString().section(u'\n', 0, 0), adapter);
    ports->hidePopup();
    if (byOpenButton) {
        QVERIFY(rig.click("cmdCom"));
    } else {
        // The index is 1 already, so this line changes nothing; it is the signal after it that
        // makes the tool try the port again.
        ports->setCurrentIndex(1);
        emit ports->activated(1);
    }
    QVERIFY(rig.tool().comm().isOpen());
    // The lamp is demanded here after the open button. After a selection it may light later, and
    // is checked once the poll below has been answered.
    QVERIFY(rig.lampSeen("imgConnected") || !byOpenButton);
    QVERIFY(rig.messages().isEmpty());

    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
    QCOMPARE(sim.requests(), QStringList{kPollText});
    QVERIFY(rig.lampSeen("imgConnected"));
}

void TestEndToEnd::cyclicPollingKeepsItsInterval()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("100")));
    QVERIFY(rig.click("cmdOneM"));
    // Eight requests give at least seven gaps to take the median of.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests().size() >= 8, 10000);
    QVERIFY(rig.click("cmdStopOnce"));
    const int sent = int(sim.events(QStringLiteral("request")).size());
    // Three intervals long, so a timer still running would have added requests to the log.
    QTest::qWait(300);
    QCOMPARE(int(sim.events(QStringLiteral("request")).size()), sent);  // stopped

    const auto requests = sim.events(QStringLiteral("request"));
    QList<double> gaps;
    // The simulator's stamps are in seconds, hence the factor 1000 for gaps in milliseconds. They
    // are taken where the requests arrive, so the spacing is measured on the line and not at the
    // tool's timer.
    for (qsizetype i = 1; i < requests.size(); ++i)
        gaps.append((requests[i].value("mono").toDouble() - requests[i - 1].value("mono").toDouble())
                    * 1000);
    std::sort(gaps.begin(), gaps.end());
    // The median lets a few late ticks on a loaded machine pass, which a check of the longest gap
    // would not: of seven sorted gaps it takes the fourth.
    const double median = gaps.at(gaps.size() / 2);
    qInfo("request spacing: median %.1f ms, %.1f to %.1f ms", median, gaps.first(), gaps.last());
    QVERIFY2(median > 90 && median < 110, qPrintable(QString::number(median)));
    QVERIFY(rig.messages().isEmpty());
    // Each request sent has been answered and counted, on top of the 1 the counter starts with.
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QString::number(sent + 1), kWait);
}

void TestEndToEnd::writtenSettingReadsBack()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    QVERIFY(rig.type("txtValue", QStringLiteral("-1.24"), 6));
    QVERIFY(rig.type("txtValue", QStringLiteral("-10"), 7));
    QVERIFY(rig.click("cmdSet", 0));
    // The first write has to be answered before the second is clicked, so that the two exchanges
    // do not overlap on the line.
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
    QVERIFY(rig.click("cmdSet", 1));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("3"), kWait);
    // Settings travel as hundredths in two's complement: -1.24 is -124, or FF 84, and -10 is
    // -1000, or FC 18. Button 0 writes box 6 to register 0A 00, button 1 writes box 7 to 0A 01.
    QCOMPARE(sim.requests(),
             (QStringList{"01 06 0A 00 FF 84 CB 81", "01 06 0A 01 FC 18 9A D8"}));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));

    // Typed over and given back with Escape: the next poll shows the box as the board holds it.
    QVERIFY(rig.type("txtValue", QStringLiteral("0"), 6));
    QTest::keyClick(rig.window().control("txtValue", 6), Qt::Key_Escape);
    // Two replies counted against one poll: the skip rule holds this one back.
    QVERIFY(rig.click("comDoOnce"));
    QCOMPARE(sim.requests().size(), 2);
    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtValue, 6), QStringLiteral("-1.24"), kWait);
    // Typed as -10: the two decimals show that the box was filled from the reply and does not just
    // keep what was typed.
    QCOMPARE(rig.text(Control::txtValue, 7), QStringLiteral("-10.00"));
    QVERIFY(rig.messages().isEmpty());
}

void TestEndToEnd::changedAddressTakesTheNextPoll()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    QVERIFY(rig.type("txtSetID", QStringLiteral("7"), 1));
    QVERIFY(rig.click("cmdChangeID"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtStationID), QStringLiteral("7"), kWait);
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("7"));

    QVERIFY(rig.click("comDoOnce"));
    // One reply to the address change and one to the poll.
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.events(QStringLiteral("reply")).size()), 2, kWait);
    QCOMPARE(sim.requests().last().left(5), QStringLiteral("07 03"));
    // The start of a reply of every register from address 7.
    const QList<std::uint16_t> zeros(registers::kRegisterCount);
    // Address, function code and byte count. The register values after them are the simulator's
    // own and are not compared, so zeros will do to build the frame.
    const QString fromSeven = u' ' + hexText(readReply(7, zeros).left(3));
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtState).startsWith(fromSeven), kWait);
}

void TestEndToEnd::readAddressLearnsTheBoard()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--address"), QStringLiteral("9")}));
    Rig rig(sim.link());
    QVERIFY(rig.click("cmdReadAdd"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtStationID), QStringLiteral("9"), kWait);
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("9"));
    // The request goes to address FA, which is 250, and not to the 1 the tool starts with, so the
    // 9 in the boxes can only have come from the reply.
    QCOMPARE(sim.requests(), QStringList{"FA 03 00 00 00 01 91 81"});
}

void TestEndToEnd::strayBytesNeverMoveTheAddress_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("afterPoll");  // ms from "单次" to the button; -1: no poll before
    QTest::addColumn<QString>("button");

    const QStringList garbage{QStringLiteral("--fault"), QStringLiteral("garbage-before")};
    // At 9600 baud a byte takes about 1 ms, so a reply holding every register is still coming in
    // 20 to 40 ms after the poll.
    const QStringList line{QStringLiteral("--baud"), QStringLiteral("9600")};
    QTest::newRow("write: garbage before the echo") << garbage << -1 << "cmdSet";
    QTest::newRow("read: garbage before the reply") << garbage << -1 << "cmdReadAdd";
    QTest::newRow("change: garbage before the reply") << garbage << -1 << "cmdChangeID";
    // The rest of the poll reply comes after the request has discarded what was waiting.
    QTest::newRow("write 20 ms after a poll") << line << 20 << "cmdSet";
    QTest::newRow("write 40 ms after a poll") << line << 40 << "cmdSet";
    QTest::newRow("read 30 ms after a poll") << line << 30 << "cmdReadAdd";
    QTest::newRow("change 30 ms after a poll") << line << 30 << "cmdChangeID";
}

// Bytes that are not the answer to the address request just sent are echoed and counted, and the
// address boxes never show anything but the board's address; the next request still goes there.
void TestEndToEnd::strayBytesNeverMoveTheAddress()
{
    QFETCH(QStringList, options);
    QFETCH(int, afterPoll);
    QFETCH(QString, button);

    SimProcess sim;
    QVERIFY(sim.start(options));
    Rig rig(sim.link());
    QStringList shown;
    // Each change of the two boxes is recorded, because a wrong address that is shown for a moment
    // and then put right would escape a look at the end.
    for (auto *box : {rig.window().control("txtStationID"), rig.window().control("txtSetID", 0)})
        QObject::connect(qobject_cast<QLineEdit *>(box), &QLineEdit::textChanged, box,
                         [&shown](const QString &text) { shown.append(text); });

    if (afterPoll >= 0) {
        QVERIFY(rig.click("comDoOnce"));
        QTest::qWait(afterPoll);
    }
    const QByteArray name = button.toLatin1();
    // cmdSet is an array of buttons and needs an index; the two others stand alone and take
    // kNotArray.
    QVERIFY(rig.click(name.constData(), button == u"cmdSet" ? 3 : layout::kNotArray));
    // The poll, where there was one, and the button's own request.
    const int requests = afterPoll >= 0 ? 2 : 1;
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.events(QStringLiteral("request")).size()), requests, kWait);
    // Leaving the starting 1 is enough here: the test does not fix how many times the stray bytes
    // are counted.
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::lblErrCounter) != u"1", kWait);
    QTest::qWait(200);  // whatever is still on the line

    QVERIFY2(!rig.text(Control::txtState).isEmpty(), "the stray bytes are echoed");
    QVERIFY(rig.lampSeen("imgConnected"));
    // The board keeps address 1 in each row, so a box may be written again but never with another
    // text.
    for (const QString &text : std::as_const(shown))
        QCOMPARE(text, QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("1"));
    QVERIFY(rig.messages().isEmpty());

    QVERIFY(rig.click("cmdReadVL"));
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.events(QStringLiteral("request")).size()), requests + 1,
                              kWait);
    // The leading 01 is the point: the request is still addressed to the board.
    QCOMPARE(sim.requests().last(), QStringLiteral("01 03 00 0A 00 01 A4 08"));
}

void TestEndToEnd::refusedTickShowsOneMessage_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("device address emptied") << "txtStationID" << "" << kBadStation;
    QTest::newRow("count 124") << "txtDataLength" << "124" << kLengthRange;
}

// Cyclic polling at 50 ms with a box that cannot be sent: one message, then the ticks are quiet
// and "停止" works; put right, "循环" polls again.
void TestEndToEnd::refusedTickShowsOneMessage()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);

    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    const QByteArray name = box.toLatin1();
    // Kept before the box is typed over, so that the same text can be put back below.
    const QString good = qobject_cast<QLineEdit *>(rig.window().control(name.constData()))->text();
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("50")));
    QVERIFY(rig.type(name.constData(), text));
    QVERIFY(rig.click("cmdOneM"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.messages().size(), 1, kWait);
    QTest::qWait(500);  // ten ticks

    QCOMPARE(rig.messages(), QStringList{message});
    // A tick whose box is refused sends nothing, not even with the last good value.
    QVERIFY(sim.requests().isEmpty());
    QVERIFY(rig.click("cmdStopOnce"));
    // The ticks are silent by now, so silence would not prove that they have stopped; the timer
    // itself is asked.
    QVERIFY(!rig.tool().jobs().polling.pollTimer().isActive());

    QVERIFY(rig.type(name.constData(), good));
    QVERIFY(rig.click("cmdOneM"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests().size() >= 3, kWait);
    QVERIFY(rig.click("cmdStopOnce"));
    // Still the message from before: polling again with the good value adds none.
    QCOMPARE(rig.messages().size(), 1);
}

void TestEndToEnd::probeReadsFillTheirBoxes()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    // Texts that no reply can produce, so that the waits below end when the box is really filled
    // and not on what it held before.
    QVERIFY(rig.type("txtVoltageL", QStringLiteral("x")));
    QVERIFY(rig.type("txtVoltageH", QStringLiteral("y")));

    QVERIFY(rig.click("cmdReadVL"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtVoltageL) != u"x", kWait);
    // The register's word is shown as a plain unsigned number, without the scaling of the txtValue
    // boxes.
    QCOMPARE(rig.text(Control::txtVoltageL), QString::number(wordsOf(lastReply(sim)).at(0)));
    QVERIFY(rig.click("cmdReadVH"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtVoltageH) != u"y", kWait);
    QCOMPARE(rig.text(Control::txtVoltageH), QString::number(wordsOf(lastReply(sim)).at(0)));
    // Both buttons send the same request, one register at 00 0A; which box takes the reply depends
    // on the button that asked.
    QCOMPARE(sim.requests(), (QStringList{"01 03 00 0A 00 01 A4 08", "01 03 00 0A 00 01 A4 08"}));
}

void TestEndToEnd::baudChangeReopensThePort()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    auto *baud = qobject_cast<QComboBox *>(rig.window().control("Combo2"));
    QVERIFY(baud);
    baud->setCurrentIndex(4);
    emit baud->activated(4);  // as when the technician picks "38400"
    // Checked without a wait: by the time the emit returns, the new speed is set and the port is
    // open again.
    QCOMPARE(rig.tool().jobs().port.baud(), 38400);
    QVERIFY(rig.tool().comm().isOpen());
    QVERIFY(rig.messages().isEmpty());

    // An open port alone does not show that it works after the change; an answered poll does.
    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
}

// The adapter goes away under cyclic polling, then comes back at the same name.
void TestEndToEnd::pulledAdapterAndBack()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyUSB0"));
    // Held by a pointer, so that a second simulator can take the place of the first at the same
    // path.
    auto sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start({}, link));
    Rig rig(link);
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("50")));
    QVERIFY(rig.click("cmdOneM"));
    QTRY_VERIFY_WITH_TIMEOUT(sim->requests().size() >= 3, kWait);

    QVERIFY(sim->stop());
    // Nothing is clicked here: the tool has to notice by itself that the device has gone, and
    // close the port.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tool().comm().isOpen(), kWait);
    // The loss is announced just after the port's own notification has ended.
    QTRY_VERIFY_WITH_TIMEOUT(rig.lampSeen("imgNotConnected"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(rig.messages(), QStringList{kPortClosed}, kWait);
    QTest::qWait(300);  // six more ticks: no message stacks up, nothing is sent
    QCOMPARE(rig.messages(), QStringList{kPortClosed});
    // The loss itself switches cyclic polling off, with no click on the stop button.
    QVERIFY(!rig.tool().jobs().polling.isEnabled());

    // The new simulator starts with an empty log, so a single request from polling that had
    // resumed would show below.
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start({}, link));
    QVERIFY(rig.click("cmdCom"));
    QVERIFY(rig.tool().comm().isOpen());
    // Four intervals of 50 ms, time enough for a running timer to send.
    QTest::qWait(200);
    QVERIFY(sim->requests().isEmpty());  // the open button does not resume polling
    QVERIFY(rig.click("cmdOneM"));
    QTRY_VERIFY_WITH_TIMEOUT(sim->requests().size() >= 3, kWait);
    QVERIFY(rig.click("cmdStopOnce"));
    // The loss gave the one message; opening the port again and polling through it add none.
    QCOMPARE(rig.messages().size(), 1);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
