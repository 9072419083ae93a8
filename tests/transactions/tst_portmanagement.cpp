// Start-up, the port and baud lists, the open and close buttons and the status lamps.
#include <QtTest>

#include "rig.h"
#include "tests/support/diagnostics.h"
#include "tests/support/messages.h"

using namespace messages;

using transactions::Control;
using transactions::Lamp;
using transactions::MessageKind;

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
};

void TestPortManagement::startUpState_data()
{
    QTest::addColumn<bool>("com1Present");
    QTest::newRow("COM1 present") << true;
    QTest::newRow("COM1 missing") << false;
}

void TestPortManagement::startUpState()
{
    QFETCH(bool, com1Present);
    Rig rig(com1Present);

    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtDataLength), QStringLiteral("24"));
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    QCOMPARE(rig.panel.baudEntries, (QStringList{"2400", "4800", "9600", "19200", "38400"}));
    QCOMPARE(rig.panel.baudSelection(), QStringLiteral("9600"));
    QCOMPARE(rig.panel.portSelection(), 0);
    QCOMPARE(rig.jobs.port.CommNum(), 1);
    QCOMPARE(rig.jobs.port.CommRate(), 9600);
    QCOMPARE(rig.comm.CommPort(), 1);
    QCOMPARE(rig.comm.settings, QStringLiteral("9600,N,8,1"));
    QCOMPARE(rig.comm.rThreshold, 1);
    QCOMPARE(rig.comm.inputMode, int(serial::CommControl::comInputModeBinary));
    QCOMPARE(rig.comm.inputLen, 0);
    QCOMPARE(rig.comm.PortOpen(), com1Present);
    QCOMPARE(rig.comm.opens, com1Present ? 1 : 0);
    if (com1Present)
        QCOMPARE(rig.comm.settingsAtOpen, QStringLiteral("9600,N,8,1"));
    QVERIFY(rig.jobs.polling.PollEnabled());
    QVERIFY(!rig.jobs.polling.Timer2().isActive());
    QVERIFY(rig.panel.messages.isEmpty());
    QVERIFY(rig.comm.written.isEmpty());
    // Green as the window starts when COM1 opened; red, and no message, when it did not.
    QCOMPARE(rig.panel.lampsShown,
             com1Present ? QList<Lamp>{} : QList<Lamp>{Lamp::imgNotConnected});
    QCOMPARE(int(rig.jobs.transaction.replyKind()), 0);
    QCOMPARE(rig.jobs.transaction.CmdText(), QString());
}

void TestPortManagement::startUpWithCom1MissingReportsAtFirstPoll()
{
    Rig rig(false);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.panel.lastMessage(), kPortClosed);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
}

void TestPortManagement::openButtonReopensOpenPort()
{
    Rig rig;
    rig.panel.showLamp(Lamp::ImgYellow);
    rig.comm.settings = QStringLiteral("changed behind the button's back");

    rig.jobs.port.openPort();

    QVERIFY(rig.comm.PortOpen());
    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.opens, 2);
    QCOMPARE(rig.comm.settingsAtOpen, QStringLiteral("changed behind the button's back"));
    QCOMPARE(rig.panel.topLamp(), Lamp::imgConnected);
    QCOMPARE(rig.comm.rThreshold, 1);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestPortManagement::openButtonOnMissingPort()
{
    Rig rig(false);
    rig.jobs.port.openPort();

    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QCOMPARE(rig.panel.messages.size(), 1);
    QCOMPARE(rig.panel.lastMessage(), kPortBusy);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::ErrorNotice);
}

void TestPortManagement::selectMissingPortIsSilent()
{
    Rig rig;
    rig.jobs.polling.singlePoll();  // the yellow lamp on top
    rig.comm.portExists = false;
    rig.panel.setPortSelection(4);

    rig.jobs.port.selectPort();

    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.comm.CommPort(), 5);
    QCOMPARE(rig.jobs.port.CommNum(), 5);
    QVERIFY(rig.jobs.polling.PollEnabled());
    QCOMPARE(rig.comm.rThreshold, 1);
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QVERIFY(rig.panel.messages.isEmpty());
}

void TestPortManagement::selectAnotherPortClosesOldFirst()
{
    Rig rig;
    rig.panel.setPortSelection(1);
    rig.jobs.port.selectPort();

    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.opens, 2);
    QVERIFY(rig.comm.PortOpen());
    QCOMPARE(rig.comm.CommPort(), 2);
    QVERIFY(!rig.panel.lampsShown.contains(Lamp::imgNotConnected));  // opened: no red lamp
}

void TestPortManagement::selectNoPort()
{
    Rig rig;
    rig.panel.setPortSelection(-1);
    rig.jobs.port.selectPort();

    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.panel.lastMessage(), kSelectPort);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::Notice);
}

void TestPortManagement::baudWhileClosedTakesEffectAtNextOpening()
{
    Rig rig;
    rig.jobs.port.closePort();
    rig.panel.setBaudSelection(3);
    rig.jobs.port.selectBaud();

    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.jobs.port.CommRate(), 19200);
    QCOMPARE(rig.comm.settings, QStringLiteral("19200,N,8,1"));

    rig.jobs.port.openPort();
    QCOMPARE(rig.comm.settingsAtOpen, QStringLiteral("19200,N,8,1"));
}

void TestPortManagement::baudWhileOpenReopens()
{
    Rig rig;
    rig.panel.setBaudSelection(4);
    rig.jobs.port.selectBaud();

    QVERIFY(rig.comm.PortOpen());
    QCOMPARE(rig.comm.closes, 1);
    QCOMPARE(rig.comm.settingsAtOpen, QStringLiteral("38400,N,8,1"));
    QVERIFY(rig.panel.messages.isEmpty());
}

// Another program took the port while it was closed for the new rate.
void TestPortManagement::baudReopenFailing()
{
    Rig rig;
    rig.comm.portExists = false;
    rig.panel.setBaudSelection(0);
    rig.jobs.port.selectBaud();

    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);
    QCOMPARE(rig.panel.lastMessage(), kPortBusy);
    QCOMPARE(rig.panel.messages.last().kind, MessageKind::ErrorNotice);
}

void TestPortManagement::closeButton()
{
    Rig rig;
    rig.jobs.port.closePort();
    QVERIFY(!rig.comm.PortOpen());
    QCOMPARE(rig.panel.topLamp(), Lamp::imgNotConnected);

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
    QTest::newRow("open button twice") << false << "open twice"
                                       << QStringList{com1, com1, com1};
    QTest::newRow("baud change, port open") << true << "baud" << QStringList{com1};
    QTest::newRow("baud change, port closed") << false << "baud" << QStringList{com1};
}

void TestPortManagement::openingFailureReported()
{
    QFETCH(bool, com1Present);
    QFETCH(QString, action);
    QFETCH(QStringList, reported);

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

QTEST_GUILESS_MAIN(TestPortManagement)
#include "tst_portmanagement.moc"
