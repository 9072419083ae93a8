// An adapter that hears itself, end to end: the real window and serial control on the board
// simulator's pseudo-terminal with --echo, which returns each request before the reply.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include "app/tool.h"
#include "registers/registermap.h"
#include "serial/ports.h"
#include "tests/support/diagnostics.h"
#include "tests/support/frames.h"
#include "tests/support/simprocess.h"
#include "tests/support/toolrig.h"

using transactions::Control;

namespace {

constexpr int kWait = 5000;  // ms for a reply to show

using Rig = ToolRig;

// The settings file of this test's XDG_CONFIG_HOME holding `text`; removed by the guard.
auto settingsFile(const QString &text)
{
    const QString path = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))
                         + QStringLiteral("/vr2750k/ports.conf");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return qScopeGuard([path] { QFile::remove(path); });
}

const QStringList kEchoingLine{QStringLiteral("--echo"), QStringLiteral("--baud"),
                               QStringLiteral("9600")};

} // namespace

class TestEchoingAdapter : public QObject
{
    Q_OBJECT

private slots:
    // A settings file of its own: the suite's config folder is shared by tests that run at once.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void declaredEchoIsDropped_data();
    void declaredEchoIsDropped();
    void foundEchoHoldsWritesToTheBoard();

private:
    QTemporaryDir m_config;
};

void TestEchoingAdapter::declaredEchoIsDropped_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("--echo COM1") << "option";
    QTest::newRow("echo=COM1") << "port";
    QTest::newRow("echo=DEVICE") << "device";
}

// With the echo declared polls decode, writes are carried out and confirmed, and an address change
// is followed by polls to the new address.
void TestEchoingAdapter::declaredEchoIsDropped()
{
    QFETCH(QString, how);
    SimProcess sim;
    QVERIFY(sim.start(kEchoingLine));
    const auto removeSettings = settingsFile(
        how == u"port" ? QStringLiteral("echo=COM1\n")
        : how == u"device" ? QStringLiteral("echo = %1\n").arg(sim.link())
                           : QString());
    DiagnosticsCapture diagnostics;
    Rig rig(sim.link(), {}, how == u"option" ? QList<int>{1} : QList<int>{});

    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
    const QString reply = lastReply(sim);
    const QList<std::uint16_t> words = wordsOf(reply);
    QCOMPARE(words.size(), registers::kRegisterCount);
    for (int r = 0; r < registers::kRegisterCount; ++r)
        QCOMPARE(rig.text(Control::txtValue, r),
                 QString::fromStdString(registers::displayText(r, words.at(r))));
    QCOMPARE(rig.text(Control::txtState), u' ' + reply);  // the reply alone, no echo
    QCOMPARE(rig.receiveTip(), QString());

    // A setting written, confirmed by the board's own answer, and read back.
    QVERIFY(rig.type("txtValue", QStringLiteral("-1.24"), 6));
    QVERIFY(rig.click("cmdSet", 0));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("3"), kWait);
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01 06 0A 00 FF 84 CB 81"));
    QCOMPARE(rig.receiveTip(), QString());
    QVERIFY(rig.click("comDoOnce"));  // held back by the skip rule
    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("4"), kWait);
    QCOMPARE(rig.text(Control::txtValue, 6), QStringLiteral("-1.24"));

    // The address changed, and the next poll goes to the new one and is answered.
    QVERIFY(rig.type("txtSetID", QStringLiteral("7"), 1));
    QVERIFY(rig.click("cmdChangeID"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtStationID), QStringLiteral("7"), kWait);
    QVERIFY(rig.click("comDoOnce"));
    QVERIFY(rig.click("comDoOnce"));
    // The start of a reply of every register from address 7.
    const QList<std::uint16_t> zeros(registers::kRegisterCount);
    const QString fromSeven = u' ' + hexText(readReply(7, zeros).left(3));
    QTRY_VERIFY_WITH_TIMEOUT(rig.text(Control::txtState).startsWith(fromSeven), kWait);
    QCOMPARE(sim.requests().last().left(5), QStringLiteral("07 03"));
    QCOMPARE(rig.receiveTip(), QString());

    QVERIFY(rig.messages().isEmpty());
    QVERIFY2(diagnostics.lines().filter(QStringLiteral("echo=")).isEmpty(),
             qPrintable(diagnostics.lines().join(u'\n')));
    QCOMPARE(sim.events(QStringLiteral("request")).first().value(QStringLiteral("echoed")).toBool(),
             true);
}

// Without the echo declared, the first poll's bytes begin with the request: they are no reply, the
// receive box says why and what to set, standard error says it once, and from then on the port
// counts as echoing. A write the board does not answer then stays unanswered: its echo alone is
// no answer.
void TestEchoingAdapter::foundEchoHoldsWritesToTheBoard()
{
    SimProcess sim;
    QVERIFY(sim.start(kEchoingLine + QStringList{QStringLiteral("--ignore-writes")}));
    DiagnosticsCapture diagnostics;
    QTemporaryDir logs;
    Rig rig(sim.link(), logs.path());
    const QString startValue = rig.text(Control::txtValue, 0);

    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("2"), kWait);
    QVERIFY(rig.text(Control::txtState).startsWith(u' ' + kPollText));
    QVERIFY2(rig.receiveTip().contains(QStringLiteral("echo=COM1"))
                 && rig.receiveTip().contains(QStringLiteral("--echo COM1")),
             qPrintable(rig.receiveTip()));
    QCOMPARE(rig.text(Control::txtValue, 0), startValue);  // nothing decoded
    QTRY_COMPARE_WITH_TIMEOUT(diagnostics.lines().filter(QStringLiteral("echo=COM1")).size(), 1,
                              kWait);

    // The write goes out; only its echo comes back, which is no answer.
    QVERIFY(rig.type("txtValue", QStringLiteral("-1.24"), 6));
    QVERIFY(rig.click("cmdSet", 0));
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 2, kWait);
    QCOMPARE(sim.requests().last(), QStringLiteral("01 06 0A 00 FF 84 CB 81"));
    QCOMPARE(sim.events(QStringLiteral("request")).last().value(QStringLiteral("outcome")),
             QStringLiteral("write-ignored"));
    // (Its echo, when a loaded machine delays it past the write's time, follows as a line of its
    // own: it is no answer either.)
    const auto noReplyAfterTheWrite = [&rig] {
        const QStringList lines = rig.traffic();
        bool written = false;
        for (const QString &line : lines) {
            written = written || line.contains(u"\trequest\t01 06 ");
            if (written && line.endsWith(u"\treceived\t\tno reply"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(noReplyAfterTheWrite(), qPrintable(rig.traffic().join(u'\n')),
                              kWait);
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.text(Control::txtState), QString());

    // Polls decode from now on, and standard error said it once.
    QVERIFY(rig.click("comDoOnce"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::lblErrCounter), QStringLiteral("3"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(Control::txtState), u' ' + lastReply(sim), kWait);
    QCOMPARE(rig.receiveTip(), QString());
    QCOMPARE(rig.text(Control::txtValue, 0),
             QString::fromStdString(registers::displayText(0, wordsOf(lastReply(sim)).at(0))));
    QCOMPARE(diagnostics.lines().filter(QStringLiteral("echo=COM1")).size(), 1);
    QVERIFY(rig.messages().isEmpty());

    // The log: the first poll's bytes judged "echo", the write's answer not come, then the
    // second poll's echo on a line of its own before its reply.
    const QStringList traffic = rig.traffic();
    QCOMPARE(traffic.size(), 7);
    QCOMPARE(traffic.at(1).section(u'\t', 1, 1), QStringLiteral("received"));
    const QString echoAndReplyStart = hexText(kPoll + pollReplyHolding(0).left(3));
    QVERIFY(traffic.at(1).section(u'\t', 2, 2).startsWith(echoAndReplyStart));
    QVERIFY(traffic.at(1).endsWith(u"\techo"));
    QVERIFY(traffic.at(5).endsWith("\treceived\t" + kPollText + "\techo"));
    QVERIFY(traffic.at(6).endsWith(u"\tok"));
}

QTEST_MAIN(TestEchoingAdapter)
#include "tst_echoingadapter.moc"
