// The ways a technician names the board's serial device, end to end: the settings file, --port
// and a relative path each reach the board simulator's pseudo-terminal behind a link whose path
// holds blanks; the tool's own command line (help, version, refusals) as a process.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

#include "app/options.h"
#include "app/tool.h"
#include "app/portlist.h"
#include "serial/ports.h"
#include "serial/presentports.h"
#include "serial/settingsfile.h"
#include "tests/support/diagnostics.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/messages.h"
#include "tests/support/simprocess.h"

namespace {

constexpr int kWait = 5000;

} // namespace

class TestPortSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void settingsFileReachesTheBoard();
    void commandLineReachesTheBoard();
    void relativePathFromTheWorkingDirectory();
    void lineHoldingANulByteSkipped();
    void openingFailureSaysWhy();
    void systemReasonInTheWindowsLanguage_data();
    void systemReasonInTheWindowsLanguage();
    void startUpListsNoPortsUntilAToolTipIsNeeded_data();
    void startUpListsNoPortsUntilAToolTipIsNeeded();
    void toolProcessTakesTheFileAndPort_data();
    void toolProcessTakesTheFileAndPort();
    void toolProcessSpeaksTheLocale_data();
    void toolProcessSpeaksTheLocale();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();

private:
    // The board on a link "<temp>/site visit/COM 1".
    [[nodiscard]] bool startBoard();
    void writeSettings(const QByteArray &text) const;
    // The ports of a run that begins now: the environment, the settings file and the test's
    // --port devices; `enumerator` lists the ports present (none: the system's).
    serial::Ports runPorts(serial::PortEnumerator enumerator = {}) const;
    // The tool started in this process; true when its start-up opened COM1 and a poll reached
    // the board.
    [[nodiscard]] bool pollReachesTheBoard();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimProcess> m_sim;
    QString m_link;
    QString m_workingDirectory;
    QMap<int, QString> m_commandLinePorts;  // --port COMn=DEVICE of the run
};

void TestPortSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("site visit")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config home")));
    m_link = m_dir->filePath(QStringLiteral("site visit/COM 1"));
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config home")).toLocal8Bit());
    qunsetenv("VR2750K_COM1");
    m_workingDirectory = QDir::currentPath();
}

void TestPortSettings::cleanup()
{
    m_commandLinePorts.clear();
    qunsetenv("VR2750K_COM1");
    QDir::setCurrent(m_workingDirectory);
    m_sim.reset();
    m_dir.reset();
}

bool TestPortSettings::startBoard()
{
    m_sim = std::make_unique<SimProcess>();
    return m_sim->start({}, m_link);
}

void TestPortSettings::writeSettings(const QByteArray &text) const
{
    const QString path = serial::settingsFilePath();
    QVERIFY(path.startsWith(m_dir->path()));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
}

serial::Ports TestPortSettings::runPorts(serial::PortEnumerator enumerator) const
{
    return serial::Ports(serial::portSettings(serial::readSettingsFile(), m_commandLinePorts),
                         std::move(enumerator));
}

bool TestPortSettings::pollReachesTheBoard()
{
    Tool tool(runPorts());
    tool.window().setMessagePresenter(
        [](const QString &text, transactions::MessageKind, const QString &) {
            qWarning("message: %s", qPrintable(text));
        });
    tool.start();
    if (!tool.comm().isOpen())
        return false;
    auto *poll = qobject_cast<QAbstractButton *>(tool.window().control("comDoOnce"));
    if (!poll)
        return false;
    poll->click();
    return QTest::qWaitFor([&] { return m_sim->requests() == QStringList{kPollText}; }, kWait);
}

void TestPortSettings::settingsFileReachesTheBoard()
{
    QVERIFY(startBoard());
    writeSettings("# the site's adapter\n"
                  "COM2 /dev/ttyUSB0\n"  // a bad line, skipped
                  "COM1 = " + m_link.toLocal8Bit() + "\n");
    QVERIFY(pollReachesTheBoard());
}

void TestPortSettings::commandLineReachesTheBoard()
{
    QVERIFY(startBoard());
    writeSettings("COM1=" + m_dir->filePath(QStringLiteral("no such device")).toLocal8Bit() + "\n");
    const Options options = parseOptions({QStringLiteral("vr2750k-tool"), QStringLiteral("--port"),
                                          QStringLiteral("COM1=") + m_link});
    QVERIFY(options.error.isEmpty());
    m_commandLinePorts = options.ports;
    QVERIFY(pollReachesTheBoard());
}

void TestPortSettings::relativePathFromTheWorkingDirectory()
{
    QVERIFY(startBoard());
    QVERIFY(QDir::setCurrent(m_dir->filePath(QStringLiteral("site visit"))));
    qputenv("VR2750K_COM1", "COM 1");
    serial::Ports ports = runPorts();
    QCOMPARE(ports.resolve(QStringLiteral("COM1")).device, m_link);
    QCOMPARE(portToolTips(ports).at(0).section(u'\n', 0, 0), m_link);
    QVERIFY(pollReachesTheBoard());
}

// A line holding a NUL byte is a bad line like another: reported with its number, the NUL shown
// as \x00, and skipped, so that no name with a NUL in it reaches the system (Qt would warn
// "Broken filename passed to function" at each use); the line after it reaches the board.
void TestPortSettings::lineHoldingANulByteSkipped()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Broken filename")));
    QVERIFY(startBoard());
    const QByteArray logs = m_dir->filePath(QStringLiteral("logs")).toLocal8Bit();
    writeSettings(QByteArray("COM1=/dev/tty\0S0\n", 17) + "log=" + logs + '\0' + "x\n"
                  + "COM1=" + m_link.toLocal8Bit() + "\n");
    const DiagnosticsCapture diagnostics;
    QVERIFY(pollReachesTheBoard());
    const QString path = serial::settingsFilePath();
    const QString skipped = QStringLiteral("%1:%2: the line holds a NUL byte, line skipped: %3");
    QCOMPARE(diagnostics.lines(),
             (QStringList{skipped.arg(path).arg(1).arg("COM1=/dev/tty\\x00S0"),
                          skipped.arg(path).arg(2).arg("log=" + QString::fromLocal8Bit(logs)
                                                       + "\\x00x")}));
    QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(logs)));
}

// A device that is not there: the window stays silent at start-up and shows its one message at
// "打开串口"; each failed opening tells the technician on standard error what the device is and
// that it is missing.
void TestPortSettings::openingFailureSaysWhy()
{
    const QString missing = m_dir->filePath(QStringLiteral("site visit/no such device"));
    qputenv("VR2750K_COM1", missing.toLocal8Bit());
    const QString expected = QStringLiteral("vr2750k-tool: 串口 COM1 无法打开：设备 %1 不存在。")
                                 .arg(missing);
    const DiagnosticsCapture diagnostics;
    QStringList shown;
    Tool tool(runPorts());
    tool.window().setMessagePresenter(
        [&shown](const QString &text, transactions::MessageKind, const QString &) {
            shown.append(text);
        });
    tool.start();
    QVERIFY(!tool.comm().isOpen());
    QCOMPARE(diagnostics.lines().size(), 1);
    QVERIFY2(diagnostics.lines().at(0).startsWith(expected), qPrintable(diagnostics.lines().at(0)));
    QVERIFY(shown.isEmpty());

    auto *open = qobject_cast<QAbstractButton *>(tool.window().control("cmdCom"));
    QVERIFY(open);
    open->click();
    QCOMPARE(shown, QStringList{messages::kPortBusy});
    QCOMPARE(diagnostics.lines().size(), 2);
    QCOMPARE(diagnostics.lines().at(1), diagnostics.lines().at(0));
}

void TestPortSettings::systemReasonInTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    QTest::newRow("Chinese") << "zh"
                             << QStringLiteral("vr2750k-tool: 串口 COM1 无法打开：设备 /dev/null "
                                               "出错（对设备不适当的 ioctl 操作）。");
    QTest::newRow("English")
        << "en" << QStringLiteral("vr2750k-tool: Port COM1 cannot be opened: device /dev/null "
                                  "failed (Inappropriate ioctl for device).");
}

// A device that is no terminal (--port COM1=/dev/null): why it failed, the system's reason
// included, on standard error in the window's language.
void TestPortSettings::systemReasonInTheWindowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, line);
    QProcess tool;
    tool.start(QStringLiteral(VR_TOOL_BINARY),
               {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--lang"),
                language, QStringLiteral("--port"), QStringLiteral("COM1=/dev/null")});
    QVERIFY(tool.waitForStarted(kWait));
    QByteArray errors;
    const bool reported = QTest::qWaitFor([&] {
        errors += tool.readAllStandardError();
        return errors.contains("COM1");
    }, kWait);
    tool.terminate();
    if (!tool.waitForFinished(kWait))
        tool.kill();
    QVERIFY2(reported, errors.constData());
    QVERIFY2(QString::fromUtf8(errors).split(u'\n').contains(line), errors.constData());
}

void TestPortSettings::startUpListsNoPortsUntilAToolTipIsNeeded_data()
{
    QTest::addColumn<QString>("namedBy");  // what names COM1
    QTest::addColumn<bool>("listOpened");  // the tooltips needed by opening the list, else asked
    QTest::addColumn<int>("listingsAtStartUp");

    QTest::newRow("environment, tooltip asked") << "environment" << false << 0;
    QTest::newRow("--port, list opened") << "--port" << true << 0;
    QTest::newRow("settings file, tooltip asked") << "settings file" << false << 0;
    QTest::newRow("settings file, list opened") << "settings file" << true << 0;
    // Only then does the resolution need the ports present: the board's terminal is the first.
    QTest::newRow("nothing, list opened") << "nothing" << true << 1;
}

// The tool lists the ports present (milliseconds) before its window is mapped only when COM1's
// device is not named otherwise; its port list's tooltips list them when they are first needed.
void TestPortSettings::startUpListsNoPortsUntilAToolTipIsNeeded()
{
    QFETCH(QString, namedBy);
    QFETCH(bool, listOpened);
    QFETCH(int, listingsAtStartUp);

    QVERIFY(startBoard());
    int listings = 0;
    if (namedBy == QLatin1String("environment"))
        qputenv("VR2750K_COM1", m_link.toLocal8Bit());
    else if (namedBy == QLatin1String("--port"))
        m_commandLinePorts = {{1, m_link}};
    else if (namedBy == QLatin1String("settings file"))
        writeSettings("COM1=" + m_link.toLocal8Bit() + "\n");

    Tool tool(runPorts([&] {
        ++listings;
        return QList<serial::PresentPort>{{m_link, {}, QStringLiteral("VR2750K board"), {}, {}}};
    }));
    tool.window().setMessagePresenter([](const QString &text, transactions::MessageKind,
                                         const QString &) {
        qWarning("message: %s", qPrintable(text));
    });
    tool.start();
    QVERIFY(QTest::qWaitForWindowExposed(&tool.window()));
    QVERIFY(tool.comm().isOpen());
    QCOMPARE(listings, listingsAtStartUp);

    auto *ports = qobject_cast<QComboBox *>(tool.window().control("Combo1"));
    QVERIFY(ports);
    if (listOpened)
        ports->showPopup();
    const QString tip = ports->itemData(0, Qt::ToolTipRole).toString();
    if (listOpened)
        ports->hidePopup();
    QVERIFY(listings >= 1);
    QCOMPARE(tip.section(u'\n', 0, 0), m_link);
    QCOMPARE(tip, portToolTips(tool.ports()).at(0));
    QVERIFY2(tip.contains(QStringLiteral("VR2750K board")), qPrintable(tip));
}

void TestPortSettings::toolProcessTakesTheFileAndPort_data()
{
    QTest::addColumn<bool>("byCommandLine");
    QTest::newRow("settings file") << false;
    QTest::newRow("--port") << true;
}

// The program as installed runs it: the settings file's bad line reported with its number, and
// COM1 from the file or from --port held open on the board's terminal.
void TestPortSettings::toolProcessTakesTheFileAndPort()
{
    QFETCH(bool, byCommandLine);
    QVERIFY(startBoard());
    const QByteArray missing = m_dir->filePath(QStringLiteral("no such device")).toLocal8Bit();
    writeSettings("\nCOM1 " + missing + "\nCOM1=" + (byCommandLine ? missing : m_link.toLocal8Bit())
                  + "\n");

    QProcess tool;
    QStringList arguments{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    if (byCommandLine)
        arguments << QStringLiteral("--port") << QStringLiteral("COM1=") + m_link;
    tool.start(QStringLiteral(VR_TOOL_BINARY), arguments);
    QVERIFY(tool.waitForStarted(kWait));
    const QString terminal = QFileInfo(m_link).symLinkTarget();
    QVERIFY(terminal.startsWith(QLatin1String("/dev/pts/")));
    const bool held = QTest::qWaitFor([&] { return holdsOpen(tool.processId(), terminal); }, kWait);
    QByteArray errors;
    const QByteArray expected = serial::settingsFilePath().toLocal8Bit() + ":2: ";
    const bool reported = QTest::qWaitFor([&] {
        errors += tool.readAllStandardError();
        return errors.contains(expected);
    }, kWait);
    // Ended as a technician's session ends, so that it closes the port and takes its lock file.
    tool.terminate();
    if (!tool.waitForFinished(kWait))
        tool.kill();
    QVERIFY2(held, "the tool does not hold the board's terminal open");
    QVERIFY2(reported
                 && errors.contains(expected
                                    + "expected COMn=DEVICE, log=DIR, log-limit=SIZE, "
                                      "lang=en|zh or echo=PORT, "
                                      "line skipped: COM1 "),
             errors.constData());
}

void TestPortSettings::toolProcessSpeaksTheLocale_data()
{
    QTest::addColumn<QString>("lang");          // LANG
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings");   // the settings file
    QTest::addColumn<bool>("english");

    QTest::newRow("LANG=en_US.UTF-8: English") << "en_US.UTF-8" << QStringList() << QByteArray()
                                               << true;
    QTest::newRow("LANG=C.UTF-8: the designed Chinese") << "C.UTF-8" << QStringList()
                                                        << QByteArray() << false;
    QTest::newRow("LANG=zh_CN.UTF-8: Chinese") << "zh_CN.UTF-8" << QStringList() << QByteArray()
                                               << false;
    QTest::newRow("lang=zh beats LANG=en_US.UTF-8") << "en_US.UTF-8" << QStringList()
                                                    << QByteArray("lang=zh\n") << false;
    QTest::newRow("--lang en beats LANG=zh_CN.UTF-8") << "zh_CN.UTF-8"
                                                      << QStringList{"--lang", "en"}
                                                      << QByteArray() << true;
}

// Started as from the desktop menu, without --lang: the window speaks the locale's language, as
// the report of its failed opening on standard error shows.
void TestPortSettings::toolProcessSpeaksTheLocale()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(bool, english);
    if (!settings.isEmpty())
        writeSettings(settings);
    const QString missing = m_dir->filePath(QStringLiteral("no such device"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), lang);
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("VR2750K_COM1"), missing);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VR_TOOL_BINARY),
               QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + arguments);
    QVERIFY(tool.waitForStarted(kWait));
    const QString expected =
        english ? QStringLiteral("vr2750k-tool: Port COM1 cannot be opened: device %1 does not "
                                 "exist.")
                      .arg(missing)
                : QStringLiteral("vr2750k-tool: 串口 COM1 无法打开：设备 %1 不存在。").arg(missing);
    // The tool's own first line; Qt may have said something before it.
    QByteArray errors;
    QString first;
    const bool reported = QTest::qWaitFor([&] {
        errors += tool.readAllStandardError();
        const qsizetype start = errors.indexOf("vr2750k-tool: ");
        const qsizetype end = errors.indexOf('\n', start);
        if (start >= 0 && end > start)
            first = QString::fromUtf8(errors.mid(start, end - start));
        return !first.isEmpty();
    }, kWait);
    tool.terminate();
    if (!tool.waitForFinished(kWait))
        tool.kill();
    QVERIFY2(reported && first.startsWith(expected), errors.constData());
}

void TestPortSettings::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // the start of standard output
    QTest::addColumn<QString>("errors");  // the start of standard error

    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("vr2750k-tool " VR2750K_VERSION "\n") << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Usage: vr2750k-tool [options]\n") << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << QStringLiteral("vr2750k-tool: Unknown option 'bogus'.\n");
    QTest::newRow("bad --port") << QStringList{"--port", "COM1"} << 2 << QString()
                                << QStringLiteral("vr2750k-tool: --port wants COMn=DEVICE");
}

void TestPortSettings::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VR_TOOL_BINARY), arguments);
    QVERIFY(tool.waitForFinished(kWait));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), status);
    const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    QVERIFY2(output.isEmpty() ? out.isEmpty() : out.startsWith(output), qPrintable(out));
    QVERIFY2(errors.isEmpty() ? err.isEmpty() : err.startsWith(errors), qPrintable(err));
}

QTEST_MAIN(TestPortSettings)
#include "tst_portsettings.moc"
