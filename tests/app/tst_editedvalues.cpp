// A value box being edited belongs to the technician: poll replies leave it alone until its write
// has been answered, Escape is pressed in it, or another value box is edited. The window with its
// jobs on a fake line.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "registers/registermap.h"
#include "tests/support/frames.h"
#include "tests/support/windowbench.h"

using transactions::Control;

namespace {

// What a poll reply shows: every box the same text.
QStringList allValues(const QString &text)
{
    return QStringList(registers::kRegisterCount, text);
}

struct EditBench : WindowBench {
    EditBench()
    {
        jobs.startUp();
        comm.written.clear();
        window.showValues(0, allValues(QStringLiteral("5")));
    }
    QLineEdit *box(int row) const { return get<QLineEdit>("txtValue", row); }
    void type(int row, const QString &text) const
    {
        box(row)->setFocus();
        box(row)->selectAll();
        QTest::keyClicks(box(row), text);
    }
    // The texts of the value boxes after a poll reply showing `text` in every one.
    QStringList afterReply(const QString &text)
    {
        window.showValues(0, allValues(text));
        QStringList texts;
        for (int r = 0; r < registers::kRegisterCount; ++r)
            texts.append(box(r)->text());
        return texts;
    }
};

QStringList allBut(const QString &text, int row, const QString &kept)
{
    QStringList texts = allValues(text);
    texts[row] = kept;
    return texts;
}

} // namespace

class TestEditedValues : public QObject
{
    Q_OBJECT

private slots:
    void editedBoxKeepsItsText();
    void editEnds_data();
    void editEnds();
    void pressedSetHoldsItsBox();
    void calibrationResultsCountAsEdited();
};

// Typed in, the box keeps its text while the others go on updating; it is drawn in italics, in
// its colours as designed, its tooltip saying why.
void TestEditedValues::editedBoxKeepsItsText()
{
    EditBench bench;
    bench.type(9, QStringLiteral("12"));
    QCOMPARE(bench.afterReply(QStringLiteral("1234")), allBut(QStringLiteral("1234"), 9, "12"));
    QVERIFY(bench.window.valueEdited(9));
    QVERIFY(bench.box(9)->font().italic());
    QVERIFY(!bench.box(10)->font().italic());
    QCOMPARE(bench.box(9)->palette().color(QPalette::Text),
             bench.box(10)->palette().color(QPalette::Text));
    QVERIFY(!bench.box(9)->toolTip().isEmpty());

    // "设置" writes exactly what the box shows.
    bench.click("cmdSet", 3);
    QCOMPARE(bench.comm.written, QList<QByteArray>{withCrc(hex("01 06 0A 03 00 0C"))});
}

void TestEditedValues::editEnds_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("shownAtOnce");  // box 9 right after the end
    QTest::newRow("Escape") << "escape" << true << "5";
    QTest::newRow("another box edited") << "other" << true << "12";
    QTest::newRow("write answered") << "answered" << true << "12";
    QTest::newRow("write sent, not yet answered") << "sent" << false << "12";
    QTest::newRow("write refused") << "refused" << false << "12x";
    QTest::newRow("edited again before the answer") << "retyped" << false << "123";
    // Answered by another register's answer: not confirmed. The box stays the technician's, also
    // when another box is edited, until Escape.
    QTest::newRow("write not confirmed") << "unconfirmed" << false << "12";
    QTest::newRow("write not confirmed, another box edited") << "unconfirmed other" << false
                                                             << "12";
    QTest::newRow("write not confirmed, Escape") << "unconfirmed escape" << true << "5";
}

void TestEditedValues::editEnds()
{
    QFETCH(QString, end);
    QFETCH(bool, released);
    QFETCH(QString, shownAtOnce);
    EditBench bench;
    bench.type(9, QStringLiteral("12"));

    const QByteArray write = withCrc(hex("01 06 0A 03 00 0C"));
    if (end == u"escape") {
        QTest::keyClick(bench.box(9), Qt::Key_Escape);
    } else if (end == u"other") {
        bench.type(11, QStringLiteral("7"));
    } else if (end == u"refused") {
        bench.type(9, QStringLiteral("12x"));
        bench.click("cmdSet", 3);
        QCOMPARE(bench.messages.size(), 1);
    } else {
        bench.click("cmdSet", 3);
        QCoreApplication::processEvents();  // the click taken: the button's own hold is over
        QCOMPARE(bench.comm.written, QList<QByteArray>{write});
        if (end == u"retyped")
            bench.type(9, QStringLiteral("123"));
        if (end.startsWith(u"unconfirmed")) {
            bench.comm.receive(withCrc(hex("01 06 0A 04 00 0C")));
            QVERIFY(!bench.box(9)->toolTip().contains(u"未得到确认"));
            // Not believed: taken once the line has been quiet for the frame gap (4 ms at 9600
            // baud), well before the write's reply is due.
            bench.advance(std::chrono::milliseconds(10));
            QVERIFY(bench.box(9)->toolTip().contains(u"未得到确认"));
        } else if (end != u"sent") {
            bench.comm.receive(write);
        }
        if (end == u"unconfirmed other")
            bench.type(11, QStringLiteral("7"));
        if (end == u"unconfirmed escape")
            QTest::keyClick(bench.box(9), Qt::Key_Escape);
    }
    QCOMPARE(bench.box(9)->text(), shownAtOnce);
    QCOMPARE(!bench.window.valueEdited(9), released);
    QCOMPARE(bench.afterReply(QStringLiteral("6")).at(9), released ? "6" : shownAtOnce);
    QCOMPARE(bench.box(9)->font().italic(), !released);
    if (end.endsWith(u"other"))
        QCOMPARE(bench.box(11)->text(), QStringLiteral("7"));
}

// A reply that comes between pressing "设置" and releasing it changes nothing that is written, also
// in a box not edited; once the click is taken the box goes on following the polls.
void TestEditedValues::pressedSetHoldsItsBox()
{
    EditBench bench;
    auto *set = bench.get<QPushButton>("cmdSet", 3);
    QTest::mousePress(set, Qt::LeftButton);
    QCOMPARE(bench.afterReply(QStringLiteral("9")).at(9), QStringLiteral("5"));
    QTest::mouseRelease(set, Qt::LeftButton);
    QCOMPARE(bench.comm.written, QList<QByteArray>{withCrc(hex("01 06 0A 03 00 05"))});
    QCoreApplication::processEvents();
    QCOMPARE(bench.afterReply(QStringLiteral("9")).at(9), QStringLiteral("9"));
}

// "计数参数" fills boxes 7 and 8 for the technician to read off: polls leave them.
void TestEditedValues::calibrationResultsCountAsEdited()
{
    EditBench bench;
    bench.click("cmdCatalute");
    const QString slope = bench.box(7)->text();
    const QString intercept = bench.box(8)->text();
    QVERIFY(slope != u"5" && intercept != u"5");
    const QStringList after = bench.afterReply(QStringLiteral("0"));
    QCOMPARE(after.at(7), slope);
    QCOMPARE(after.at(8), intercept);
    QCOMPARE(after.at(9), QStringLiteral("0"));
    QVERIFY(bench.window.valueEdited(7) && bench.window.valueEdited(8));
}

QTEST_MAIN(TestEditedValues)
#include "tst_editedvalues.moc"
