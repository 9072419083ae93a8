// Adjusting the board while cyclic polling runs, as a technician does in the field: typing into a
// value box, pressing "设置" many times in quick succession, changing the board's address back and
// forth. The line is half duplex (the simulator does not hear a request while it answers), so
// every write and every change must go out on a free line, each carried out by the board in the
// order pressed, and the window must follow the board. The real window and serial control over a
// pseudo-terminal to the board simulator at the line's own speed.
#include <QtTest>

#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

#include "tests/reliability/boardregisters.h"
#include "tests/support/toolrig.h"
#include "tests/reliability/waitfor.h"
#include "tests/support/frames.h"
#include "tests/support/simprocess.h"

namespace {

constexpr int kWait = 10000;

QString field(const QJsonObject &line, const char *name)
{
    return line.value(QLatin1String(name)).toString();
}

// A request, closed by its CRC, as the simulator logs it: "01 06 0A 03 00 C8 ...".
QString requestHex(const QByteArray &bytes)
{
    return hexText(withCrc(bytes));
}

QString settingWrite(int setting, int word)
{
    return requestHex(QByteArray::fromHex("01060A") + QByteArray(1, char(setting))
                      + QByteArray(1, char(word >> 8)) + QByteArray(1, char(word & 0xFF)));
}

// The requests the board heard with that outcome ("setting-write", "read", ...), in order.
QStringList heard(SimProcess &sim, const QString &outcome)
{
    QStringList hexes;
    for (const QJsonObject &request : sim.events(QStringLiteral("request"))) {
        if (field(request, "outcome") == outcome)
            hexes.append(field(request, "hex"));
    }
    return hexes;
}

// Waits until the board has answered `more` polls beyond those it had answered so far (`to`: only
// polls of that hex text); false when they do not come.
bool morePollsAnswered(SimProcess &sim, int more, const QString &to = {})
{
    const auto answered = [&] {
        const QStringList reads = heard(sim, QStringLiteral("read"));
        return to.isEmpty() ? int(reads.size()) : int(reads.count(to));
    };
    const int before = answered();
    return waitFor([&] { return answered() >= before + more; }, kWait);
}

// Requests that reached the line while the board was answering another.
int busy(SimProcess &sim)
{
    return int(heard(sim, QStringLiteral("busy")).size());
}

} // namespace

class TestBusyLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speeds_data();
    void typingWhilePolling();
    void writesWhilePolling_data() { speeds_data(); }
    void writesWhilePolling();
    void addressChangesWhilePolling_data() { speeds_data(); }
    void addressChangesWhilePolling();

private:
    // The simulator at `baud` and the tool polling it every `interval` ms at that speed; nothing
    // when that cannot be had.
    std::unique_ptr<ToolRig> startPolling(SimProcess &sim, const QString &baud,
                                          const QString &interval);

    QTemporaryDir m_dir;
    QString m_registers;
};

void TestBusyLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_registers = m_dir.filePath(QStringLiteral("registers"));
    QVERIFY(BoardRegisters::write(m_registers));
}

void TestBusyLine::speeds_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("interval");
    QTest::newRow("9600 baud, every 100 ms") << "9600" << "100";
    QTest::newRow("38400 baud, every 50 ms") << "38400" << "50";
}

std::unique_ptr<ToolRig> TestBusyLine::startPolling(SimProcess &sim, const QString &baud,
                                                    const QString &interval)
{
    if (!sim.start({QStringLiteral("--baud"), baud, QStringLiteral("--registers"), m_registers}))
        return nullptr;
    auto rig = std::make_unique<ToolRig>(sim.link());
    if ((baud != u"9600" && !rig->chooseBaud(baud)) || !rig->type("txtTimerSet", interval)
        || !rig->click("cmdOneM"))
        return nullptr;
    // Polls answered.
    if (!waitFor([&] { return heard(sim, QStringLiteral("read")).size() >= 3; }, kWait))
        return nullptr;
    return rig;
}

// Typing "12" into a box while polls come every 100 ms: the box keeps "12" while the others go on
// updating, and "设置" writes 12.
void TestBusyLine::typingWhilePolling()
{
    SimProcess sim;
    const std::unique_ptr<ToolRig> rig = startPolling(sim, QStringLiteral("9600"),
                                                      QStringLiteral("100"));
    QVERIFY(rig);
    ToolRig &tool = *rig;
    QVERIFY(waitFor([&] { return tool.text("txtValue", 9) == u"1000"; }, kWait));

    auto *box = qobject_cast<QLineEdit *>(tool.control("txtValue", 9));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_1);
    QVERIFY(morePollsAnswered(sim, 2));
    QTest::keyClick(box, Qt::Key_2);
    QVERIFY(morePollsAnswered(sim, 2));
    QCOMPARE(box->text(), QStringLiteral("12"));
    QCOMPARE(tool.text("txtValue", 11), QStringLiteral("1200"));  // the others go on updating

    QVERIFY(tool.click("cmdSet", 3));
    QVERIFY(waitFor([&] { return !heard(sim, QStringLiteral("setting-write")).isEmpty(); }, kWait));
    QCOMPARE(heard(sim, QStringLiteral("setting-write")), QStringList{settingWrite(3, 12)});
    // Answered: the box follows the board again, and the board holds 12.
    QVERIFY(waitFor([&] { return !tool.window().valueEdited(9); }, kWait));
    QVERIFY(morePollsAnswered(sim, 2));
    QCOMPARE(box->text(), QStringLiteral("12"));
    QVERIFY(!box->font().italic());
    QCOMPARE(busy(sim), 0);
    QVERIFY(tool.messages().isEmpty());
}

// 20 writes pressed 10 ms apart while polling: the board carries out each, in the order pressed,
// and none reaches the line while the board is answering.
void TestBusyLine::writesWhilePolling()
{
    QFETCH(QString, baud);
    QFETCH(QString, interval);
    SimProcess sim;
    const std::unique_ptr<ToolRig> started = startPolling(sim, baud, interval);
    QVERIFY(started);
    ToolRig &rig = *started;

    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        QVERIFY(rig.type("txtValue", QString::number(200 + i), 9));
        QVERIFY(rig.click("cmdSet", 3));
        expected.append(settingWrite(3, 200 + i));
        QTest::qWait(10);
    }
    QVERIFY2(waitFor([&] { return heard(sim, QStringLiteral("setting-write")).size() >= 20; },
                     kWait),
             qPrintable(heard(sim, QStringLiteral("setting-write")).join(u'\n')));
    QCOMPARE(heard(sim, QStringLiteral("setting-write")), expected);
    QCOMPARE(busy(sim), 0);

    // The last write answered, the box shows what the board holds; polling went on.
    QVERIFY(waitFor([&] { return !rig.window().valueEdited(9); }, kWait));
    QVERIFY(morePollsAnswered(sim, 2));
    QCOMPARE(rig.text("txtValue", 9), QStringLiteral("219"));
    QVERIFY(rig.messages().isEmpty());
}

// Five address changes back and forth while polling: after each the address boxes show the new
// address and the next polls, to it, are answered.
void TestBusyLine::addressChangesWhilePolling()
{
    QFETCH(QString, baud);
    QFETCH(QString, interval);
    SimProcess sim;
    const std::unique_ptr<ToolRig> started = startPolling(sim, baud, interval);
    QVERIFY(started);
    ToolRig &rig = *started;

    int address = 1;
    for (int change = 0; change < 5; ++change) {
        const int next = address == 1 ? 2 : 1;
        QVERIFY(rig.type("txtSetID", QString::number(next), 1));
        QVERIFY(rig.click("cmdChangeID"));
        QVERIFY2(waitFor([&] { return rig.text("txtStationID") == QString::number(next); }, kWait),
                 qPrintable(QStringLiteral("change %1: %2 to %3").arg(change).arg(address).arg(next)));
        QCOMPARE(rig.text("txtSetID", 0), QString::number(next));
        const QString pollToNext = hexText(bytesOf(modbus::pollRequest(
            std::uint8_t(next), modbus::kReadHoldingRegisters, 0, registers::kRegisterCount)));
        QVERIFY(morePollsAnswered(sim, 2, pollToNext));
        address = next;
    }
    QCOMPARE(heard(sim, QStringLiteral("address-change")).size(), 5);
    QCOMPARE(heard(sim, QStringLiteral("not-addressed")).size(), 0);
    QCOMPARE(busy(sim), 0);
    QVERIFY(rig.messages().isEmpty());
}

QTEST_MAIN(TestBusyLine)
#include "tst_busyline.moc"
