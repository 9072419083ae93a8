// The window on the keyboard and the wheel: Tab through every control in window order, the hex
// boxes passing Tab on, Enter on a button, and the lists taking the wheel only with the focus.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include "registers/registermap.h"
#include "tests/support/windowbench.h"

namespace {

// The window, started up with its jobs on a fake line, shown and active.
struct Bench : WindowBench {
    Bench()
    {
        jobs.startUp();
        window.show();
        window.activateWindow();
    }
};

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// The controls that take the focus, in window order as the technician sees the window: the port
// group, the address group, the Modbus group, the value grid row by row (a row's button after its
// box; the hidden buttons of rows 10 and 14 are passed over), the polling controls and the soil
// probe group.
QStringList windowOrder()
{
    QStringList order{"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "cmdCom", "Command1",
                      "txtCommand", "txtState",
                      "txtSetID(0)", "txtSetID(1)", "cmdChangeID", "cmdReadAdd",
                      "txtStationID", "txtFunID", "txtStartID", "txtDataLength"};
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        order.append(QStringLiteral("txtValue(%1)").arg(r));
        if (r >= 6 && r != 10 && r != 14)
            order.append(QStringLiteral("cmdSet(%1)").arg(r - 6));
    }
    order << "txtTimerSet" << "comDoOnce" << "cmdOneM" << "cmdStopOnce"
          << "txtVoltageL" << "cmdReadVL" << "txtVoltageH" << "cmdReadVH" << "txtDisplayLS"
          << "txtDisplayHS" << "cmdCatalute" << "cmdReset(0)";
    return order;
}

void wheel(QWidget *widget, int notches)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabGoesThroughEveryControlInWindowOrder();
    void shiftTabGoesBack();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void wheelChangesAListOnlyWithTheFocus_data();
    void wheelChangesAListOnlyWithTheFocus();
};

// From the port list, Tab visits every control once, in window order, and comes back; the hex
// boxes pass it on instead of taking it into their text.
void TestKeyboard::tabGoesThroughEveryControlInWindowOrder()
{
    Bench bench;
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    bench.get("Combo1")->setFocus(Qt::TabFocusReason);
    const QStringList expected = windowOrder();

    QStringList visited{focusName()};
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusName());
    }

    QCOMPARE(visited, expected + QStringList{expected.first()});
    QCOMPARE(bench.get<QPlainTextEdit>("txtCommand")->toPlainText(), QString());
    QCOMPARE(bench.get<QPlainTextEdit>("txtState")->toPlainText(), QString());
}

void TestKeyboard::shiftTabGoesBack()
{
    Bench bench;
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    bench.get("cmdReadAdd")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited.append(focusName());
    }
    QCOMPARE(visited, (QStringList{"cmdChangeID", "txtSetID(1)", "txtSetID(0)", "txtState",
                                   "txtCommand", "Command1"}));
    QCOMPARE(bench.get<QPlainTextEdit>("txtState")->toPlainText(), QString());
}

void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// The address read, pressed with a key: one press, one request.
void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Bench bench;
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    auto *button = bench.get<QAbstractButton>("cmdReadAdd");
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    QTest::keyClick(button, Qt::Key(key), modifiers);

    QCOMPARE(clicks.count(), 1);
    QCOMPARE(bench.comm.written, QList<QByteArray>{QByteArray::fromHex("FA0300000001 9181")});
    QCOMPARE(focusName(), QStringLiteral("cmdReadAdd"));
}

void TestKeyboard::wheelChangesAListOnlyWithTheFocus_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("port list") << "Combo1";
    QTest::newRow("baud list") << "Combo2";
}

// A notch of the wheel over a list without the focus changes nothing: no port is closed or
// reopened. With the focus the list moves on and its selection runs.
void TestKeyboard::wheelChangesAListOnlyWithTheFocus()
{
    QFETCH(QString, list);

    Bench bench;
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    auto *combo = bench.get<QComboBox>(list.toLatin1().constData());
    const int selected = combo->currentIndex();
    const int opens = bench.comm.opens;
    const int closes = bench.comm.closes;
    bench.get("txtStationID")->setFocus(Qt::TabFocusReason);

    wheel(combo, 1);
    QCOMPARE(combo->currentIndex(), selected);
    QCOMPARE(bench.comm.opens, opens);
    QCOMPARE(bench.comm.closes, closes);
    QCOMPARE(focusName(), QStringLiteral("txtStationID"));

    combo->setFocus(Qt::TabFocusReason);
    wheel(combo, 1);
    QCOMPARE(combo->currentIndex(), selected + 1);
    QCOMPARE(bench.comm.closes, closes + 1);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
