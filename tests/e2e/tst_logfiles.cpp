// The session log end to end: the real window and serial control on the board simulator write
// the traffic and the values of a run, parsed back here against the simulator's own log; the
// program as installed takes the folder from the settings file or --log (the command line
// wins), writes nothing without either, and goes on when the folder cannot be written.
#include <QtTest>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include "app/tool.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "serial/settingsfile.h"
#include "tests/support/files.h"
#include "tests/support/simprocess.h"

using transactions::Control;

namespace {

constexpr int kWait = 5000;

// The start of the report of a session log that cannot be written, in the window's own language.
const QByteArray kCannotBeWritten = QByteArrayLiteral("vr2750k-tool: 会话日志无法写入：");

// The session log files anywhere under `folder`.
QStringList logFilesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("traffic-*.log"), QStringLiteral("values-*.csv")},
                    QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

// A CSV row split into its fields (RFC 4180 quoting).
QStringList csvFields(const QString &row)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < row.size() && row.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

const QRegularExpression kStamp(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}[+-]\\d\\d:\\d\\d$"));

} // namespace

class TestLogFiles : public QObject
{
    Q_OBJECT

private slots:
    void windowTrafficAndValuesAreLogged();
    void toolProcessLogsWhereItIsTold_data();
    void toolProcessLogsWhereItIsTold();
};

// Two polls (the second reply corrupted by the simulator), an address read and, with the port
// closed, a setting write that is shown but not sent.
void TestLogFiles::windowTrafficAndValuesAreLogged()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--fault"), QStringLiteral("bad-crc"),
                       QStringLiteral("--every"), QStringLiteral("2")}));
    QTemporaryDir logs;
    qputenv("VR2750K_COM1", sim.link().toLocal8Bit());
    Tool tool(serial::Ports(serial::portSettings(serial::readSettingsFile())),
              logs.filePath(QStringLiteral("site visit")));
    tool.window().setMessagePresenter(
        [](const QString &text, transactions::MessageKind, const QString &) {
            qWarning("message: %s", qPrintable(text));
        });
    tool.start();
    QVERIFY(tool.log());
    auto click = [&tool](const char *name, int index = layout::kNotArray) {
        auto *button = qobject_cast<QAbstractButton *>(tool.window().control(name, index));
        QVERIFY2(button, name);
        button->click();
    };
    auto counted = [&tool](int n) {
        return QTest::qWaitFor(
            [&] { return tool.window().text(Control::lblErrCounter) == QString::number(n); },
            kWait);
    };

    click("comDoOnce");
    QVERIFY(counted(2));
    QStringList shownAfterFirstPoll;
    for (int r = 0; r < registers::kRegisterCount; ++r)
        shownAfterFirstPoll.append(tool.window().text(Control::txtValue, r));
    click("comDoOnce");
    QVERIFY(counted(3));
    click("cmdReadAdd");
    QVERIFY(counted(4));
    click("Command1");
    auto *box = qobject_cast<QLineEdit *>(tool.window().control("txtValue", 6));
    QVERIFY(box);
    box->setText(QStringLiteral("1"));
    click("cmdSet", 0);
    QVERIFY(!tool.comm().isOpen());

    // The traffic: what the simulator heard and answered, in order, with the verdicts.
    tool.log()->flush();  // the log's thread has written what it was handed
    const QStringList traffic = linesOf(tool.log()->trafficPath());
    const QList<QJsonObject> heard = sim.events(QStringLiteral("request"));
    const QList<QJsonObject> answered = sim.events(QStringLiteral("reply"));
    QCOMPARE(heard.size(), 3);
    QCOMPARE(answered.size(), 3);
    QStringList expected;
    for (int i = 0; i < 3; ++i) {
        expected << QStringLiteral("request\t%1\tsent").arg(heard[i].value("hex").toString());
        expected << QStringLiteral("received\t%1\t%2")
                        .arg(answered[i].value("hex").toString(),
                             QStringList{"ok", "bad CRC", "ok"}.at(i));
    }
    const QString written = tool.window().text(Control::txtCommand).trimmed();
    QVERIFY2(written.startsWith(QStringLiteral("01 06 0A 00 00 64 ")), qPrintable(written));
    expected << QStringLiteral("request\t%1\tport closed").arg(written);
    QCOMPARE(traffic.size(), expected.size());
    QString previous;
    for (int i = 0; i < traffic.size(); ++i) {
        const QString stamp = traffic[i].section(u'\t', 0, 0);
        QVERIFY2(kStamp.match(stamp).hasMatch(), qPrintable(traffic[i]));
        QVERIFY(stamp >= previous);
        previous = stamp;
        QCOMPARE(traffic[i].section(u'\t', 1), expected[i]);
    }

    // The values: the time and the register names, then the one decoded poll as the window
    // showed it.
    const QStringList values = linesOf(tool.log()->valuesPath());
    QCOMPARE(values.size(), 2);
    const QStringList header = csvFields(values[0]);
    QCOMPARE(header.size(), 1 + registers::kRegisterCount);
    QCOMPARE(header[0], QStringLiteral("time"));
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const auto name = registers::registerName(r);
        QCOMPARE(header[r + 1], QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    const QStringList row = csvFields(values[1]);
    QCOMPARE(row.first(), traffic[1].section(u'\t', 0, 0));  // the time of the reply's line
    QCOMPARE(row.mid(1), shownAfterFirstPoll);
    qunsetenv("VR2750K_COM1");
}

void TestLogFiles::toolProcessLogsWhereItIsTold_data()
{
    QTest::addColumn<QString>("settingsLog");  // log=DIR in the settings file, under the temp dir
    QTest::addColumn<QString>("commandLog");   // --log DIR, under the temp dir
    QTest::addColumn<QString>("expected");     // where the log goes; empty: nowhere
    QTest::addColumn<bool>("unwritable");      // reported once on standard error

    QTest::newRow("off by default") << "" << "" << "" << false;
    QTest::newRow("settings file") << "from file" << "" << "from file" << false;
    QTest::newRow("--log") << "" << "from command line" << "from command line" << false;
    QTest::newRow("--log wins") << "from file" << "from command line" << "from command line"
                                << false;
    QTest::newRow("folder under a regular file") << "" << "plain file/logs" << "" << true;
}

void TestLogFiles::toolProcessLogsWhereItIsTold()
{
    QFETCH(QString, settingsLog);
    QFETCH(QString, commandLog);
    QFETCH(QString, expected);
    QFETCH(bool, unwritable);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("config/vr2750k")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
    {
        QFile plain(dir.filePath(QStringLiteral("plain file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QFile settings(dir.filePath(QStringLiteral("config/vr2750k/ports.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        if (!settingsLog.isEmpty())
            settings.write("log=" + dir.filePath(settingsLog).toUtf8() + "\n");
    }
    SimProcess sim;
    QVERIFY(sim.start());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("VR2750K_COM1"), sim.link());
    QStringList arguments{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    if (!commandLog.isEmpty())
        arguments << QStringLiteral("--log") << dir.filePath(commandLog);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    tool.start(QStringLiteral(VR_TOOL_BINARY), arguments);
    QVERIFY(tool.waitForStarted(kWait));
    // Started up: the port is open on the board's terminal once the simulator sees it at 9600.
    QTest::qWait(500);
    QByteArray errors;
    if (unwritable) {
        QVERIFY(QTest::qWaitFor([&] {
            errors += tool.readAllStandardError();
            return errors.contains(kCannotBeWritten);
        }, kWait));
        QTest::qWait(300);
        errors += tool.readAllStandardError();
    }
    const bool running = tool.state() == QProcess::Running;
    tool.terminate();
    if (!tool.waitForFinished(kWait))
        tool.kill();
    QVERIFY2(running, "the tool did not go on");

    const QStringList files = logFilesUnder(dir.path());
    if (expected.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u' ')));
    } else {
        QCOMPARE(files.size(), 2);
        for (const QString &file : files)
            QCOMPARE(QFileInfo(file).path(), dir.filePath(expected));
    }
    if (unwritable) {
        QCOMPARE(errors.count("会话日志"), 1);
        QVERIFY2(errors.contains(kCannotBeWritten + dir.filePath(commandLog).toUtf8()),
                 errors.constData());
    }
}

QTEST_MAIN(TestLogFiles)
#include "tst_logfiles.moc"
