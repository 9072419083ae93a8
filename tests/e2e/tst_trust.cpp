// What the technician can trust, end to end: the real window and serial control on the board
// simulator's pseudo-terminal. The value typed is the value written, also into a box entered while
// polling; a write or an address change nobody confirmed never looks done; readings no longer
// current look so; a poll only reads, each word into its own row; the answers the window cannot
// take say what they are.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/appearance.h"
#include "registers/registermap.h"
#include "tests/support/messages.h"
#include "tests/support/simprocess.h"
#include "tests/support/toolrig.h"

using transactions::Control;

namespace {

constexpr int kWait = 5000;  // ms for a reply to show

// The simulator at 9600 baud with its registers fixed: row 9 (土壤温度偏移, setting 3) holds 5.
struct Board {
    QTemporaryDir dir;
    SimProcess sim;

    bool start(QStringList options = {})
    {
        QFile file(dir.filePath(QStringLiteral("registers")));
        if (!file.open(QIODevice::WriteOnly) || file.write("9 5\n") < 0)
            return false;
        file.close();
        return sim.start(QStringList{"--baud", "9600", "--fixed", "--registers", file.fileName()}
                         + options);
    }
};

// The tool on the board's line, its window shown and active, so that the focus goes where the
// technician clicks.
struct Rig : ToolRig {
    explicit Rig(SimProcess &sim, const QString &logDirectory = {})
        : ToolRig(sim.link(), logDirectory)
    {
        window().activateWindow();
        active = QTest::qWaitForWindowActive(&window());
    }

    bool active = false;

    QLineEdit *box(const char *name, int index = layout::kNotArray) const
    {
        return qobject_cast<QLineEdit *>(control(name, index));
    }
    int receiveCount() const { return text(Control::lblErrCounter).toInt(); }
    QString lampTip() const { return control("imgConnected")->toolTip(); }
    // Waits until `n` more receive events have been counted.
    bool waitForReceives(int n) const
    {
        const int until = receiveCount() + n;
        return QTest::qWaitFor([&] { return receiveCount() >= until; }, kWait);
    }
    [[nodiscard]] bool startPolling(const char *interval)
    {
        return type("txtTimerSet", QString::fromLatin1(interval)) && click("cmdOneM");
    }
};

// The write of 8 into setting 3 (row 9), as the simulator heard it.
const QString kWriteEight = QStringLiteral("01 06 0A 03 00 08 7B D4");

QColor textColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Text);
}

} // namespace

class TestTrust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enteredBoxIsTheTechnicians_data();
    void enteredBoxIsTheTechnicians();
    void enteredProbeBoxCatchesUpWhenLeft();
    void unconfirmedWriteStaysTheTechnicians();
    void unconfirmedAddressChangeSaysSo();
    void readingsNoLongerCurrentLookSo();
    void pollsOnlyReadEachWordIntoItsRow();
    void standardAnswerToAnAddressChange();
    void severalBoardsAnswerTheAddressRead();
};

void TestTrust::initTestCase()
{
    QApplication::setEffectEnabled(Qt::UI_General, false);
}

void TestTrust::enteredBoxIsTheTechnicians_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a click, then Ctrl+A") << "click";
    QTest::newRow("a double-click") << "double-click";
    QTest::newRow("Tab, which selects all") << "tab";
}

// Row 9 shows the board's 5. The technician goes into the box while polling every 100 ms, selects
// its text, pauses while replies come, and types 8: the box holds 8, and 8 is written.
void TestTrust::enteredBoxIsTheTechnicians()
{
    QFETCH(QString, how);
    Board board;
    QVERIFY(board.start());
    Rig rig(board.sim);
    QVERIFY(rig.active);
    QVERIFY(rig.startPolling("100"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtValue, 9), QStringLiteral("5"), kWait);

    QLineEdit *box = rig.box("txtValue", 9);
    if (how == u"click") {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    } else if (how == u"double-click") {
        QTest::mouseDClick(box, Qt::LeftButton);
    } else {
        QWidget *before = rig.window().control("cmdSet", 2);  // row 8's button, just before
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), QStringLiteral("5"));
    QVERIFY(rig.waitForReceives(4));
    QCOMPARE(box->selectedText(), QStringLiteral("5"));  // the replies left the selection

    QTest::keyClicks(box, QStringLiteral("8"));
    QCOMPARE(box->text(), QStringLiteral("8"));
    QVERIFY(rig.click("cmdSet", 3));
    QTRY_VERIFY_WITH_TIMEOUT(board.sim.requests().contains(kWriteEight), kWait);
    QVERIFY(rig.messages().isEmpty());
}

// A reply that comes while the technician is in a probe box leaves it alone; leaving it unedited
// shows what the reply gave.
void TestTrust::enteredProbeBoxCatchesUpWhenLeft()
{
    Board board;
    QVERIFY(board.start());
    Rig rig(board.sim);
    QVERIFY(rig.active);
    QLineEdit *box = rig.box("txtVoltageL");
    const QString before = box->text();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(rig.press("cmdReadVL"));  // without taking the focus, as by its shortcut
    QVERIFY(rig.waitForReceives(1));
    QCOMPARE(box->text(), before);

    QTest::keyClick(box, Qt::Key_Tab);
    const QList<std::uint16_t> words = wordsOf(lastReply(board.sim));
    QCOMPARE(words.size(), 1);
    QCOMPARE(box->text(), QString::number(words.first()));
}

// A write the board never answers keeps its box the technician's, saying why, and the lamp's
// tooltip names it; the next polls leave the box as typed.
void TestTrust::unconfirmedWriteStaysTheTechnicians()
{
    Board board;
    QVERIFY(board.start({QStringLiteral("--ignore-writes")}));
    Rig rig(board.sim);
    QVERIFY(rig.type("txtValue", QStringLiteral("12"), 9));
    QVERIFY(rig.click("cmdSet", 3));
    QTRY_VERIFY_WITH_TIMEOUT(rig.lampTip().contains(u"未得到确认"), kWait);
    QVERIFY(rig.lampTip().split(u'\n').contains(
        QStringLiteral("“土壤温度偏移”写入 12 未得到确认（设备没有回复）。")));
    QLineEdit *box = rig.box("txtValue", 9);
    QVERIFY(rig.window().valueEdited(9));
    QVERIFY(box->font().italic());
    QVERIFY2(box->toolTip().contains(u"写入 12 未得到确认（设备没有回复）"),
             qPrintable(box->toolTip()));

    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(rig.waitForReceives(1));
    QCOMPARE(rig.text(Control::txtValue, 8), QStringLiteral("1.0000"));  // the poll came
    QCOMPARE(box->text(), QStringLiteral("12"));
    QVERIFY(rig.window().valueEdited(9));
    QVERIFY(rig.messages().isEmpty());
}

void TestTrust::unconfirmedAddressChangeSaysSo()
{
    Board board;
    QVERIFY(board.start({QStringLiteral("--ignore-writes")}));
    Rig rig(board.sim);
    QVERIFY(rig.type("txtSetID", QStringLiteral("7"), 1));
    QVERIFY(rig.click("cmdChangeID"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.box("txtSetID", 0)->toolTip().isEmpty(), kWait);
    for (const auto &[name, index] : {std::pair{"txtSetID", 0}, {"txtSetID", 1},
                                      {"txtStationID", layout::kNotArray}}) {
        QVERIFY2(rig.box(name, index)->toolTip().startsWith(
                     u"地址修改 1 → 7 未得到确认（设备没有回复）。"),
                 name);
    }
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QVERIFY(rig.lampTip().contains(u"地址修改 1 → 7 未得到确认（设备没有回复）。"));

    // Asking the board settles it.
    QVERIFY(rig.click("cmdReadAdd"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.box("txtSetID", 0)->toolTip().isEmpty(), kWait);
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
}

// When the board stops answering, the values of the poll go grey and the lamp says why; the next
// good reply makes them black again. "循环" shows polling running.
void TestTrust::readingsNoLongerCurrentLookSo()
{
    Board board;
    QVERIFY(board.start());
    Rig rig(board.sim);
    QLineEdit *first = rig.box("txtValue", 0);
    QCOMPARE(textColour(first), QColor(Qt::black));  // the start-up look

    QVERIFY(rig.startPolling("200"));
    auto *cyclic = qobject_cast<QAbstractButton *>(rig.window().control("cmdOneM"));
    QVERIFY(cyclic->isChecked());
    QVERIFY(rig.waitForReceives(1));
    QVERIFY(rig.type("txtStationID", QStringLiteral("5")));  // nobody there
    QTRY_VERIFY_WITH_TIMEOUT(rig.window().valueStale(0), kWait);
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        QVERIFY(rig.window().valueStale(r));
        QCOMPARE(textColour(rig.box("txtValue", r)), appearance::kStale);
    }
    QVERIFY(!first->font().italic());
    QVERIFY(rig.lampTip().split(u'\n').contains(QStringLiteral("最近一次轮询失败（设备没有回复）。")));

    QVERIFY(rig.type("txtStationID", QStringLiteral("1")));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.window().valueStale(0), kWait);
    QCOMPARE(textColour(first), QColor(Qt::black));
    QVERIFY(!rig.lampTip().contains(u"最近一次轮询失败"));
    QVERIFY(rig.click("cmdStopOnce"));
    QVERIFY(!cyclic->isChecked());
    QVERIFY(rig.messages().isEmpty());
}

// "功能码" 6 with start 6 and count 5 would write register 6: refused, nothing sent. With function
// 3 the five words go to rows 6 to 10, and the values log has those five fields alone.
void TestTrust::pollsOnlyReadEachWordIntoItsRow()
{
    QTemporaryDir logs;
    Board board;
    QVERIFY(board.start());
    Rig rig(board.sim, logs.path());
    QVERIFY(rig.type("txtFunID", QStringLiteral("6")));
    QVERIFY(rig.type("txtStartID", QStringLiteral("6")));
    QVERIFY(rig.type("txtDataLength", QStringLiteral("5")));
    QVERIFY(rig.click("comDoOnce"));
    QCOMPARE(rig.messages(), QStringList{messages::kBadFunction});
    QTest::qWait(200);
    QCOMPARE(board.sim.requests(), QStringList());

    QVERIFY(rig.type("txtFunID", QStringLiteral("3")));
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(rig.waitForReceives(1));
    QCOMPARE(board.sim.requests(), QStringList{"01 03 00 06 00 05 65 C8"});
    const QList<std::uint16_t> words = wordsOf(lastReply(board.sim));
    QCOMPARE(words.size(), 5);
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const QString expected = r >= 6 && r <= 10
            ? QString::fromStdString(registers::displayText(r, words.at(r - 6)))
            : QStringLiteral("0");
        QCOMPARE(rig.text(Control::txtValue, r), expected);
    }

    rig.tool().log()->flush();  // the log writes on a thread of its own
    QFile values(rig.tool().log()->valuesPath());
    QVERIFY(values.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(values.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList fields = lines.at(1).split(u',');
    QCOMPARE(fields.size(), 1 + registers::kRegisterCount);  // the time, then every register
    for (int r = 0; r < registers::kRegisterCount; ++r)
        QCOMPARE(fields.at(r + 1).isEmpty(), r < 6 || r > 10);
}

// A board that answers an address change by the request itself (the standard answer, from the
// old address) has not said which address it now has: the address boxes stay, and both the
// receive box and the address boxes say so.
void TestTrust::standardAnswerToAnAddressChange()
{
    Board board;
    QVERIFY(board.start({QStringLiteral("--standard-answers")}));
    Rig rig(board.sim);
    QVERIFY(rig.type("txtSetID", QStringLiteral("7"), 1));
    QVERIFY(rig.click("cmdChangeID"));
    QVERIFY(rig.waitForReceives(1));
    QTRY_VERIFY_WITH_TIMEOUT(rig.receiveTip().contains(u"标准形式"), kWait);
    QVERIFY(!rig.receiveTip().contains(u"其他地址"));
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.box("txtSetID", 0)->toolTip().startsWith(
                                 u"地址修改 1 → 7 未得到确认（设备以标准形式回答了地址修改"),
                             kWait);
}

// Two boards answer the address read at once: the receive box says that several boards may have
// answered, and the address boxes stay.
void TestTrust::severalBoardsAnswerTheAddressRead()
{
    Board board;
    QVERIFY(board.start({QStringLiteral("--address"), QStringLiteral("3,17")}));
    Rig rig(board.sim);
    QVERIFY(rig.click("cmdReadAdd"));
    QVERIFY(rig.waitForReceives(1));
    QTRY_VERIFY_WITH_TIMEOUT(rig.receiveTip().contains(u"几个设备同时回答了读地址"), kWait);
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("1"));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));
}

QTEST_MAIN(TestTrust)
#include "tst_trust.moc"
