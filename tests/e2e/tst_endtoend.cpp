// The technician's operations end to end: the real window and serial control on the board
// simulator's pseudo-terminal, the simulator's log telling what reached the line.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "app/tool.h"
#include "tests/support/simprocess.h"
#include "registers/registermap.h"
#include "tests/support/messages.h"

using namespace messages;

using transactions::Control;
using transactions::MessageKind;

namespace {

constexpr int kWait = 5000;  // ms for a reply to show


// The tool started against COM1 = `device`, its message boxes recorded instead of shown.
struct Rig {
    std::unique_ptr<Tool> tool;
    QStringList messages;

    explicit Rig(const QString &device)
    {
        qputenv("VR2750K_COM1", device.toLocal8Bit());
        tool = std::make_unique<Tool>();
        tool->window().setMessagePresenter(
            [this](const QString &text, MessageKind) { messages.append(text); });
        tool->start();
    }

    frmMain &window() const { return tool->window(); }
    QString text(Control control, int index = 0) const { return window().text(control, index); }
    void type(const char *name, const QString &text, int index = layout::kNotArray) const
    {
        auto *box = qobject_cast<QLineEdit *>(window().control(name, index));
        QVERIFY2(box, name);
        box->selectAll();
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }
    void click(const char *name, int index = layout::kNotArray) const
    {
        auto *button = qobject_cast<QAbstractButton *>(window().control(name, index));
        QVERIFY2(button, name);
        button->click();
    }
    bool lampSeen(const char *name) const
    {
        return window().control(name)->isVisibleTo(&window())
               && window().lampShown() == std::string_view(name);
    }
};

// The register words of a read reply logged as hex text.
QList<std::uint16_t> wordsOf(const QString &replyHex)
{
    const QByteArray bytes = QByteArray::fromHex(replyHex.toLatin1().replace(' ', ""));
    QList<std::uint16_t> words;
    for (int i = 3; i + 1 < 3 + quint8(bytes.at(2)); i += 2)
        words.append(std::uint16_t(quint8(bytes.at(i)) << 8 | quint8(bytes.at(i + 1))));
    return words;
}

QString lastReply(SimProcess &sim)
{
    const auto replies = sim.events(QStringLiteral("reply"));
    return replies.isEmpty() ? QString() : replies.last().value(QStringLiteral("hex")).toString();
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void startUpOpensCom1AndPollFillsEveryBox();
    void startUpWithCom1MissingReportsAtFirstPoll();
    void openButtonOnMissingDevice();
    void cyclicPollingKeepsItsInterval();
    void writtenSettingReadsBack();
    void changedAddressTakesTheNextPoll();
    void readAddressLearnsTheBoard();
    void probeReadsFillTheirBoxes();
    void baudChangeReopensThePort();
    void pulledAdapterAndBack();
};

void TestEndToEnd::startUpOpensCom1AndPollFillsEveryBox()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--cold")}));
    Rig rig(sim.link());
    QVERIFY(rig.tool->comm().PortOpen());
    QVERIFY(rig.messages.isEmpty());

    rig.click("comDoOnce");
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);

    QCOMPARE(sim.requests(), QStringList{"01 03 00 00 00 18 45 C0"});
    const QString reply = lastReply(sim);
    const QList<std::uint16_t> words = wordsOf(reply);
    QCOMPARE(words.size(), 24);
    for (int r = 0; r < 24; ++r)
        QCOMPARE(rig.text(Control::txtValue, r),
                 QString::fromStdString(registers::displayText(r, words.at(r))));
    QVERIFY2(rig.text(Control::txtValue, 0).startsWith(u'-'), "--cold reads below zero");
    QCOMPARE(rig.text(Control::txtState), u' ' + reply);
    QCOMPARE(rig.text(Control::txtCommand), QStringLiteral("01 03 00 00 00 18 45 C0 "));
    QCOMPARE(rig.text(Control::lblCounter), QStringLiteral("2"));
    QVERIFY(rig.lampSeen("imgConnected"));
}

void TestEndToEnd::startUpWithCom1MissingReportsAtFirstPoll()
{
    QTemporaryDir dir;
    Rig rig(dir.filePath(QStringLiteral("no-such-device")));
    QVERIFY(!rig.tool->comm().PortOpen());
    QVERIFY(rig.messages.isEmpty());
    QVERIFY(rig.lampSeen("imgConnected"));  // the start-up stacking

    rig.click("comDoOnce");
    QCOMPARE(rig.messages, QStringList{kPortClosed});
    QVERIFY(rig.lampSeen("imgNotConnected"));
}

void TestEndToEnd::openButtonOnMissingDevice()
{
    QTemporaryDir dir;
    Rig rig(dir.filePath(QStringLiteral("no-such-device")));
    rig.click("cmdCom");
    QCOMPARE(rig.messages, QStringList{kPortBusy});
    QVERIFY(rig.lampSeen("imgNotConnected"));

    // The device appears: the same button opens it.
    SimProcess sim;
    QVERIFY(sim.start({}, dir.filePath(QStringLiteral("no-such-device"))));
    rig.click("cmdCom");
    QVERIFY(rig.tool->comm().PortOpen());
    QVERIFY(rig.lampSeen("imgConnected"));
    QCOMPARE(rig.messages.size(), 1);
}

void TestEndToEnd::cyclicPollingKeepsItsInterval()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    rig.type("txtTimerSet", QStringLiteral("100"));
    rig.click("cmdOneM");
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests().size() >= 8, 10000);
    rig.click("cmdStopOnce");
    const int sent = int(sim.events(QStringLiteral("request")).size());
    QTest::qWait(300);
    QCOMPARE(int(sim.events(QStringLiteral("request")).size()), sent);  // stopped

    const auto requests = sim.events(QStringLiteral("request"));
    QList<double> gaps;
    for (qsizetype i = 1; i < requests.size(); ++i)
        gaps.append((requests[i].value("mono").toDouble() - requests[i - 1].value("mono").toDouble())
                    * 1000);
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.at(gaps.size() / 2);
    qInfo("request spacing: median %.1f ms, %.1f to %.1f ms", median, gaps.first(), gaps.last());
    QVERIFY2(median > 90 && median < 110, qPrintable(QString::number(median)));
    QVERIFY(rig.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QString::number(sent + 1), kWait);
}

void TestEndToEnd::writtenSettingReadsBack()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    rig.type("txtValue", QStringLiteral("-1.24"), 6);
    rig.type("txtValue", QStringLiteral("-10"), 7);
    rig.click("cmdSet", 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
    rig.click("cmdSet", 1);
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("3"), kWait);
    QCOMPARE(sim.requests(),
             (QStringList{"01 06 0A 00 FF 84 CB 81", "01 06 0A 01 FC 18 9A D8"}));
    QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("1"));

    rig.type("txtValue", QStringLiteral("0"), 6);
    rig.click("comDoOnce");  // two replies counted against one poll: the skip rule holds it back
    QCOMPARE(sim.requests().size(), 2);
    rig.click("comDoOnce");
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtValue, 6), QStringLiteral("-1.24"), kWait);
    QCOMPARE(rig.text(Control::txtValue, 7), QStringLiteral("-10.00"));
    QVERIFY(rig.messages.isEmpty());
}

void TestEndToEnd::changedAddressTakesTheNextPoll()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    rig.type("txtSetID", QStringLiteral("7"), 1);
    rig.click("cmdChangeID");
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtStationID), QStringLiteral("7"), kWait);
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("7"));

    rig.click("comDoOnce");
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.events(QStringLiteral("reply")).size()), 2, kWait);
    QCOMPARE(sim.requests().last().left(5), QStringLiteral("07 03"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtState).startsWith(u" 07 03 30"), kWait);
}

void TestEndToEnd::readAddressLearnsTheBoard()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--address"), QStringLiteral("9")}));
    Rig rig(sim.link());
    rig.click("cmdReadAdd");
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtStationID), QStringLiteral("9"), kWait);
    QCOMPARE(rig.text(Control::txtSetID, 0), QStringLiteral("9"));
    QCOMPARE(sim.requests(), QStringList{"FA 03 00 00 00 01 91 81"});
}

void TestEndToEnd::probeReadsFillTheirBoxes()
{
    SimProcess sim;
    QVERIFY(sim.start());
    Rig rig(sim.link());
    rig.type("txtVoltageL", QStringLiteral("x"));
    rig.type("txtVoltageH", QStringLiteral("y"));

    rig.click("cmdReadVL");
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtVoltageL) != u"x", kWait);
    QCOMPARE(rig.text(Control::txtVoltageL), QString::number(wordsOf(lastReply(sim)).at(0)));
    rig.click("cmdReadVH");
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtVoltageH) != u"y", kWait);
    QCOMPARE(rig.text(Control::txtVoltageH), QString::number(wordsOf(lastReply(sim)).at(0)));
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
    QCOMPARE(rig.tool->jobs().port.CommRate(), 38400);
    QVERIFY(rig.tool->comm().PortOpen());
    QVERIFY(rig.messages.isEmpty());

    rig.click("comDoOnce");
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
}

// The adapter goes away under cyclic polling, then comes back at the same name.
void TestEndToEnd::pulledAdapterAndBack()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyUSB0"));
    auto sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start({}, link));
    Rig rig(link);
    rig.type("txtTimerSet", QStringLiteral("50"));
    rig.click("cmdOneM");
    QTRY_VERIFY_WITH_TIMEOUT(sim->requests().size() >= 3, kWait);

    QVERIFY(sim->stop());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tool->comm().PortOpen(), kWait);
    // The loss is announced just after the port's own notification has ended.
    QTRY_VERIFY_WITH_TIMEOUT(rig.lampSeen("imgNotConnected"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(rig.messages, QStringList{kPortClosed}, kWait);
    QTest::qWait(300);  // six more ticks: no message stacks up, nothing is sent
    QCOMPARE(rig.messages, QStringList{kPortClosed});
    QVERIFY(!rig.tool->jobs().polling.PollEnabled());

    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start({}, link));
    rig.click("cmdCom");
    QVERIFY(rig.tool->comm().PortOpen());
    QTest::qWait(200);
    QVERIFY(sim->requests().isEmpty());  // the open button does not resume polling
    rig.click("cmdOneM");
    QTRY_VERIFY_WITH_TIMEOUT(sim->requests().size() >= 3, kWait);
    rig.click("cmdStopOnce");
    QCOMPARE(rig.messages.size(), 1);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
