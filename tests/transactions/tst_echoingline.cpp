// A port whose adapter echoes each request, through the jobs between a fake control and a fake
// window: the echo waited for and dropped where it is declared or has been found, and found by a
// read's bytes that begin with the request.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "rig.h"
#include "serial/ports.h"
#include "serial/settingsfile.h"
#include "tests/support/diagnostics.h"
#include "tests/support/trafficrecorder.h"

using transactions::Control;

namespace {

const QByteArray kProbe = hex("01 03 00 0A 00 01 A4 08");
const QByteArray kWrite = hex("01 06 0A 00 FF 83 8A 43");  // setting 0 = -1.25
const QByteArray kAddressRead = hex("FA 03 00 00 00 01 91 81");

QByteArray pollReply()
{
    return pollReplyCounting(100);
}

void run(Rig &rig, const QString &operation)
{
    rig.setText(Control::txtValue, QStringLiteral("-1.25"), 6);
    if (operation == u"poll")
        rig.jobs.polling.singlePoll();
    else if (operation == u"probe")
        rig.jobs.probe.readProbeLow();
    else if (operation == u"write")
        rig.jobs.settings.writeSetting(0);
    else if (operation == u"read")
        rig.jobs.address.readAddress();
    else
        QFAIL("unknown operation");
}

// Moves on to the next request: the line free, both counters as a fresh start leaves them.
void nextRequest(Rig &rig)
{
    rig.passReplyTime();
    rig.jobs.polling.resetCounters();
}

} // namespace

class TestEchoingLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void cleanup()
    {
        QFile::remove(settingsPath());
    }

    void declaredEchoIsAwaitedAndDropped_data();
    void declaredEchoIsAwaitedAndDropped();
    void echoNotComeBackExactlyIsJudgedWhole();
    void readFindsTheEchoOnce();
    void foundEchoHoldsALoneWriteEcho();
    void loneWriteEchoOnAnUndeclaredPortIsBelieved();
    void foundEchoIsThePortsAlone();
    void declaredAtOpening_data();
    void declaredAtOpening();

private:
    QString settingsPath() const { return m_config.filePath(QStringLiteral("vr2750k/ports.conf")); }
    void writeSettings(const QByteArray &text) const
    {
        QDir().mkpath(m_config.filePath(QStringLiteral("vr2750k")));
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_config;
};

void TestEchoingLine::declaredEchoIsAwaitedAndDropped_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("replyBytes");  // the echo and the reply

    QTest::newRow("01030000001845C0") << "poll" << kPoll << pollReply() << 8 + kPollReplyBytes;
    QTest::newRow("0103000A0001A408") << "probe" << kProbe << readReply(1, {2390}) << 8 + 7;
    QTest::newRow("01060A00FF838A43") << "write" << kWrite << kWrite << 8 + 8;
    QTest::newRow("FA03000000019181") << "read" << kAddressRead << readReply(9, {9}) << 8 + 7;
}

// The echo is waited for on top of the reply, dropped, and recorded on its own; the receive box
// shows the reply alone, believed.
void TestEchoingLine::declaredEchoIsAwaitedAndDropped()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, replyBytes);

    Rig rig;
    TrafficRecorder recorder;
    rig.jobs.transaction.setObserver(&recorder);
    rig.jobs.transaction.portOpened(true);
    run(rig, operation);
    QCOMPARE(rig.comm.written, QList<QByteArray>{request});
    QCOMPARE(rig.comm.threshold, 8 + 5);  // the echo, then an exception's five bytes at least

    const int shortByOne = replyBytes - 8 - 1;  // one byte short of the event
    rig.comm.receive(request + reply.left(shortByOne));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));  // not yet
    rig.comm.receive(reply.mid(shortByOne));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(rig.text(Control::txtState), QString::fromLatin1(reply.toHex(' ').toUpper()).prepend(u' '));
    QCOMPARE(rig.panel.receivedRejection, QString());
    QCOMPARE(recorder.entries.size(), 3);
    QCOMPARE(recorder.entries[1].bytes, request);
    QCOMPARE(recorder.entries[1].verdict, QStringLiteral("echo"));
    QCOMPARE(recorder.entries[2].bytes, reply);
    QCOMPARE(recorder.entries[2].verdict, QStringLiteral("ok"));
    if (operation == u"poll")
        QCOMPARE(rig.text(Control::txtValue, 23), QStringLiteral("123"));
    if (operation == u"read")
        QCOMPARE(rig.text(Control::txtStationID), QStringLiteral("9"));
}

// An echo that does not come back exactly is not dropped: the bytes are judged as they came.
void TestEchoingLine::echoNotComeBackExactlyIsJudgedWhole()
{
    Rig rig;
    rig.jobs.transaction.portOpened(true);
    rig.jobs.polling.singlePoll();
    QByteArray echo = kPoll;
    echo[7] = char(echo.at(7) ^ 0x10);
    rig.comm.receive(echo + pollReply());
    rig.passReplyTime();  // bytes not believed are taken once the line is quiet
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QVERIFY(!rig.panel.receivedRejection.isEmpty());
    QCOMPARE(rig.text(Control::txtValue, 23), QStringLiteral("0"));  // as start-up left it
}

// A poll's bytes that begin with the poll are no reply: the receive box says the adapter echoes
// and what to set, standard error says it once, and from then on the port counts as echoing.
void TestEchoingLine::readFindsTheEchoOnce()
{
    DiagnosticsCapture diagnostics;
    Rig rig;
    TrafficRecorder recorder;
    rig.jobs.transaction.setObserver(&recorder);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.threshold, 5);
    rig.comm.receive(kPoll + pollReply());
    rig.passReplyTime();  // no reply in them: taken once the line is quiet, all of them
    QCOMPARE(rig.text(Control::txtValue, 23), QStringLiteral("0"));  // as start-up left it
    QVERIFY2(rig.panel.receivedRejection.contains(QStringLiteral("echo=COM1"))
                 && rig.panel.receivedRejection.contains(QStringLiteral("--echo COM1")),
             qPrintable(rig.panel.receivedRejection));
    QCOMPARE(recorder.entries.last().verdict, QStringLiteral("echo"));
    QCOMPARE(diagnostics.lines().size(), 1);
    QVERIFY2(diagnostics.lines().first().startsWith(QStringLiteral("vr2750k-tool: "))
                 && diagnostics.lines().first().contains(QStringLiteral("/dev/fake-com1"))
                 && diagnostics.lines().first().contains(QStringLiteral("echo=COM1")),
             qPrintable(diagnostics.lines().first()));
    QVERIFY(rig.jobs.transaction.lineEchoes());

    for (int poll = 0; poll < 3; ++poll) {
        nextRequest(rig);
        rig.jobs.polling.singlePoll();
        QCOMPARE(rig.comm.threshold, 8 + 5);
        rig.comm.receive(kPoll + pollReply());
        QCOMPARE(rig.text(Control::txtValue, 23), QStringLiteral("123"));
        QCOMPARE(rig.panel.receivedRejection, QString());
    }
    QCOMPARE(diagnostics.lines().size(), 1);
}

// Once a read has shown the echo, a write's echo alone is no answer: only a second copy is.
void TestEchoingLine::foundEchoHoldsALoneWriteEcho()
{
    DiagnosticsCapture diagnostics;
    Rig rig;
    TrafficRecorder recorder;
    rig.jobs.transaction.setObserver(&recorder);
    rig.jobs.probe.readProbeLow();
    rig.comm.receive(kProbe);  // the echo, and no board
    rig.passReplyTime();
    QVERIFY(rig.jobs.transaction.lineEchoes());
    nextRequest(rig);

    rig.setText(Control::txtStationID, QStringLiteral("1"));
    run(rig, QStringLiteral("write"));
    QCOMPARE(rig.comm.threshold, 8 + 5);
    rig.comm.receive(kWrite);  // the echo, and no board
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));
    rig.passReplyTime();
    QCOMPARE(recorder.entries.last().verdict, QStringLiteral("no reply"));
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("1"));

    // The board's own answer after the echo is believed.
    run(rig, QStringLiteral("write"));
    rig.comm.receive(kWrite + kWrite);
    QCOMPARE(rig.text(Control::lblErrCounter), QStringLiteral("2"));
    QCOMPARE(recorder.entries.last().verdict, QStringLiteral("ok"));
    QCOMPARE(rig.text(Control::txtState), QStringLiteral(" 01 06 0A 00 FF 83 8A 43"));
}

// Before any read has shown it, a write's echo cannot be told from the board's answer, which is
// the same bytes: it is believed, as on an adapter that does not echo.
void TestEchoingLine::loneWriteEchoOnAnUndeclaredPortIsBelieved()
{
    Rig rig;
    TrafficRecorder recorder;
    rig.jobs.transaction.setObserver(&recorder);
    run(rig, QStringLiteral("write"));
    QCOMPARE(rig.comm.threshold, 5);
    rig.comm.receive(kWrite);
    QCOMPARE(recorder.entries.last().verdict, QStringLiteral("ok"));
    QVERIFY(!rig.jobs.transaction.lineEchoes());
}

// The echo found on COM1 is COM1's: COM2 expects none until it shows its own.
void TestEchoingLine::foundEchoIsThePortsAlone()
{
    DiagnosticsCapture diagnostics;
    Rig rig;
    rig.jobs.polling.singlePoll();
    rig.comm.receive(kPoll + pollReply());
    rig.passReplyTime();
    QVERIFY(rig.jobs.transaction.lineEchoes());

    rig.panel.setPortSelection(1);
    rig.jobs.port.selectPort();
    QCOMPARE(rig.comm.port, 2);
    QVERIFY(!rig.jobs.transaction.lineEchoes());
    rig.jobs.polling.resetCounters();
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.threshold, 5);

    rig.panel.setPortSelection(0);
    rig.jobs.port.selectPort();
    QVERIFY(rig.jobs.transaction.lineEchoes());
    QCOMPARE(diagnostics.lines().size(), 1);
}

void TestEchoingLine::declaredAtOpening_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<int>>("option");  // --echo COMn
    QTest::addColumn<bool>("echoes");        // COM1

    QTest::newRow("nothing") << QByteArray() << QList<int>{} << false;
    QTest::newRow("echo=COM1") << QByteArray("echo=COM1\n") << QList<int>{} << true;
    QTest::newRow("echo=COM2") << QByteArray("echo=COM2\n") << QList<int>{} << false;
    QTest::newRow("echo=DEVICE") << QByteArray("echo = /dev/fake-com1\n") << QList<int>{} << true;
    QTest::newRow("echo=COM2 and echo=COM1")
        << QByteArray("echo=COM2\necho=COM1\n") << QList<int>{} << true;
    QTest::newRow("--echo COM1") << QByteArray() << QList<int>{1} << true;
    QTest::newRow("--echo COM3") << QByteArray() << QList<int>{3} << false;
}

// Whether the adapter of the port opened echoes is looked up as it opens, in what the run's
// settings declare: the settings file as the run began, --echo.
void TestEchoingLine::declaredAtOpening()
{
    QFETCH(QByteArray, settings);
    QFETCH(QList<int>, option);
    QFETCH(bool, echoes);

    if (!settings.isEmpty())
        writeSettings(settings);
    Rig rig(true, serial::portSettings(serial::readSettingsFile(), {}, option));
    QCOMPARE(rig.jobs.transaction.lineEchoes(), echoes);
    rig.jobs.polling.singlePoll();
    QCOMPARE(rig.comm.threshold, echoes ? 8 + 5 : 5);

    // Another port opened: its own declaration; COM1 again: COM1's, the settings file edited
    // since counting from the next run.
    QFile::remove(settingsPath());
    rig.panel.setPortSelection(2);
    rig.jobs.port.selectPort();
    QCOMPARE(rig.comm.portNumber(), 3);
    QCOMPARE(rig.jobs.transaction.lineEchoes(), option.contains(3));
    rig.panel.setPortSelection(0);
    rig.jobs.port.selectPort();
    QCOMPARE(rig.jobs.transaction.lineEchoes(), echoes);
}

QTEST_MAIN(TestEchoingLine)
#include "tst_echoingline.moc"
