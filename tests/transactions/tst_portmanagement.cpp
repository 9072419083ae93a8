// Start-up, the port and baud lists, the open and close buttons and the status lamps.
#include <QtTest>

#include "registers/registermap.h"
#include "rig.h"
#include "tests/support/diagnostics.h"
#include "tests/support/messages.h"

using namespace messages;

using transactions::Control;
using transactions::Lamp;
using transactions::MessageKind;

// Drives the port side of a Rig, whose jobs work on a fake panel and a fake comm control, and
// checks what start-up, choosing a port or rate, opening and closing leave behind. A test prepares
// the control or the panel's selection, calls the port job, then reads the control's open state
// and counts, the top lamp, the messages and the lines on standard error. Every test builds its
// own Rig, so nothing carries over. Rig's constructor already makes the first opening, so the
// count of openings starts at 1 with COM1 present and at 0 without it.
class TestPortManagement : public QObject
{
    Q_OBJECT

private slots:
    void startUpState_data();
    void startUpState();
    void startUpWithCom1MissingReportsAtFirstPoll();

    void openButtonReopensOpenPort();
    void openButtonOnMissingPort();
    void selectMissingPortIsSilent();
    void selectAnotherPortClosesOldFirst();
    void selectNoPort();
    void baudWhileClosedTakesEffectAtNextOpening();
    void baudWhileOpenReopens();
    void baudReopenFailing();
    void closeButton();
    void openingFailureReported_data();
    void openingFailureReported();
    void portStateSaysWhy_data();
    void portStateSaysWhy();
};

void TestPortManagement::startUpState_data()
{
    QTest::addColumn<bool>("com1Present");
    QTest::newRow("COM1 present") << true;
    QTest::newRow("COM1 missing") << false;
}

// Rig's constructor does the whole start-up, so nothing happens between building it and the
// checks. The two rows differ in the open state, the opening count, the rate at opening and the
// lamps; a missing COM1 must leave the boxes, the lists and polling as they are.
void TestPortManagement::startUpState()
{
    QFETCH(bool, com1Present);
    Rig rig(com1Present);

    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtDataLength), QString::number(registers::kRegisterCount));
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    QCOMPARE(rig.panel.baudEntries, (QStringList{"2400", "4800", "9600", "19200", "38400"}));
    QCOMPARE(rig.panel.baudSelection(), QStringLiteral("9600"));
    // List entries count from 0 and port numbers from 1, so entry 0 is COM1.
    QCOMPARE(rig.panel.portSelection(), 0);
    QCOMPARE(rig.jobs.port.baud(), 9600);
    QCOMPARE(rig.comm.portNumber(), 1);
    QCOMPARE(rig.comm.baud, 9600);
    QCOMPARE(rig.comm.threshold, 1);
    QCOMPARE(rig.comm.isOpen(), com1Present);
    // The fake counts openings that succeed; the one tried on a missing COM1 leaves the count at
    // 0.
    QCOMPARE(rig.comm.opens, com1Present ? 1 : 0);
    if (com1Present)
        QCOMPARE(rig.comm.baudAtOpen, 9600);
    // Ticks are allowed from the start, but the timer does not run before startCyclic().
    QVERIFY(rig.jobs.polling.isEnabled());
    QVERIFY(!rig.jobs.polling.pollTimer().isActive());
    QVERIFY(rig.panel.messages.isEmpty());
    QVERIFY(rig.comm.written.isEmpty());
    // Green as the window starts when COM1 opened; red, and no message, when it did not.
    QCOMPARE(rig.panel.lampsShown,
             com1Present ? QList<Lamp>{} : QList<Lamp>{Lamp::imgNotConnected});
    QCOMPARE(rig.jobs.transaction.replyKind(), transactions::ReplyKind::None);
    QCOMPARE(rig.text(Control::txtCommand), QString());
}

void TestPortManagement::startUpWithCom1MissingReportsAtFirstPoll()
{
    Rig rig(false);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.panel.lastMessage(), kPortClosed);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
}

// The button closes an open port first and opens it anew: one opening from start-up and one from
// the button make 2, with one close between them.
void TestPortManagement::openButtonReopensOpenPort()
{
    Rig rig;
    rig.panel.showLamp(Lamp::ImgYellow);
    rig.comm.baud = 4800;  // changed behind the button's back

    rig.jobs.port.openPort();

    QVERIFY(rig.comm.isOpen());
    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.opens, 2);
    // openPort() uses the rate the control holds and does not write the list's choice back: 4800
    // survives although the list still shows 9600.
    QCOMPARE(rig.comm.baudAtOpen, 4800);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestPortManagement::openButtonOnMissingPort()
{
    Rig rig(false);
    rig.jobs.port.openPort();

    QVERIFY(!rig.comm.isOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), kPortBusy);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::ErrorNotice);
}

// Choosing a port that cannot be opened shows the red lamp and no message, while the open button
// reports kPortBusy for the same failure.
void TestPortManagement::selectMissingPortIsSilent()
{
    Rig rig;
    rig.jobs.polling.singlePoll();  // the yellow lamp on top
    rig.comm.portExists = false;
    rig.panel.setPortSelection(4);

    rig.jobs.port.selectPort();

    QVERIFY(!rig.comm.isOpen());
    // List entry 4 is port number 5, and the control keeps that number though the opening failed.
    QCOMPARE(rig.comm.portNumber(), 5);
    QVERIFY(rig.jobs.polling.isEnabled());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QVERIFY(rig.panel.messages.isEmpty());
}

// Going from COM1 to COM2 takes one close and a second opening. The close in between must not
// flash the red lamp, so the whole history of lamps is searched and not just the one left on top.
void TestPortManagement::selectAnotherPortClosesOldFirst()
{
    Rig rig;
    rig.panel.setPortSelection(1);
    rig.jobs.port.selectPort();

    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.opens, 2);
    QVERIFY(rig.comm.isOpen());
    QCOMPARE(rig.comm.portNumber(), 2);
    QVERIFY(!rig.panel.lampsShown.contains(Lamp::imgNotConnected));  // opened: no red lamp
}

// A selection of -1 means no entry is chosen. The old port is closed all the same, no opening is
// tried, and the message is a plain Notice.
void TestPortManagement::selectNoPort()
{
    Rig rig;
    rig.panel.setPortSelection(-1);
    rig.jobs.port.selectPort();

    QVERIFY(!rig.comm.isOpen());
    QCOMPARE(rig.panel.lastMessage(), kSelectPort);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::Notice);
}

// On a closed port selectBaud() hands the rate to the control and opens nothing. Entry 3 is 19200,
// and the next openPort() picks it up.
void TestPortManagement::baudWhileClosedTakesEffectAtNextOpening()
{
    Rig rig;
    rig.jobs.port.closePort();
    rig.panel.setBaudSelection(3);
    rig.jobs.port.selectBaud();

    QVERIFY(!rig.comm.isOpen());
    QCOMPARE(rig.jobs.port.baud(), 19200);
    QCOMPARE(rig.comm.baud, 19200);

    rig.jobs.port.openPort();
    QCOMPARE(rig.comm.baudAtOpen, 19200);
}

// An open port is closed and opened again at the new rate, entry 4 being 38400. The rate has to
// reach the control before the reopening, which baudAtOpen proves; comm.baud would read the same
// in either order.
void TestPortManagement::baudWhileOpenReopens()
{
    Rig rig;
    rig.panel.setBaudSelection(4);
    rig.jobs.port.selectBaud();

    QVERIFY(rig.comm.isOpen());
    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.baudAtOpen, 38400);
    QVERIFY(rig.panel.messages.isEmpty());
}

// Another program took the port while it was closed for the new rate.
void TestPortManagement::baudReopenFailing()
{
    Rig rig;
    // COM1 is open here and stays open until selectBaud() closes it, so the failure comes at the
    // reopening and not before.
    rig.comm.portExists = false;
    rig.panel.setBaudSelection(0);
    rig.jobs.port.selectBaud();

    QVERIFY(!rig.comm.isOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QCOMPARE(rig.panel.lastMessage(), kPortBusy);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::ErrorNotice);
}

void TestPortManagement::closeButton()
{
    Rig rig;
    rig.jobs.port.closePort();
    QVERIFY(!rig.comm.isOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);

    // Without another lamp on top, the red one left by the first close would satisfy the last lamp
    // check by itself.
    rig.panel.showLamp(Lamp::imgConnected);
    rig.jobs.port.closePort();  // on a closed port: only the lamp
    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QVERIFY(rig.panel.messages.isEmpty());
}

// Every opening that fails says why on standard error, once, as the control gives the reason; the
// window's messages stay as they are. An opening that succeeds says nothing.
void TestPortManagement::openingFailureReported_data()
{
    QTest::addColumn<bool>("com1Present");   // at start-up
    QTest::addColumn<QString>("action");     // after start-up, with every port missing
    QTest::addColumn<QStringList>("reported");

    const QString com1 = QStringLiteral("vr2750k-tool: COM1: no such device");
    const QString com3 = QStringLiteral("vr2750k-tool: COM3: no such device");
    QTest::newRow("start-up, COM1 missing") << false << QString() << QStringList{com1};
    QTest::newRow("start-up, COM1 present") << true << QString() << QStringList{};
    QTest::newRow("port selection") << true << "select COM3" << QStringList{com3};
    QTest::newRow("no port selected") << true << "select none" << QStringList{};
    QTest::newRow("open button") << true << "open" << QStringList{com1};
    // One line comes from start-up and one from each press: a repeated failure is reported again.
    QTest::newRow("open button twice") << false << "open twice"
                                       << QStringList{com1, com1, com1};
    QTest::newRow("baud change, port open") << true << "baud" << QStringList{com1};
    // The single line is from start-up; the new rate on a closed port adds none.
    QTest::newRow("baud change, port closed") << false << "baud" << QStringList{com1};
}

void TestPortManagement::openingFailureReported()
{
    QFETCH(bool, com1Present);
    QFETCH(QString, action);
    QFETCH(QStringList, reported);

    // Has to exist before the Rig, because the start-up opening can already fail and write its
    // line.
    const DiagnosticsCapture diagnostics;
    Rig rig(com1Present);
    rig.comm.portExists = false;
    if (action == u"select COM3") {
        rig.panel.setPortSelection(2);
        rig.jobs.port.selectPort();
    } else if (action == u"select none") {
        rig.panel.setPortSelection(-1);
        rig.jobs.port.selectPort();
    } else if (action == u"open") {
        rig.jobs.port.openPort();
    } else if (action == u"open twice") {
        rig.jobs.port.openPort();
        rig.jobs.port.openPort();
    } else if (action == u"baud") {
        rig.panel.setBaudSelection(0);
        rig.jobs.port.selectBaud();  // a closed port only takes the rate: no opening
    }
    QCOMPARE(diagnostics.lines(), reported);
}

// The lamp's tooltip gets the port, its device and, while it is closed, why; the message boxes
// about the port carry the same reason as their second line, and a port lost while open says why
// on standard error too. Each row ends with a single poll, which reports a closed port.
void TestPortManagement::portStateSaysWhy_data()
{
    QTest::addColumn<bool>("com1Present");   // at start-up
    // Carried out in order after start-up: "missing" and "present" decide how the next opening
    // will end, while the other actions work on the port at once.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");     // in the tooltip, and below the closed-port message
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QStringList>("shown");  // the messages before the poll, "text | informative"

    const QString missing1 = QStringLiteral("COM1: no such device");
    const QString missing3 = QStringLiteral("COM3: no such device");
    const QString gone = QStringLiteral("COM1: device gone");
    const QString closed = QStringLiteral("串口 COM1 已按“关闭串口”关闭。");
    const QString tool = QStringLiteral("vr2750k-tool: ");
    const QString busy = kPortBusy + QStringLiteral(" | ");
    using L = QStringList;

    QTest::newRow("start-up, COM1 present") << true << L{} << "COM1" << "" << L{} << L{};
    QTest::newRow("start-up, COM1 missing")
        << false << L{} << "COM1" << missing1 << L{tool + missing1} << L{};
    QTest::newRow("open button, port missing")
        << true << L{"missing", "open"} << "COM1" << missing1 << L{tool + missing1}
        << L{busy + missing1};
    QTest::newRow("baud change, reopening fails")
        << true << L{"missing", "baud"} << "COM1" << missing1 << L{tool + missing1}
        << L{busy + missing1};
    QTest::newRow("open button after a failure")
        << false << L{"present", "open"} << "COM1" << "" << L{tool + missing1} << L{};
    QTest::newRow("close button") << true << L{"close"} << "COM1" << closed << L{} << L{};
    QTest::newRow("close button, then open button")
        << true << L{"close", "open"} << "COM1" << "" << L{} << L{};
    QTest::newRow("lost") << true << L{"lose"} << "COM1" << gone << L{tool + gone} << L{};
    // The close button finds the port already closed by the loss and must not put its own reason
    // over the first one.
    QTest::newRow("lost, then close button: still why it closed")
        << true << L{"lose", "close"} << "COM1" << gone << L{tool + gone} << L{};
    // lose() does not make the port missing, so the opening succeeds and empties the reason, while
    // the line already written stays.
    QTest::newRow("lost, then open button")
        << true << L{"lose", "open"} << "COM1" << "" << L{tool + gone} << L{};
    QTest::newRow("another port") << true << L{"select COM3"} << "COM3" << "" << L{} << L{};
    // COM3 becomes the current port even though it did not open, so the tooltip and the reason
    // name it and not COM1. A failed selection shows no message, hence the empty last list.
    QTest::newRow("another port, missing")
        << true << L{"missing", "select COM3"} << "COM3" << missing3 << L{tool + missing3}
        << L{};
}

void TestPortManagement::portStateSaysWhy()
{
    QFETCH(bool, com1Present);
    QFETCH(QStringList, actions);
    QFETCH(QString, port);
    QFETCH(QString, reason);
    QFETCH(QStringList, reported);
    QFETCH(QStringList, shown);

    const DiagnosticsCapture diagnostics;
    Rig rig(com1Present);
    for (const QString &action : actions) {
        if (action == u"missing")
            rig.comm.portExists = false;
        else if (action == u"present")
            rig.comm.portExists = true;
        else if (action == u"open")
            rig.jobs.port.openPort();
        else if (action == u"close")
            rig.jobs.port.closePort();
        else if (action == u"baud") {
            rig.panel.setBaudSelection(0);
            rig.jobs.port.selectBaud();
        } else if (action == u"lose")
            rig.comm.lose();
        else if (action == u"select COM3") {
            rig.panel.setPortSelection(2);
            rig.jobs.port.selectPort();
        } else
            QFAIL(qPrintable(action));
    }
    QCOMPARE(rig.panel.portState.port, port);
    QCOMPARE(rig.panel.portState.device, QStringLiteral("/dev/fake-%1").arg(port.toLower()));
    QCOMPARE(rig.panel.portState.reason, reason);
    // An open port and an empty reason go together, in both directions.
    QCOMPARE(rig.comm.isOpen(), reason.isEmpty());
    QCOMPARE(diagnostics.lines(), reported);
    QStringList messages;
    for (const FakePanel::Message &message : rig.panel.messages)
        messages.append(message.text + QStringLiteral(" | ") + message.informative);
    QCOMPARE(messages, shown);

    // Cleared so that the count below covers the poll alone; some rows already hold a kPortBusy
    // message here.
    rig.panel.messages.clear();
    rig.jobs.polling.singlePoll();
    if (reason.isEmpty()) {
        QVERIFY(rig.panel.messages.isEmpty());
    } else {
        QCOMPARE(rig.panel.messages.size(), 1);
        QCOMPARE(rig.panel.lastMessage(), kPortClosed);
        QCOMPARE(rig.panel.messages.last().informative, reason);
    }
}

// A QCoreApplication is enough, so the tests need no display. The moc file is included at the end
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPortManagement)
#include "tst_portmanagement.moc"
