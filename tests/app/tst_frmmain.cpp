// The window as the jobs see it: the panel's texts, lists and lamps, its message boxes, and
// the job that each button and list runs, observed on a serial control without a line.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "app/portlist.h"
#include "i18n/language.h"
#include "serial/portnames.h"
#include "serial/ports.h"
#include "tests/support/boxcloser.h"
#include "tests/support/diagnostics.h"
#include "tests/support/frames.h"
#include "tests/support/windowbench.h"

using transactions::Control;
using transactions::Lamp;
using transactions::MessageKind;
using transactions::ReplyKind;

// Checks the panel from both sides: tests write through the window's own calls and look at the
// named widgets, or click a widget and look at what the jobs sent to the fake line. Nearly all of
// them build a fresh WindowBench, which collects messages in a list; the two tests of real message
// boxes build a bare frmMain and a BoxCloser instead. Jobs run only after startUp(), so a test
// that leaves it out sees the design state. The two enums are declared as metatypes because they
// travel as columns of the test data.
Q_DECLARE_METATYPE(transactions::Control)
Q_DECLARE_METATYPE(transactions::MessageKind)

namespace {

using Bench = WindowBench;

// The colours every character of a text box is drawn in: its own where it has one, else the box's.
QSet<QRgb> textColours(const QPlainTextEdit *box)
{
    // A set, so that text in one colour gives exactly one entry; a single character drawn
    // differently adds a second and fails the comparison. An empty box gives an empty set.
    QSet<QRgb> colours;
    const QColor plain = box->palette().color(QPalette::Active, QPalette::Text);
    // charFormat() describes the character before the cursor, so counting starts at 1.
    // characterCount() includes the closing paragraph separator, which is left out: " 01" counts
    // 4, and positions 1 to 3 cover its three characters.
    for (int i = 1; i <= box->document()->characterCount() - 1; ++i) {
        QTextCursor at(box->document());
        at.setPosition(i);
        const QBrush brush = at.charFormat().foreground();
        // NoBrush means the character has no colour of its own and is drawn in the palette's text
        // colour. rgb() reports full opacity, so transparency plays no part in the comparison.
        colours.insert((brush.style() == Qt::NoBrush ? plain : brush.color()).rgb());
    }
    return colours;
}

} // namespace

// QtTest runs the private slots in the order of their declaration, initTestCase() before the
// others; a slot ending in _data supplies the rows for the slot of the same name, which then runs
// once per row.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void designTexts_data();
    void designTexts();
    void textsGoToTheirControl_data();
    void textsGoToTheirControl();
    void valueTextTurnsBlack();
    void rolesGoToTheirControls();
    void listsShowSelectionsWithoutHandlers();
    void portToolTipsFollowTheDevicesWhenTheListOpens();
    void receiveBoxScrollsAndMarksRejectedBytes_data();
    void receiveBoxScrollsAndMarksRejectedBytes();
    void startUpThroughThePanel();
    void clickSendsItsRequest_data();
    void clickSendsItsRequest();
    void portButtonsAndLamps();
    void pollingButtonsDriveTheTimer();
    void computeFillsValueBoxes();
    void resetButtonDoesNothing();
    void userSelectionsRunTheirHandlers();
    void messageBoxes_data();
    void messageBoxes();
    void lampToolTipSaysWhy();
    void portMessagesSayWhy_data();
    void portMessagesSayWhy();
};

void TestFrmMain::initTestCase()
{
    // Has to succeed before any test runs, because later tests compare the window's texts with
    // Chinese literals. QTEST_MAIN has created the application by then, so qApp is valid.
    QVERIFY(i18n::installLanguage(*qApp, i18n::Language::Chinese).isEmpty());
}

void TestFrmMain::designTexts_data()
{
    // The column types must match the QFETCH types exactly, and each row streams its values in
    // column order. A plain literal such as "2" is stored as a QString.
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("txtStationID") << Control::txtStationID << 0 << "2";
    QTest::newRow("txtFunID") << Control::txtFunID << 0 << "3";
    QTest::newRow("txtStartID") << Control::txtStartID << 0 << "0";
    QTest::newRow("txtDataLength") << Control::txtDataLength << 0  // every register
                                   << QString::number(registers::kRegisterCount);
    QTest::newRow("txtTimerSet") << Control::txtTimerSet << 0 << "1000";
    // The value boxes are sampled at both ends of the array, 0 and 23.
    QTest::newRow("txtValue(0)") << Control::txtValue << 0 << "0";
    QTest::newRow("txtValue(23)") << Control::txtValue << 23 << "0";
    QTest::newRow("txtSetID(1)") << Control::txtSetID << 1 << "1";
    QTest::newRow("txtVoltageL") << Control::txtVoltageL << 0 << "2352";
    QTest::newRow("txtVoltageH") << Control::txtVoltageH << 0 << "352";
    QTest::newRow("txtDisplayLS") << Control::txtDisplayLS << 0 << "107.79";
    QTest::newRow("txtDisplayHS") << Control::txtDisplayHS << 0 << "119.4";
    QTest::newRow("txtCommand") << Control::txtCommand << 0 << "";
    QTest::newRow("lblErrCounter") << Control::lblErrCounter << 0 << "0";
}

void TestFrmMain::designTexts()
{
    QFETCH(Control, control);
    QFETCH(int, index);
    QFETCH(QString, text);

    // No startUp() here: it would already have changed some of these texts, for instance the
    // station from "2" to "1".
    Bench bench;
    QCOMPARE(bench.window.text(control, index), text);
}

void TestFrmMain::textsGoToTheirControl_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("nameIndex");

    // Two indexes are needed for one control: the window's text calls take 0 for a control that
    // stands alone, while the lookup by name takes kNotArray.
    const int no = layout::kNotArray;
    // The neighbour check reads the box at index - 1, so a txtValue row needs an index of at least
    // 1; here it reads box 22.
    QTest::newRow("last value box") << Control::txtValue << 23 << "txtValue" << 23;
    QTest::newRow("old address") << Control::txtSetID << 0 << "txtSetID" << 0;
    QTest::newRow("new address") << Control::txtSetID << 1 << "txtSetID" << 1;
    QTest::newRow("station") << Control::txtStationID << 0 << "txtStationID" << no;
    QTest::newRow("received bytes") << Control::txtState << 0 << "txtState" << no;
    QTest::newRow("receive count") << Control::lblErrCounter << 0 << "lblErrCounter" << no;
    QTest::newRow("poll count") << Control::lblCounter << 0 << "lblCounter" << no;
}

void TestFrmMain::textsGoToTheirControl()
{
    QFETCH(Control, control);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, nameIndex);

    Bench bench;
    const QString text = QStringLiteral(" 01 03 30");
    bench.window.setText(control, text, index);
    // Reading back through the window proves little alone, since setter and getter could agree on
    // the wrong widget. The lookup by name below settles which one really shows the text.
    QCOMPARE(bench.window.text(control, index), text);

    QWidget *shown = bench.get(qPrintable(name), nameIndex);
    QVERIFY(shown);
    QString seen;
    // Three widget classes hold these texts. A widget of another class would leave the string
    // empty, which fails the comparison because the text written is not empty.
    if (auto *box = qobject_cast<QLineEdit *>(shown))
        seen = box->text();
    else if (auto *box = qobject_cast<QPlainTextEdit *>(shown))
        seen = box->toPlainText();
    else if (auto *label = qobject_cast<QLabel *>(shown))
        seen = label->text();
    QCOMPARE(seen, text);

    // The neighbours in an array keep their texts.
    if (control == Control::txtValue)
        QCOMPARE(bench.window.text(control, index - 1), QStringLiteral("0"));
    // 1 - index picks the other of the two address boxes. Both start with "1", so one expected
    // text serves both rows.
    if (control == Control::txtSetID)
        QCOMPARE(bench.window.text(control, 1 - index), QStringLiteral("1"));
}

void TestFrmMain::valueTextTurnsBlack()
{
    Bench bench;
    auto *box = bench.get<QLineEdit>("txtValue", 5);
    auto *neighbour = bench.get<QLineEdit>("txtValue", 6);
    // Both boxes start out red, so black in the first can only come from showValues(), and red
    // left in the second shows that the call stopped in time.
    for (QLineEdit *b : {box, neighbour}) {
        QPalette red = b->palette();
        red.setColor(QPalette::Text, Qt::red);
        b->setPalette(red);
    }
    // Six texts from box 0 on fill boxes 0 to 5: "23.52" lands in box 5, and box 6 is the first
    // one not reached.
    bench.window.showValues(0, {"0", "1", "2", "3", "4", "23.52"});
    QCOMPARE(box->text(), QStringLiteral("23.52"));
    QCOMPARE(box->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    // The boxes beyond the reply keep their texts and colours.
    QCOMPARE(neighbour->text(), QStringLiteral("0"));
    QCOMPARE(neighbour->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
}

// What a request or a reply shows goes to its own control.
void TestFrmMain::rolesGoToTheirControls()
{
    Bench bench;
    bench.window.showRequest(QStringLiteral("01 03 "));
    bench.window.showReceived(QStringLiteral(" 01 03 30"), QString());
    bench.window.showVoltage(transactions::ProbePoint::Low, QStringLiteral("111"));
    bench.window.showVoltage(transactions::ProbePoint::High, QStringLiteral("222"));
    // One call fills two controls, the old address and the station. The new address, txtSetID(1),
    // must keep its design text "1".
    bench.window.showAddress(QStringLiteral("7"));
    // 65536 no longer fits 16 bits and -5 is negative: both counters must show the number as it
    // is, neither wrapped nor cut off.
    bench.window.showPollCount(65536);
    bench.window.showReceiveCount(-5);
    QCOMPARE(bench.get<QPlainTextEdit>("txtCommand")->toPlainText(), QStringLiteral("01 03 "));
    QCOMPARE(bench.get<QPlainTextEdit>("txtState")->toPlainText(), QStringLiteral(" 01 03 30"));
    QCOMPARE(bench.get<QLineEdit>("txtVoltageL")->text(), QStringLiteral("111"));
    QCOMPARE(bench.get<QLineEdit>("txtVoltageH")->text(), QStringLiteral("222"));
    QCOMPARE(bench.get<QLineEdit>("txtSetID", 0)->text(), QStringLiteral("7"));
    QCOMPARE(bench.get<QLineEdit>("txtSetID", 1)->text(), QStringLiteral("1"));
    QCOMPARE(bench.get<QLineEdit>("txtStationID")->text(), QStringLiteral("7"));
    QCOMPARE(bench.get<QLabel>("lblCounter")->text(), QStringLiteral("65536"));
    QCOMPARE(bench.get<QLabel>("lblErrCounter")->text(), QStringLiteral("-5"));
}

// An adapter plugged in after the window was built shows under its entry once the list opens.
void TestFrmMain::portToolTipsFollowTheDevicesWhenTheListOpens()
{
    // Captured by reference together with the stamp, so the test can change what the callbacks
    // report after the window has been given the ports.
    QList<serial::PresentPort> present;
    int plugged = 0;  // the device nodes' stamp
    serial::Ports ports({}, [&present] { return present; },
                        [&plugged] { return QByteArray::number(plugged); });
    Bench bench;
    bench.window.usePorts(ports);
    bench.window.show();
    auto *list = bench.get<QComboBox>("Combo1");
    const QString device = QStringLiteral("/dev/ttyUSB0");
    QVERIFY(!list->itemData(0, Qt::ToolTipRole).toString().startsWith(device));
    present = {{device, QStringLiteral("usb-Acme_RS485-if00-port0"),
                QStringLiteral("USB-RS485 Cable"), QStringLiteral("Acme"), QStringLiteral("A1")}};
    // The stamp changes along with the device list, but the window is told nothing. The check that
    // follows shows that the old tooltip stays until the list opens.
    ++plugged;
    QVERIFY(!list->itemData(0, Qt::ToolTipRole).toString().startsWith(device));  // kept till then
    list->showPopup();
    // Read while the list is still open, so the tooltip seen is the one a user would get at that
    // moment.
    const QString tip = list->itemData(0, Qt::ToolTipRole).toString();
    list->hidePopup();
    QCOMPARE(tip.section(u'\n', 0, 0), device);
    QVERIFY2(tip.contains(QStringLiteral("USB-RS485 Cable")), qPrintable(tip));
    QCOMPARE(list->itemData(3, Qt::ToolTipRole).toString(), portToolTips(ports).at(3));
}

void TestFrmMain::receiveBoxScrollsAndMarksRejectedBytes_data()
{
    QTest::addColumn<int>("bytes");         // how many bytes the echo shows
    QTest::addColumn<QString>("rejection");  // empty: believed
    QTest::addColumn<bool>("scrolls");

    // The sizes follow from Modbus frames: address, function, byte count and two CRC bytes
    // surround the data, so one register gives 3 + 2 + 2 = 7 bytes and 24 registers give 3 + 48 +
    // 2 = 53. An exception has address, function, code and CRC, 5 bytes.
    QTest::newRow("address reply, believed") << 7 << "" << false;
    QTest::newRow("24-register reply, believed") << 53 << "" << true;
    QTest::newRow("24-register reply, bad CRC") << 53 << "CRC 校验错误" << true;
    QTest::newRow("exception, rejected") << 5 << "设备拒绝了请求（异常码 2）" << false;
}

// The receive box shows every byte of a long reply behind a scroll bar, and a rejected reply in
// dark red with the reason as its tooltip; the next believed one is black again.
void TestFrmMain::receiveBoxScrollsAndMarksRejectedBytes()
{
    QFETCH(int, bytes);
    QFETCH(QString, rejection);
    QFETCH(bool, scrolls);

    Bench bench;
    bench.window.show();
    // Whether a scroll bar is needed depends on the box's real size, so the window must be laid
    // out and on screen before the text goes in.
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    auto *box = bench.get<QPlainTextEdit>("txtState");
    QString echo;
    // Each byte becomes a blank and two upper-case hex digits: 10 gives " 0A". Thus 53 bytes make
    // 159 characters, enough to overflow the box.
    for (int i = 0; i < bytes; ++i)
        echo += QStringLiteral(" %1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();

    bench.window.showReceived(echo, rejection);
    QCoreApplication::processEvents();
    QCOMPARE(box->toPlainText(), echo);
    QCOMPARE(box->verticalScrollBar()->isVisibleTo(box), scrolls);
    if (scrolls) {
        // Scrolled to its end, the last line (the CRC) is in view.
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        const QRect lastLine = box->cursorRect(end);
        // cursorRect() is measured from the viewport's top edge, so the last line is fully in view
        // when it lies between 0 and the viewport's height.
        QVERIFY2(lastLine.top() >= 0 && lastLine.bottom() <= box->viewport()->height(),
                 qPrintable(QStringLiteral("%1 to %2 in %3").arg(lastLine.top())
                                .arg(lastLine.bottom()).arg(box->viewport()->height())));
        // The counter-check: back at the top, the same cursor must lie below the viewport.
        // Otherwise the text would have fitted and the scroll bar would prove nothing.
        box->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(box->cursorRect(end).top() >= box->viewport()->height());  // hidden unscrolled
    }
    QCOMPARE(textColours(box), QSet<QRgb>{rejection.isEmpty() ? QColor(Qt::black).rgb()
                                                              : QColor(128, 0, 0).rgb()});
    QCOMPARE(box->toolTip(), rejection);

    // A second reply in the same box, because colour and tooltip of a rejected one would otherwise
    // linger.
    bench.window.showReceived(QStringLiteral(" 01 03 02 09 30 BE 00"), QString());
    QCOMPARE(textColours(box), QSet<QRgb>{QColor(Qt::black).rgb()});
    QCOMPARE(box->toolTip(), QString());
}

void TestFrmMain::listsShowSelectionsWithoutHandlers()
{
    Bench bench;
    serial::Ports run;
    bench.window.usePorts(run);
    auto *ports = bench.get<QComboBox>("Combo1");
    QCOMPARE(ports->count(), serial::kPortCount);
    // Port names count from 1 and list entries from 0, so COM4 is entry 3 and selection 6 shows
    // COM7.
    for (int n = 1; n <= serial::kPortCount; ++n) {
        QCOMPARE(ports->itemText(n - 1), QStringLiteral("COM%1").arg(n));
        const QString tip = portToolTips(run).at(n - 1);
        QCOMPARE(ports->itemData(n - 1, Qt::ToolTipRole).toString(), tip);
        QCOMPARE(tip.section(u'\n', 0, 0), run.resolve(serial::portName(n)).device);
    }
    QCOMPARE(bench.window.portSelection(), 3);  // "COM4" in the design

    bench.window.setPortSelection(6);
    QCOMPARE(bench.window.portSelection(), 6);
    QCOMPARE(ports->currentText(), QStringLiteral("COM7"));

    bench.window.setBaudEntries({"2400", "4800", "9600", "19200", "38400"});
    QCOMPARE(bench.get<QComboBox>("Combo2")->count(), 5);
    bench.window.setBaudSelection(3);
    QCOMPARE(bench.window.baudSelection(), QStringLiteral("19200"));

    // Neither selection ran its handler: nothing was applied to the line.
    QCOMPARE(bench.comm.port, 0);
    QCOMPARE(bench.comm.baud, 0);
    QCOMPARE(bench.comm.opens, 0);
    QVERIFY(bench.messages.isEmpty());
}

void TestFrmMain::startUpThroughThePanel()
{
    Bench bench;
    // Start-up replaces design values: the port goes from COM4 to COM1 and the station from "2" to
    // "1", and the port is opened without a click.
    bench.jobs.startUp();
    QCOMPARE(bench.get<QComboBox>("Combo1")->currentText(), QStringLiteral("COM1"));
    auto *bauds = bench.get<QComboBox>("Combo2");
    QCOMPARE(bauds->count(), 5);
    QCOMPARE(bauds->currentText(), QStringLiteral("9600"));
    QCOMPARE(bench.window.text(Control::txtStationID), QStringLiteral("1"));
    QCOMPARE(bench.get<QLabel>("lblCounter")->text(), QStringLiteral("1"));
    QVERIFY(bench.comm.isOpen());
    QVERIFY(bench.lampSeen("imgConnected"));
}

void TestFrmMain::clickSendsItsRequest_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("request");  // bytes 0 to 5
    // Passed as a number because ReplyKind, unlike the two enums at the top, is not declared as a
    // metatype here.
    QTest::addColumn<int>("replyKind");

    const int no = layout::kNotArray;
    QTest::newRow("single poll") << "comDoOnce" << no << kPoll.left(6) << int(ReplyKind::Poll);
    // The setting's index is added to register 0x0A00: index 0 writes 0x0A00, and index 17, hex
    // 11, writes 0x0A11. Both write the value 0.
    QTest::newRow("first setting") << "cmdSet" << 0 << hex("01060A000000") << int(ReplyKind::SettingWrite);
    QTest::newRow("last setting") << "cmdSet" << 17 << hex("01060A110000") << int(ReplyKind::SettingWrite);
    QTest::newRow("change address") << "cmdChangeID" << no << hex("01060B000001") << int(ReplyKind::AddressChange);
    QTest::newRow("read address") << "cmdReadAdd" << no << hex("FA0300000001") << int(ReplyKind::AddressRead);
    // Both probe buttons send the same bytes, a read of one register at 0x000A. Only the reply
    // kind tells the jobs which voltage box the answer belongs to, so that column carries the
    // difference between these two rows.
    QTest::newRow("probe low") << "cmdReadVL" << no << hex("0103000A0001") << int(ReplyKind::ProbeLow);
    QTest::newRow("probe high") << "cmdReadVH" << no << hex("0103000A0001") << int(ReplyKind::ProbeHigh);
}

void TestFrmMain::clickSendsItsRequest()
{
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QByteArray, request);
    QFETCH(int, replyKind);

    Bench bench;
    bench.jobs.startUp();
    // Drops whatever start-up sent, so that the count of one below belongs to the click alone.
    bench.comm.written.clear();
    bench.click(qPrintable(button), index);
    QCOMPARE(bench.messages, QStringList());
    // Must come before the access to written[0]: a failed QCOMPARE leaves the test, so an empty
    // list is never indexed.
    QCOMPARE(bench.comm.written.size(), 1);
    QCOMPARE(bench.comm.written[0].left(6).toHex(' '), request.toHex(' '));
    QCOMPARE(int(bench.jobs.transaction.replyKind()), replyKind);
}

void TestFrmMain::portButtonsAndLamps()
{
    Bench bench;
    bench.jobs.startUp();
    QCOMPARE(bench.comm.opens, 1);

    bench.click("Command1");
    QVERIFY(!bench.comm.isOpen());
    QVERIFY(bench.lampSeen("imgNotConnected"));
    QVERIFY(!bench.lampSeen("imgConnected"));

    bench.click("cmdCom");
    QVERIFY(bench.comm.isOpen());
    // Start-up made the first open and the button the second, so the port was really reopened and
    // not just reported as open.
    QCOMPARE(bench.comm.opens, 2);
    QVERIFY(bench.lampSeen("imgConnected"));
    QVERIFY(!bench.lampSeen("imgNotConnected"));
}

void TestFrmMain::pollingButtonsDriveTheTimer()
{
    Bench bench;
    bench.jobs.startUp();
    QVERIFY(!bench.jobs.polling.pollTimer().isActive());
    bench.click("cmdOneM");
    QVERIFY(bench.jobs.polling.pollTimer().isActive());
    // 1000 is the design text of txtTimerSet, which this test leaves alone.
    QCOMPARE(bench.jobs.polling.pollTimer().interval(), 1000);
    bench.click("cmdStopOnce");
    QVERIFY(!bench.jobs.polling.pollTimer().isActive());
}

void TestFrmMain::computeFillsValueBoxes()
{
    Bench bench;
    bench.click("cmdCatalute");
    // The results fit a line through the two design points, voltage against display: (119.4 -
    // 107.79) / (352 - 2352) = -0.005805, shown times 1000000 as -5805; and 107.79 + 0.005805 *
    // 2352 = 121.443, shown times 100 as 12144.
    QCOMPARE(bench.window.text(Control::txtValue, 7), QStringLiteral("-5805"));
    QCOMPARE(bench.window.text(Control::txtValue, 8), QStringLiteral("12144"));
    QVERIFY(bench.comm.written.isEmpty());
}

void TestFrmMain::resetButtonDoesNothing()
{
    Bench bench;
    bench.jobs.startUp();
    bench.comm.written.clear();
    bench.click("cmdReset", 0);
    QVERIFY(bench.comm.written.isEmpty());
    QVERIFY(bench.messages.isEmpty());
    // Box 7 is one that the compute button fills, so its unchanged "0" shows that this button
    // computes nothing either.
    QCOMPARE(bench.window.text(Control::txtValue, 7), QStringLiteral("0"));
}

// A selection by the user (the arrow key on the list) runs the list's handler.
void TestFrmMain::userSelectionsRunTheirHandlers()
{
    Bench bench;
    bench.jobs.startUp();

    // One step down from 9600 is 19200. The rate is changed before the port so that the reopening
    // below can show it being carried over.
    QTest::keyClick(bench.get<QComboBox>("Combo2"), Qt::Key_Down);
    QCOMPARE(bench.comm.baud, 19200);

    QTest::keyClick(bench.get<QComboBox>("Combo1"), Qt::Key_Down);
    QCOMPARE(bench.comm.port, 2);
    QVERIFY(bench.comm.isOpen());
    // The rate in force at the moment of opening, not one applied afterwards: changing the port
    // keeps the rate the user chose.
    QCOMPARE(bench.comm.baudAtOpen, 19200);
}

void TestFrmMain::messageBoxes_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");

    const QString why = QStringLiteral("串口 COM1 无法打开：设备 /dev/ttyUSB0 已被其他程序占用。");
    QTest::newRow("notice") << MessageKind::Notice << QString() << frmMain::title()
                            << int(QMessageBox::NoIcon);
    QTest::newRow("error") << MessageKind::ErrorNotice << QString() << QStringLiteral("出错提示")
                           << int(QMessageBox::Warning);
    QTest::newRow("notice, why below") << MessageKind::Notice << why << frmMain::title()
                                       << int(QMessageBox::NoIcon);
    QTest::newRow("error, why below") << MessageKind::ErrorNotice << why
                                      << QStringLiteral("出错提示") << int(QMessageBox::Warning);
}

// The window's own message box: modal, one button reading "确定", the reason (if any) as a second
// line in the box itself, closed here by a timer.
void TestFrmMain::messageBoxes()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, informative);
    QFETCH(QString, title);
    QFETCH(int, icon);

    frmMain window;
    window.show();
    // Must exist before showMessage(), which blocks until the box is closed; without it the test
    // would wait for a click that never comes.
    BoxCloser closer;
    window.showMessage(QStringLiteral("请选择端口"), kind, informative);  // returns once closed

    QCOMPARE(closer.boxes.size(), 1);
    const SeenBox &seen = closer.boxes.first();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, QStringLiteral("请选择端口"));
    QCOMPARE(seen.informative, informative);
    QCOMPARE(seen.informativeShown, !informative.isEmpty());
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("确定")});
    QVERIFY(seen.modal);
}

// The lamp's tooltip: its design text, then the port with its device, then, while the port is
// closed, why.
void TestFrmMain::lampToolTipSaysWhy()
{
    const DiagnosticsCapture diagnostics;
    Bench bench;
    // A lambda, so every check reads the tooltip afresh after the state has changed.
    const auto lines = [&] { return bench.get("imgConnected")->toolTip().split(u'\n'); };
    QCOMPARE(lines(), QStringList{QStringLiteral("数据采集通讯状态指示")});

    bench.jobs.startUp();
    // The two lines that stay from start-up on. Each closed state below adds a third line with its
    // own reason, and a successful open takes it away again.
    const QStringList open{QStringLiteral("数据采集通讯状态指示"),
                           QStringLiteral("串口 COM1：设备 /dev/fake-com1")};
    QCOMPARE(lines(), open);

    bench.click("Command1");
    QVERIFY(bench.lampSeen("imgNotConnected"));
    QCOMPARE(lines(), open + QStringList{QStringLiteral("串口 COM1 已按“关闭串口”关闭。")});

    // The port now fails to open, and this reason must replace the earlier one about the button
    // instead of joining it.
    bench.comm.portExists = false;
    bench.click("cmdCom");
    QCOMPARE(lines(), open + QStringList{QStringLiteral("COM1: no such device")});
    QCOMPARE(bench.messages, QStringList{QStringLiteral("串口已打开或被占用！")});

    bench.comm.portExists = true;
    bench.click("cmdCom");
    QVERIFY(bench.lampSeen("imgConnected"));
    QCOMPARE(lines(), open);

    // The line drops without any button, and the lamp and its tooltip must still follow.
    bench.comm.lose();
    QVERIFY(bench.lampSeen("imgNotConnected"));
    QCOMPARE(lines(), open + QStringList{QStringLiteral("COM1: device gone")});

    // The same for every picture of the lamp: it is one widget.
    QCOMPARE(bench.get("ImgYellow")->toolTip(), bench.get("imgNotConnected")->toolTip());
}

void TestFrmMain::portMessagesSayWhy_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("打开串口") << "cmdCom" << QStringLiteral("出错提示")
                          << QStringLiteral("串口已打开或被占用！");
    QTest::newRow("单次") << "comDoOnce" << frmMain::title()
                        << QStringLiteral("打开串口出错，请确定串口是否已被占用");
}

// Through the window's own message box: the port's message keeps its text and title, and why the
// port could not be used is its second line.
void TestFrmMain::portMessagesSayWhy()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const DiagnosticsCapture diagnostics;
    FakeComm comm;
    // Set before startUp(), so that the port cannot be opened there either and is still closed
    // when the button is pressed.
    comm.portExists = false;
    frmMain window;
    Jobs jobs{comm, window};
    window.connectJobs(jobs);
    window.show();
    // No BoxCloser exists yet, so start-up has to get through its failed open without a message
    // box; one shown here would block the test.
    jobs.startUp();

    BoxCloser closer;
    auto *pressed = qobject_cast<QAbstractButton *>(window.control(qPrintable(button)));
    // Catches a missing control or one that is not a button before the pointer is used.
    QVERIFY(pressed);
    pressed->click();  // returns once the box is closed

    QCOMPARE(closer.boxes.size(), 1);
    const SeenBox &seen = closer.boxes.first();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.informative, QStringLiteral("COM1: no such device"));
    QVERIFY(seen.informativeShown);
    QCOMPARE(seen.buttons.size(), 1);
}

// Creates the application and runs the class. The moc file is included below because a class with
// Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
