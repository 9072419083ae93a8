/*
 * Tests how an entry such as COM3 becomes a device path, and how the settings file that can name
 * such entries is read. Table-driven tests come in pairs: a _data method fills rows of inputs and
 * expected results, and the method of the same name fetches one row and compares it with what the
 * serial functions return. Other tests work on the process itself: its environment variables, a
 * settings file under a temporary configuration directory, the working directory and standard
 * error. That state is shared by the tests, so init() prepares it before a test and cleanup()
 * takes back what could reach the next one.
 */
#include "i18n/language.h"
#include "serial/portnames.h"
#include "serial/ports.h"
#include "serial/presentports.h"
#include "serial/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using serial::NumberedPort;
using serial::PortInputs;
using serial::PortOrigin;
using serial::PresentPort;

// addColumn() and QFETCH pass values through Qt's metatype system, so the project's own types have
// to be declared to it before they can be columns of a table.
Q_DECLARE_METATYPE(serial::PortInputs)
Q_DECLARE_METATYPE(serial::PortOrigin)
Q_DECLARE_METATYPE(QList<serial::PresentPort>)

namespace {

using Ports = QMap<int, QString>;

// An adapter on USB with its by-id name.
PresentPort usb(const QString &device, const QString &byId, const QString &serial = {})
{
    // The values go in by position, so the order of PresentPort's members matters here.
    // presentPortsListedOnlyWhenNeeded() compares the description with this same text, so the two
    // change together.
    return {device, byId, QStringLiteral("USB-RS485 Cable"), QStringLiteral("Acme"), serial};
}

// A built-in UART.
PresentPort uart(const QString &device)
{
    // Only the device path is set. An adapter made by usb() with an empty by-id name still carries
    // its descriptive texts, which a UART made here does not.
    return {device, QString(), QString(), QString(), QString()};
}

// Builds the inputs of one resolution without touching the process. The three maps stand in their
// order of precedence. The working directory is fixed, so a relative "com1" is expected as
// "/home/user/site/com1".
PortInputs inputs(const Ports &environment, const Ports &commandLine, const Ports &settingsFile,
                  const QList<PresentPort> &present = {})
{
    return {environment, commandLine, settingsFile,
            QStringLiteral("/home/user/.config/vr2750k/ports.conf"), present,
            QStringLiteral("/home/user/site")};
}

// Standard error of this process, caught in a file while it lives.
class StderrCapture
{
public:
    // From here until restore(), whatever is written to descriptor 2 goes to the temporary file,
    // whether it comes through stdio or not.
    StderrCapture()
    {
        // Text still buffered from before the capture would otherwise be flushed later, into the
        // file, and be taken for output of the code under test.
        std::fflush(stderr);
        // Keeps a second descriptor on the original stream, since dup2() below closes the one
        // numbered STDERR_FILENO.
        m_saved = ::dup(STDERR_FILENO);
        // A QTemporaryFile has a name and a handle only once it is open, so this comes before
        // dup2().
        m_file.open();
        (void)::dup2(m_file.handle(), STDERR_FILENO);
    }
    // A failing QVERIFY or QCOMPARE returns early from the test; the destructor then still gives
    // standard error back. After text() it has nothing left to do.
    ~StderrCapture() { restore(); }
    // Ends the capture and returns what was caught; later output goes to the original stream
    // again. The file is read through a QFile of its own, because the redirected descriptor shares
    // its position with m_file, which by then stands at the end of the written text. A second call
    // returns the same text.
    QString text()
    {
        restore();
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    // Can be called repeatedly: the first call puts the stream back, the next ones return at once.
    void restore()
    {
        // Below zero there is no saved descriptor: either it was put back already, or dup() gave
        // none.
        if (m_saved < 0)
            return;
        // Has to come before dup2(), so that text still held by stdio lands in the file and not in
        // the original stream.
        std::fflush(stderr);
        (void)::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // Marks the descriptor as given back. Without this, the destructor running after text()
        // would use and close a number that may by then belong to another file.
        m_saved = -1;
    }
    // Removed from disk together with this object, so text() has to be called while the capture
    // lives.
    QTemporaryFile m_file;
    // The original standard error, owned by this object from the constructor to restore(); -1 when
    // there is none to put back.
    int m_saved = -1;
};

} // namespace

// What the entries COM1 to COM25 stand for, and the settings file that may name them.
class TestPortNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test and, where it has a table, around each
    // row. A _data method runs before the init() of its test's first row, so it cannot count on
    // what init() sets up.
    void init();
    void cleanup();
    void resolution_data();
    void resolution();
    void numbering_data();
    void numbering();
    void textResolution_data();
    void textResolution();
    void table_data();
    void table();
    void settingsFile_data();
    void settingsFile();
    void settingsFileLanguage_data();
    void settingsFileLanguage();
    void settingsFileProblemsReported();
    void settingsFileLogLimit_data();
    void settingsFileLogLimit();
    void echoLines_data();
    void echoLines();
    void echoDeclared_data();
    void echoDeclared();
    void settingsFileLocation_data();
    void settingsFileLocation();
    void aRunResolvesEachSource();
    void presentPortsListedOnlyWhenNeeded_data();
    void presentPortsListedOnlyWhenNeeded();
    void presentPortsListedAgainWhenTheNodesChange();
    void names();
    void numberOfName_data();
    void numberOfName();

private:
    // Takes the place of the configuration directory. It lives as long as the test object, so a
    // settings file written by one test is still there when the next begins, unless init() removes
    // it.
    QTemporaryDir m_config;
    // The working directory as init() found it, for cleanup() to return to.
    QString m_workingDirectory;
};

void TestPortNames::init()
{
    QVERIFY(m_config.isValid());
    // Has to be set before settingsFilePath() is asked for below. With the variable still pointing
    // elsewhere, the removal would hit the settings file of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // Each test and each row starts with no settings file. The result is ignored, as there is
    // often nothing to remove.
    QFile::remove(serial::settingsFilePath());
    m_workingDirectory = QDir::currentPath();
}

void TestPortNames::cleanup()
{
    // Clears the variables of all the entries, not just those a test has set, so that no value
    // outlives its test. Qt Test calls cleanup() after a failed test as well.
    for (int n = 1; n <= serial::kPortCount; ++n)
        qunsetenv(qPrintable(QString("VR2750K_COM%1").arg(n)));
    // aRunResolvesEachSource() moves into a temporary directory; if it fails halfway, the process
    // would otherwise stay in a directory that no longer exists.
    QDir::setCurrent(m_workingDirectory);
}

// The rows take the sources away one after the other, from the strongest to none, and then try the
// edge cases of a single source.
void TestPortNames::resolution_data()
{
    QTest::addColumn<PortInputs>("inputs");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<PortOrigin>("origin");

    const Ports none;
    const QList<PresentPort> adapters{usb("/dev/ttyUSB0", "usb-Acme_RS485_A1-if00-port0")};
    // All four sources can answer for port n here, so only their precedence decides which one
    // does.
    const auto all = [&](int n) {
        return inputs({{n, "/dev/env"}}, {{n, "/dev/cli"}}, {{n, "/dev/file"}}, adapters);
    };

    QTest::newRow("nothing: COM1 is ttyS0") << inputs(none, none, none) << 1 << "/dev/ttyS0"
                                            << PortOrigin::Default;
    // With no source naming it, entry n is ttyS(n-1): 1 gives ttyS0 and 25 gives ttyS24.
    QTest::newRow("nothing: COM25 is ttyS24") << inputs(none, none, none) << 25 << "/dev/ttyS24"
                                              << PortOrigin::Default;
    QTest::newRow("the environment first") << all(1) << 1 << "/dev/env" << PortOrigin::Environment;
    QTest::newRow("the command line second")
        << inputs(none, {{1, "/dev/cli"}}, {{1, "/dev/file"}}, adapters) << 1 << "/dev/cli"
        << PortOrigin::CommandLine;
    QTest::newRow("the settings file third")
        << inputs(none, none, {{1, "/dev/file"}}, adapters) << 1 << "/dev/file"
        << PortOrigin::SettingsFile;
    QTest::newRow("a present port fourth") << inputs(none, none, none, adapters) << 1
                                           << "/dev/ttyUSB0" << PortOrigin::Present;
    // The one adapter takes COM1. COM2 then falls back by its own number, 2 - 1 = 1, to ttyS1; the
    // fallback does not start again at ttyS0 after the present ports.
    QTest::newRow("beyond the present ports: ttyS")
        << inputs(none, none, none, adapters) << 2 << "/dev/ttyS1" << PortOrigin::Default;
    // A name given to COM2, COM3 or COM4 leaves COM1 alone, which still gets the first present
    // port.
    QTest::newRow("each source per port")
        << inputs({{2, "/dev/env"}}, {{3, "/dev/cli"}}, {{4, "/dev/file"}}, adapters) << 1
        << "/dev/ttyUSB0" << PortOrigin::Present;
    // Entries are looked up by number, so 10 must not answer for 1, as it could if names were
    // compared by their beginning.
    QTest::newRow("COM10's setting is not COM1's")
        << inputs({{10, "/dev/ttyACM0"}}, none, none) << 1 << "/dev/ttyS0" << PortOrigin::Default;
    QTest::newRow("COM10 set") << inputs({{10, "/dev/ttyACM0"}}, none, none) << 10
                               << "/dev/ttyACM0" << PortOrigin::Environment;
    // An empty value neither gives an empty device nor ends the search: the next source, here the
    // command line, is asked.
    QTest::newRow("an empty value counts as unset")
        << inputs({{1, ""}}, {{1, "/dev/cli"}}, none) << 1 << "/dev/cli" << PortOrigin::CommandLine;
    // The link belongs to the adapter present as ttyUSB0, yet the result stays the link and is not
    // replaced by the node behind it.
    QTest::newRow("a by-id link kept as given")
        << inputs({{3, "/dev/serial/by-id/usb-Acme_RS485_A1-if00-port0"}}, none, none, adapters)
        << 3 << "/dev/serial/by-id/usb-Acme_RS485_A1-if00-port0" << PortOrigin::Environment;
    QTest::newRow("blanks in the path") << inputs(none, {{1, "/tmp/site visit/COM 1"}}, none) << 1
                                        << "/tmp/site visit/COM 1" << PortOrigin::CommandLine;
    QTest::newRow("relative: from the working directory")
        << inputs({{1, "com1"}}, none, none) << 1 << "/home/user/site/com1"
        << PortOrigin::Environment;
    // From /home/user/site, ".." leaves /home/user, then "lab" is added and "." drops out, which
    // gives /home/user/lab/com 2.
    QTest::newRow("relative with dots") << inputs(none, {{2, "../lab/./com 2"}}, none) << 2
                                        << "/home/user/lab/com 2" << PortOrigin::CommandLine;
    // Relative to the working directory, and not to the folder that holds the settings file.
    QTest::newRow("relative in the settings file") << inputs(none, none, {{1, "pty/a"}}) << 1
                                                   << "/home/user/site/pty/a"
                                                   << PortOrigin::SettingsFile;
    // The three maps do hold a value under key 0, but 0 is outside the range of entries, so none
    // of them counts and the device stays empty.
    QTest::newRow("no port 0") << all(0) << 0 << QString() << PortOrigin::Default;
}

void TestPortNames::resolution()
{
    QFETCH(PortInputs, inputs);
    QFETCH(int, port);
    QFETCH(QString, device);
    QFETCH(PortOrigin, origin);

    const serial::ResolvedPort resolved = serial::resolvePort(port, inputs);
    QCOMPARE(resolved.device, device);
    QCOMPARE(resolved.origin, origin);
    // The number comes back as it was asked for, also for the 0 that names no entry.
    QCOMPARE(resolved.number, port);
}

void TestPortNames::numbering_data()
{
    QTest::addColumn<QList<PresentPort>>("present");
    QTest::addColumn<QStringList>("order");  // the devices of COM1, COM2, ...

    QTest::newRow("none") << QList<PresentPort>{} << QStringList{};
    // Compared as text, ttyS10 would come before ttyS2.
    QTest::newRow("UARTs by number, not by text")
        << QList<PresentPort>{uart("/dev/ttyS10"), uart("/dev/ttyS2"), uart("/dev/ttyS0")}
        << QStringList{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10"};
    // UARTs take the lowest numbers. Among the adapters usb-A comes before usb-B, although their
    // devices, ttyUSB0 and ttyACM0, would sort the other way round as text.
    QTest::newRow("UARTs before adapters")
        << QList<PresentPort>{usb("/dev/ttyUSB0", "usb-A"), uart("/dev/ttyS1"),
                              usb("/dev/ttyACM0", "usb-B"), uart("/dev/ttyS0")}
        << QStringList{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyACM0"};
    // Plugged in the other way round, ttyUSB0 and ttyUSB1 swap; the by-id names do not.
    QTest::newRow("adapters by by-id name, not by device")
        << QList<PresentPort>{usb("/dev/ttyUSB0", "usb-Zeta_485_Z9-if00-port0"),
                              usb("/dev/ttyUSB1", "usb-Acme_RS485_A1-if00-port0"),
                              usb("/dev/ttyACM0", "usb-Mid_CDC_M5-if00")}
        << QStringList{"/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyUSB0"};
    // Only ttyUSB3 has a by-id name, so it leads despite its higher number; the two without one
    // follow in the order of their devices, 0 and then 1.
    QTest::newRow("an adapter without a by-id name after the named")
        << QList<PresentPort>{usb("/dev/ttyUSB1", ""), usb("/dev/ttyUSB3", "usb-Zeta"),
                              usb("/dev/ttyUSB0", "")}
        << QStringList{"/dev/ttyUSB3", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    // The family is compared before the number: both ttyAMA ports come before ttyS1, even ttyAMA1
    // with the same number.
    QTest::newRow("other built-in UARTs by family, then number")
        << QList<PresentPort>{uart("/dev/ttyS1"), uart("/dev/ttyAMA1"), uart("/dev/ttyAMA0")}
        << QStringList{"/dev/ttyAMA0", "/dev/ttyAMA1", "/dev/ttyS1"};
}

// Compares the order with the expected one twice: as numberPorts() lists it, and as resolvePort()
// hands it out when no other source names a port.
void TestPortNames::numbering()
{
    QFETCH(QList<PresentPort>, present);
    QFETCH(QStringList, order);

    const QList<NumberedPort> numbered = serial::numberPorts(present);
    QStringList devices;
    for (qsizetype i = 0; i < numbered.size(); ++i) {
        // Numbers run from 1 without a gap, so the place in the list and the entry's number differ
        // by exactly one.
        QCOMPARE(numbered.at(i).number, int(i) + 1);
        devices.append(numbered.at(i).port.device);
    }
    QCOMPARE(devices, order);

    // Resolution takes the same order.
    for (qsizetype i = 0; i < order.size(); ++i)
        QCOMPARE(serial::resolvePort(int(i) + 1, inputs({}, {}, {}, present)).device, order.at(i));
}

// Number 0 with the origin Given marks a text taken as a path. The COM3 row relies on
// textResolution() naming that port in both of its checks.
void TestPortNames::textResolution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<PortOrigin>("origin");

    QTest::newRow("COM3") << "COM3" << 3 << "/dev/ttyUSB0" << PortOrigin::Environment;
    QTest::newRow("COM25") << "COM25" << 25 << "/dev/ttyS24" << PortOrigin::Default;
    QTest::newRow("a path as it is") << "/dev/ttyUSB9" << 0 << "/dev/ttyUSB9" << PortOrigin::Given;
    // A path given directly stays relative. The same "pty/a" coming from the settings file is made
    // absolute, as a row of resolution_data() expects.
    QTest::newRow("a relative path as it is") << "pty/a" << 0 << "pty/a" << PortOrigin::Given;
    QTest::newRow("com3: a path") << "com3" << 0 << "com3" << PortOrigin::Given;
    QTest::newRow("COM03: a path") << "COM03" << 0 << "COM03" << PortOrigin::Given;
    QTest::newRow("COM26: a path") << "COM26" << 0 << "COM26" << PortOrigin::Given;
    QTest::newRow("COM0: a path") << "COM0" << 0 << "COM0" << PortOrigin::Given;
}

// A text names a port only as the port list spells it; anything else is a device's path.
void TestPortNames::textResolution()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QFETCH(QString, device);
    QFETCH(PortOrigin, origin);

    // COM3 is the only entry named in these inputs and no port is present, so COM25 has to reach
    // its ttyS24 fallback.
    const serial::ResolvedPort resolved =
        serial::resolvePort(text, inputs({{3, "/dev/ttyUSB0"}}, {}, {}));
    QCOMPARE(resolved.number, port);
    QCOMPARE(resolved.device, device);
    QCOMPARE(resolved.origin, origin);

    // A run resolves a text the same way.
    qputenv("VR2750K_COM3", "/dev/ttyUSB0");
    // The variable is set first because a run keeps its settings as they were when it began. The
    // listing given here is empty, so the result does not depend on the ports of the machine
    // running the test; init() has seen to it that there is no settings file.
    serial::Ports ports(serial::portSettings(serial::readSettingsFile()),
                        [] { return QList<PresentPort>{}; });
    const serial::ResolvedPort now = ports.resolve(text);
    QCOMPARE(now.number, port);
    QCOMPARE(now.device, device);
    QCOMPARE(now.origin, origin);
}

void TestPortNames::table_data()
{
    QTest::addColumn<PortInputs>("inputs");
    QTest::addColumn<QStringList>("adapters");    // the adapter's device of COM1, COM2, ...; "" none
    QTest::addColumn<QStringList>("unnumbered");  // the devices of the ports no entry reaches

    const PresentPort acme = usb("/dev/ttyUSB0", "usb-Acme_RS485_A1-if00-port0", "A1");
    const PresentPort zeta = usb("/dev/ttyUSB1", "usb-Zeta_485-if00-port0");
    const PresentPort s0 = uart("/dev/ttyS0");
    const QString acmeById = "/dev/serial/by-id/usb-Acme_RS485_A1-if00-port0";
    // Pads the expected list with empty texts up to the number of entries, so that a row only
    // spells out the first ones: three devices are followed by 22 empty texts.
    const auto tail = [](QStringList head) {
        while (head.size() < serial::kPortCount)
            head.append(QString());
        return head;
    };

    QTest::newRow("nothing present") << inputs({}, {}, {}) << tail({}) << QStringList{};
    // Given out of order on purpose: the UART comes first, then the adapters by their by-id names.
    QTest::newRow("present ports numbered")
        << inputs({}, {}, {}, {zeta, acme, s0})
        << tail({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"}) << QStringList{};
    // COM1 is named by the link of the first adapter, and the entry must still find that adapter.
    // COM2 is named nowhere and gets the second present port, ttyUSB1.
    QTest::newRow("a named port takes an adapter by its by-id link")
        << inputs({}, {}, {{1, acmeById}}, {acme, zeta})
        << tail({"/dev/ttyUSB0", "/dev/ttyUSB1"}) << QStringList{};
    // The only adapter has number 1, but COM1 is named otherwise. It does not move on to the next
    // free entry: COM3 falls back to ttyS2, and the adapter is listed as unnumbered.
    QTest::newRow("an adapter no entry reaches")
        << inputs({{1, "/dev/pts/4"}, {2, "/dev/pts/5"}}, {}, {}, {acme})
        << tail({}) << QStringList{"/dev/ttyUSB0"};
    // ttyS2 is the first present port, and COM1 is taken. COM3, however, falls back to 3 - 1 = 2,
    // which is this very device, so the UART is matched there and not left over.
    QTest::newRow("the default ttyS is the UART present")
        << inputs({{1, "/dev/pts/4"}, {2, "/dev/pts/5"}}, {}, {}, {uart("/dev/ttyS2")})
        << tail({"", "", "/dev/ttyS2"}) << QStringList{};
    // COM2's path is no by-id link of an adapter; only by following it to ttyUSB1 can the entry be
    // matched. COM1 gets the first adapter by its number.
    QTest::newRow("through another link: the device it leads to")
        << inputs({}, {{2, "/tmp/site visit/COM 2"}}, {}, {acme, zeta})
        << tail({"/dev/ttyUSB0", "/dev/ttyUSB1"}) << QStringList{};
    // COM1 leads to a pseudo-terminal, which is no present port, so the entry has no adapter. The
    // real adapter, whose number 1 is taken by that name, is left over.
    QTest::newRow("a link leading to no present port")
        << inputs({}, {{1, "/tmp/site visit/COM 1"}}, {}, {zeta})
        << tail({}) << QStringList{"/dev/ttyUSB1"};
}

// One table for the window's port list and the command line's ports: each entry with the
// present port it is, and the present ports no entry reaches.
void TestPortNames::table()
{
    QFETCH(PortInputs, inputs);
    QFETCH(QStringList, adapters);
    QFETCH(QStringList, unnumbered);

    // "/tmp/site visit/COM 2" leads to ttyUSB1, "/tmp/site visit/COM 1" to a pseudo-terminal.
    const serial::PortTable table = serial::portTable(inputs, [](const QString &path) {
        // Answers for the two links the rows use, and with an empty text for paths that are no
        // link, so no links have to exist on disk.
        return path == "/tmp/site visit/COM 2" ? QStringLiteral("/dev/ttyUSB1")
             : path == "/tmp/site visit/COM 1" ? QStringLiteral("/dev/pts/3")
                                                : QString();
    });
    QCOMPARE(table.settingsFilePath, inputs.settingsFilePath);
    QCOMPARE(table.entries.size(), serial::kPortCount);
    QStringList got;
    for (qsizetype i = 0; i < table.entries.size(); ++i) {
        const serial::PortEntry &entry = table.entries.at(i);
        // The table has to agree with resolvePort() entry by entry, so that a port shown in a list
        // is the one that would be used.
        const serial::ResolvedPort port = serial::resolvePort(int(i) + 1, inputs);
        QCOMPARE(entry.port.number, port.number);
        QCOMPARE(entry.port.device, port.device);
        QCOMPARE(entry.port.origin, port.origin);
        // An entry without an adapter adds an empty text, which keeps the positions in step with
        // the padded list of the row.
        got.append(entry.adapter ? entry.adapter->device : QString());
    }
    QCOMPARE(got, adapters);
    QStringList left;
    for (const PresentPort &port : table.unnumbered)
        left.append(port.device);
    QCOMPARE(left, unnumbered);
}

// Bad lines are counted from 1, with blank lines and comments included in the count.
void TestPortNames::settingsFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ports>("ports");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QList<int>>("badLines");

    QTest::newRow("empty") << "" << Ports{} << QString() << QList<int>{};
    QTest::newRow("ports, comments and blank lines")
        << "# the site's adapters\n\nCOM1=/dev/ttyUSB0\n   # indented comment\n"
           "COM25=/dev/serial/by-id/usb-Acme-if00-port0\n"
        << Ports{{1, "/dev/ttyUSB0"}, {25, "/dev/serial/by-id/usb-Acme-if00-port0"}} << QString()
        << QList<int>{};
    // The carriage return of a Windows line ending is dropped along with the blanks around the
    // value.
    QTest::newRow("blanks inside a path kept, around it dropped")
        << "  COM2 =  /media/site visit/COM 2  \r\n" << Ports{{2, "/media/site visit/COM 2"}}
        << QString() << QList<int>{};
    // Only the first = separates the name from the value, and # starts a comment only at the
    // beginning of a line.
    QTest::newRow("= and # inside a path") << "COM3=/tmp/a=b#c\n" << Ports{{3, "/tmp/a=b#c"}}
                                           << QString() << QList<int>{};
    // Parsing keeps "com1" as written; it is made absolute only when the port is resolved. The
    // last line also counts without a line break at its end.
    QTest::newRow("the log folder") << "log=/home/user/vr2750k logs\nCOM1=com1"
                                    << Ports{{1, "com1"}} << "/home/user/vr2750k logs"
                                    << QList<int>{};
    QTest::newRow("a later line wins") << "COM1=/dev/a\nCOM1=/dev/b\n" << Ports{{1, "/dev/b"}}
                                       << QString() << QList<int>{};
    QTest::newRow("bad lines skipped, good ones kept")
        << "COM1=/dev/ttyUSB0\n"  // 1
           "COM1 /dev/ttyUSB1\n"  // 2: no =
           "COM26=/dev/ttyUSB2\n"  // 3: not in the list
           "COM0=/dev/ttyUSB3\n"  // 4
           "COM2=\n"  // 5: no device
           "com3=/dev/ttyUSB4\n"  // 6: the one spelling is COMn
           "COM01=/dev/ttyUSB5\n"  // 7
           "COMx=/dev/ttyUSB6\n"  // 8
           "log=\n"  // 9
           "baud=9600\n"  // 10
           "=/dev/ttyUSB7\n"  // 11
           "\n"
           "COM4=/dev/ttyACM0\n"
        << Ports{{1, "/dev/ttyUSB0"}, {4, "/dev/ttyACM0"}} << QString()
        << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // No device, folder or name holds a NUL byte: such a line is bad, whatever it says.
    const QString nul(QChar(u'\0'));
    QTest::newRow("lines holding a NUL byte skipped")
        << QStringLiteral("COM1=/dev/tty") + nul + "USB0\n"  // 1
               + "log=/tmp/logs" + nul + "\n"  // 2
               + "echo=/dev/ttyUSB1" + nul + "\n"  // 3
               + nul + "COM3=/dev/ttyUSB3\n"  // 4
               + "# a comment " + nul + " is ignored\n"
               + "COM2=/dev/ttyUSB2\n"
        << Ports{{2, "/dev/ttyUSB2"}} << QString() << QList<int>{1, 2, 3, 4};
}

void TestPortNames::settingsFile()
{
    QFETCH(QString, text);
    QFETCH(Ports, ports);
    QFETCH(QString, log);
    QFETCH(QList<int>, badLines);

    const serial::SettingsFile file = serial::parseSettingsFile(text);
    QCOMPARE(file.ports, ports);
    QCOMPARE(file.logDirectory, log);
    QList<int> lines;
    // Split the same way as the parser counts, so that line n of a problem is element n - 1 here.
    // The problem must carry the line exactly as written, bytes that made it bad included.
    const QStringList written = text.split(u'\n');
    for (const serial::SettingsProblem &problem : file.problems) {
        lines.append(problem.line);
        QVERIFY(!problem.reason.isEmpty());
        QCOMPARE(problem.text, written.at(problem.line - 1));
    }
    QCOMPARE(lines, badLines);
}

// A refused language leaves the setting empty and reports one problem; a file without the line
// leaves it empty and reports none.
void TestPortNames::settingsFileLanguage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");  // as kept; empty for none
    QTest::addColumn<bool>("refused");

    QTest::newRow("none") << "COM1=/dev/ttyUSB0\n" << QString() << false;
    QTest::newRow("English") << "lang=en\n" << "en" << false;
    QTest::newRow("Chinese, blanks around") << "  lang =  zh \n" << "zh" << false;
    // The spelling is kept as written and not shortened to "zh"; languageNamed() has to understand
    // it later.
    QTest::newRow("a locale's spelling") << "lang=zh_CN\n" << "zh_CN" << false;
    QTest::newRow("a later line wins") << "lang=zh\nlang=en\n" << "en" << false;
    QTest::newRow("unknown language") << "lang=fr\n" << QString() << true;
    QTest::newRow("a prefix is not a language") << "lang=english\n" << QString() << true;
    QTest::newRow("no language") << "lang=\n" << QString() << true;
    QTest::newRow("one letter") << "lang=e\n" << QString() << true;
    QTest::newRow("three letters") << "lang=eng\n" << QString() << true;
}

void TestPortNames::settingsFileLanguage()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    QFETCH(bool, refused);

    const serial::SettingsFile file = serial::parseSettingsFile(text);
    QCOMPARE(file.language, language);
    QCOMPARE(file.problems.size(), refused ? 1 : 0);
    // Whatever the parser accepts must be known to the language lookup as well, otherwise a line
    // taken without complaint would have no effect.
    if (!language.isEmpty())
        QVERIFY(i18n::languageNamed(file.language).has_value());
}

void TestPortNames::settingsFileLogLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("limit");  // in bytes; -1 for none
    QTest::addColumn<bool>("refused");

    QTest::newRow("none") << "log=/tmp/logs\n" << qint64(-1) << false;
    // The suffixes are decimal: 2G is 2 * 1000 * 1000 * 1000 bytes, not a multiple of 1024.
    QTest::newRow("gigabytes") << "log-limit=2G\n" << qint64(2000000000) << false;
    // A lower-case m means millions like the upper-case letter, so 500m is 500 * 1000 * 1000.
    QTest::newRow("blanks around, lower case") << "  log-limit =  500m \n" << qint64(500000000)
                                               << false;
    QTest::newRow("bytes") << "log-limit=123456\n" << qint64(123456) << false;
    QTest::newRow("a later line wins") << "log-limit=1G\nlog-limit=3G\n" << qint64(3000000000)
                                       << false;
    QTest::newRow("no size") << "log-limit=\n" << qint64(-1) << true;
    // Zero is refused like a malformed size, and so does not serve as a way to write "no limit".
    QTest::newRow("zero") << "log-limit=0\n" << qint64(-1) << true;
    QTest::newRow("a fraction") << "log-limit=1.5G\n" << qint64(-1) << true;
    QTest::newRow("a word") << "log-limit=large\n" << qint64(-1) << true;
}

void TestPortNames::settingsFileLogLimit()
{
    QFETCH(QString, text);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);

    const serial::SettingsFile file = serial::parseSettingsFile(text);
    // A row's -1 stands for no value, so the limit may be set only where the expected number is
    // not negative.
    QCOMPARE(file.logLimit.has_value(), limit >= 0);
    if (file.logLimit)
        QCOMPARE(qint64(*file.logLimit), limit);
    QCOMPARE(file.problems.size(), refused ? 1 : 0);
    // Only the beginning of the message is fixed, so the rest can be reworded freely. On failure
    // the whole reason is printed.
    if (refused)
        QVERIFY2(file.problems.front().reason.startsWith(u"log-limit= takes a size"),
                 qPrintable(file.problems.front().reason));
}

void TestPortNames::echoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QList<int>>("badLines");

    // A value that spells an entry goes to the port numbers; other texts go to the devices as they
    // are written.
    QTest::newRow("a port") << "echo=COM3\n" << QList<int>{3} << QStringList{} << QList<int>{};
    QTest::newRow("a device, blanks around")
        << "  echo =  /dev/serial/by-id/usb-Acme if00  \n" << QList<int>{}
        << QStringList{"/dev/serial/by-id/usb-Acme if00"} << QList<int>{};
    // Unlike the settings where a later line wins, echo lines are collected in their order, even
    // with other settings in between.
    QTest::newRow("several lines add up")
        << "echo=COM1\nCOM1=/dev/ttyUSB0\necho=ttyUSB7\necho=COM25\n" << QList<int>{1, 25}
        << QStringList{"ttyUSB7"} << QList<int>{};
    // COM26 and COM01 are refused here, although resolvePort() takes the same texts for paths. In
    // the settings file they are more likely a mistyped entry than a device.
    QTest::newRow("bad lines skipped")
        << "echo=\n"          // 1: names nothing
           "echo=COM26\n"     // 2: not in the list
           "echo=COM01\n"     // 3
           "echo=COM2\n"
        << QList<int>{2} << QStringList{} << QList<int>{1, 2, 3};
}

void TestPortNames::echoLines()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ports);
    QFETCH(QStringList, devices);
    QFETCH(QList<int>, badLines);

    const serial::SettingsFile file = serial::parseSettingsFile(text);
    QCOMPARE(file.echoing.ports, ports);
    QCOMPARE(file.echoing.devices, devices);
    QList<int> lines;
    // Only the line numbers matter here; settingsFile() checks the reason and the text of
    // problems.
    for (const serial::SettingsProblem &problem : file.problems)
        lines.append(problem.line);
    QCOMPARE(lines, badLines);
}

void TestPortNames::echoDeclared_data()
{
    QTest::addColumn<int>("number");     // 0: a path given
    QTest::addColumn<QString>("device");
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<bool>("declared");

    const QString byId = QStringLiteral("/dev/serial/by-id/usb-Acme-if00-port0");
    QTest::newRow("its port") << 3 << "/dev/ttyUSB0" << QList<int>{3} << QStringList{} << true;
    QTest::newRow("another port") << 3 << "/dev/ttyUSB0" << QList<int>{2} << QStringList{}
                                  << false;
    // Ports are matched by number and not by text: a path that happens to read COM3 has number 0
    // and does not match the declared port 3.
    QTest::newRow("a path is no port") << 0 << "COM3" << QList<int>{3} << QStringList{} << false;
    QTest::newRow("its device") << 3 << "/dev/ttyUSB0" << QList<int>{}
                                << QStringList{"/dev/ttyUSB0"} << true;
    QTest::newRow("a path given, its device") << 0 << "/dev/ttyUSB0" << QList<int>{}
                                              << QStringList{"/dev/ttyUSB0"} << true;
    // The declared link and the port's device differ as text; they match because the link leads to
    // ttyUSB0.
    QTest::newRow("its by-id link") << 3 << "/dev/ttyUSB0" << QList<int>{} << QStringList{byId}
                                    << true;
    // The reverse case: here the port's own path is the link, so links are followed on both sides
    // of the comparison.
    QTest::newRow("named by its link, declared by its device")
        << 0 << byId << QList<int>{} << QStringList{"/dev/ttyUSB0"} << true;
    // The port's path is completed from the working directory passed in, /work/site, before it is
    // compared.
    QTest::newRow("relative, from the working directory")
        << 0 << "pty/COM1" << QList<int>{} << QStringList{"/work/site/pty/COM1"} << true;
    QTest::newRow("another device") << 3 << "/dev/ttyUSB0" << QList<int>{}
                                    << QStringList{"/dev/ttyUSB1"} << false;
    QTest::newRow("nothing declared") << 1 << "/dev/ttyS0" << QList<int>{} << QStringList{}
                                      << false;
}

void TestPortNames::echoDeclared()
{
    QFETCH(int, number);
    QFETCH(QString, device);
    QFETCH(QList<int>, ports);
    QFETCH(QStringList, devices);
    QFETCH(bool, declared);

    // Knows a single link and answers with an empty text for other paths, which then have to be
    // compared as they stand.
    const auto linkTarget = [](const QString &path) {
        return path == u"/dev/serial/by-id/usb-Acme-if00-port0" ? QStringLiteral("/dev/ttyUSB0")
                                                                 : QString();
    };
    // Keeps number and origin consistent with what resolvePort() returns: 0 goes with Given, and a
    // real entry with a source of its own.
    const serial::ResolvedPort port{number, device,
                                    number ? serial::PortOrigin::Present
                                           : serial::PortOrigin::Given};
    QCOMPARE(serial::echoDeclared(port, {ports, devices}, QStringLiteral("/work/site"), linkTarget),
             declared);
}

void TestPortNames::settingsFileProblemsReported()
{
    const QString path = serial::settingsFilePath();
    // The temporary configuration directory starts empty, and opening a file for writing does not
    // create the folder it lies in.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The file is closed when this function returns, so the text is on disk before
    // readSettingsFile() opens it. Each call replaces the earlier contents.
    const auto write = [&](const QByteArray &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };

    write("COM1=/dev/ttyUSB0\nCOM1 /dev/ttyUSB1\n");
    StderrCapture first;
    QCOMPARE(serial::readSettingsFile().ports, (Ports{{1, "/dev/ttyUSB0"}}));
    // text() also ends the capture, so the messages of the checks that follow appear on the real
    // standard error.
    const QStringList reported = first.text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(reported.size(), 1);
    // The message begins with path, line number and colons, the form compilers use, which many
    // editors and terminals can follow.
    QVERIFY2(reported.at(0).startsWith(path + ":2: "), qPrintable(reported.at(0)));
    QVERIFY(reported.at(0).endsWith("COM1 /dev/ttyUSB1"));

    write("\n\nCOM99=/dev/ttyUSB0\n");
    // The first capture is still alive but has already given the stream back in text(), so this
    // one saves the original descriptor.
    StderrCapture second;
    (void)serial::readSettingsFile();
    // The two blank lines are counted, which makes the bad line number 3.
    QVERIFY2(second.text().startsWith(path + ":3: "), qPrintable(second.text()));

    QVERIFY(QFile::remove(path));  // no file: no settings, nothing to say
    StderrCapture third;
    QVERIFY(serial::readSettingsFile().ports.isEmpty());
    QCOMPARE(third.text(), QString());
}

void TestPortNames::settingsFileLocation_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QString>("path");

    // The fallback depends on the account running the test, so the expected path is built from the
    // home directory and not written out.
    const QString home = QDir::homePath();
    QTest::newRow("set") << QByteArray("/srv/conf dir") << "/srv/conf dir/vr2750k/ports.conf";
    QTest::newRow("unset") << QByteArray() << home + "/.config/vr2750k/ports.conf";
    QTest::newRow("relative is ignored") << QByteArray("conf") << home + "/.config/vr2750k/ports.conf";
}

void TestPortNames::settingsFileLocation()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, path);

    // Stands for the row "unset". An empty value in the table means removing the variable, which
    // init() has just set; init() also sets it again for the next row.
    if (xdgConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    QCOMPARE(serial::settingsFilePath(), path);
}

// A run's own inputs reach the resolution: the environment (relative to the working
// directory), the command line's ports and the settings file, each in its turn, as they were when
// the run began.
void TestPortNames::aRunResolvesEachSource()
{
    QTemporaryDir work;
    QVERIFY(QDir::setCurrent(work.path()));
    const QString path = serial::settingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // COM5 is later named by three sources and COM6 by two, so each step down in precedence can be
    // seen on one of them.
    file.write("COM5=/dev/from file\nCOM6=/dev/from file 6\n");
    // Closing writes out the buffered text; before that, readSettingsFile() could find the file
    // empty.
    file.close();

    qputenv("VR2750K_COM5", "com5");
    serial::Ports withOptions(serial::portSettings(
        serial::readSettingsFile(), {{5, "/dev/from cli"}, {6, "/dev/from cli 6"}}));
    QCOMPARE(withOptions.resolve("COM5").device, QDir(work.path()).filePath("com5"));
    QCOMPARE(withOptions.resolve("COM5").origin, PortOrigin::Environment);
    QCOMPARE(withOptions.resolve("COM6").device, QString("/dev/from cli 6"));
    QCOMPARE(withOptions.resolve("COM6").origin, PortOrigin::CommandLine);
    // A second run without command-line ports: COM6 now falls through to the settings file.
    serial::Ports ports(serial::portSettings(serial::readSettingsFile()));
    QCOMPARE(ports.resolve("COM6").device, QString("/dev/from file 6"));
    QCOMPARE(ports.resolve("COM6").origin, PortOrigin::SettingsFile);

    const serial::PortTable table = ports.table();
    QCOMPARE(table.entries.size(), serial::kPortCount);
    // Entries are counted from 0, so element 4 is COM5 and element 5 is COM6.
    QCOMPARE(table.entries.at(4).port.device, QDir(work.path()).filePath("com5"));
    QCOMPARE(table.entries.at(5).port.device, QString("/dev/from file 6"));
    QCOMPARE(table.settingsFilePath, path);
    QCOMPARE(ports.resolve("COM0").device, QString("COM0"));  // no port: a path

    // What changes once the run has begun counts from the next: the file edited, the variable
    // unset, the working directory left.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("COM6=/dev/edited\n");
    file.close();
    qunsetenv("VR2750K_COM5");
    // COM5 was given as a relative path. If it were completed only when asked for, it would now
    // point below the new working directory.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    QCOMPARE(ports.resolve("COM6").device, QString("/dev/from file 6"));
    QCOMPARE(ports.resolve("COM5").device, QDir(work.path()).filePath("com5"));
    // Only a newly built run reads the file again and sees the edited path.
    QCOMPARE(serial::Ports(serial::portSettings(serial::readSettingsFile())).resolve("COM6").device,
             QString("/dev/edited"));
}

void TestPortNames::presentPortsListedOnlyWhenNeeded_data()
{
    QTest::addColumn<QByteArray>("environment");  // VR2750K_COM1
    QTest::addColumn<Ports>("commandLine");
    QTest::addColumn<QByteArray>("settingsFile");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("listings");  // of the ports present, to find COM1's device

    const Ports none;
    QTest::newRow("environment") << QByteArray("/dev/ttyUSB7") << none << QByteArray()
                                 << "/dev/ttyUSB7" << 0;
    QTest::newRow("command line") << QByteArray() << Ports{{1, "/dev/ttyUSB8"}} << QByteArray()
                                  << "/dev/ttyUSB8" << 0;
    QTest::newRow("settings file") << QByteArray() << none << QByteArray("COM1=/dev/ttyUSB9\n")
                                   << "/dev/ttyUSB9" << 0;
    // Names for COM2 and COM3 do not help COM1, so the present ports have to be listed once, and
    // the only one found becomes COM1.
    QTest::newRow("another port named") << QByteArray() << Ports{{2, "/dev/ttyUSB8"}}
                                        << QByteArray("COM3=/dev/ttyUSB9\n") << "/dev/ttyUSB3"
                                        << 1;
    QTest::newRow("named nowhere") << QByteArray() << none << QByteArray() << "/dev/ttyUSB3" << 1;
}

// The ports present are listed for a port's device only when nothing else names that port (they
// come fourth); the table of the ports (the tooltips) lists them for the adapter's details.
void TestPortNames::presentPortsListedOnlyWhenNeeded()
{
    QFETCH(QByteArray, environment);
    QFETCH(Ports, commandLine);
    QFETCH(QByteArray, settingsFile);
    QFETCH(QString, device);
    QFETCH(int, listings);

    int listed = 0;
    if (!environment.isEmpty())
        qputenv("VR2750K_COM1", environment);
    // The file is closed at the end of this block, before the settings are read below. An empty
    // column leaves the run without a settings file.
    if (!settingsFile.isEmpty()) {
        const QString path = serial::settingsFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(settingsFile), qint64(settingsFile.size()));
    }
    // Replaces the search for real ports and counts how often it is asked for. The single adapter
    // it returns is the one expected where nothing names COM1.
    serial::Ports ports(serial::portSettings(serial::readSettingsFile(), commandLine), [&listed] {
        ++listed;
        return QList<PresentPort>{usb("/dev/ttyUSB3", "usb-Acme_RS485-if00-port0")};
    });

    // A path is no entry and needs no numbering, so it must not cause a listing.
    QCOMPARE(ports.resolve("/dev/ttyUSB5").device, QString("/dev/ttyUSB5"));
    QCOMPARE(listed, 0);
    QCOMPARE(ports.resolve("COM1").device, device);
    QCOMPARE(listed, listings);
    QCOMPARE(ports.resolve("COM1").device, device);
    QVERIFY(listed <= 1);  // kept while no device node comes or goes
    // The table needs the adapters' details, so by now a listing has been made even where a source
    // named COM1 and none was needed before.
    const serial::PortEntry entry = ports.table().entries.at(0);
    QCOMPARE(entry.port.device, device);
    // Details may appear only where COM1 is the listed adapter. The devices ttyUSB7 to ttyUSB9
    // match no present port and have none.
    QCOMPARE(entry.adapter && entry.adapter->description == QStringLiteral("USB-RS485 Cable"),
             device == "/dev/ttyUSB3");
    // Together with the upper limit above, this shows that the table did ask for the ports in the
    // rows that expected no listing until then.
    QVERIFY(listed >= 1);
}

// A listing is kept while the device nodes' stamp stays the same, and made again when it changes;
// where no stamp is known, every question lists them.
void TestPortNames::presentPortsListedAgainWhenTheNodesChange()
{
    int listed = 0;
    std::optional<QByteArray> stamp = QByteArray("1");
    // Each listing returns a device numbered by its count, so the answer itself tells which
    // listing it came from: ttyS1 from the first, ttyS2 from the second.
    serial::PresentPorts present(
        [&listed] {
            ++listed;
            return QList<PresentPort>{uart(QStringLiteral("/dev/ttyS%1").arg(listed))};
        },
        [&stamp] { return stamp; });
    // Building the object lists nothing; the first question does.
    QCOMPARE(listed, 0);
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS1"));
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS1"));
    QCOMPARE(listed, 1);
    stamp = QByteArray("2");
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS2"));
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS2"));
    QCOMPARE(listed, 2);
    // Without a stamp there is no telling whether the nodes have changed, so two questions make
    // two listings, the third and the fourth.
    stamp.reset();
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS3"));
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS4"));
    // This stamp was seen before, but the listings made since had none. The older listing must not
    // come back, so a fifth one is made.
    stamp = QByteArray("2");
    QCOMPARE(present.list().at(0).device, QString("/dev/ttyS5"));
    QCOMPARE(listed, 5);

    // With no stamp from the start, the first question lists them too, and so does each after.
    int unstamped = 0;
    serial::PresentPorts always([&unstamped] { ++unstamped; return QList<PresentPort>{}; },
                                [] { return std::optional<QByteArray>(); });
    (void)always.list();
    (void)always.list();
    QCOMPARE(unstamped, 2);
}

void TestPortNames::names()
{
    // Written out as a number, since other tests use the constant and would follow it unnoticed if
    // it changed.
    QCOMPARE(serial::kPortCount, 25);
    QCOMPARE(serial::portName(1), QString("COM1"));
    QCOMPARE(serial::portName(25), QString("COM25"));
}

// A name counts only in its one exact spelling; everything else gives 0, the number that stands
// for no entry.
void TestPortNames::numberOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");

    QTest::newRow("COM1") << "COM1" << 1;
    QTest::newRow("COM9") << "COM9" << 9;
    QTest::newRow("COM25") << "COM25" << 25;
    QTest::newRow("COM26") << "COM26" << 0;
    QTest::newRow("COM0") << "COM0" << 0;
    QTest::newRow("COM01") << "COM01" << 0;
    // Begins with the valid names COM1 and COM10, so it fails if only part of the text is read.
    QTest::newRow("COM100") << "COM100" << 0;
    QTest::newRow("com1") << "com1" << 0;
    QTest::newRow("COM") << "COM" << 0;
    QTest::newRow("COM1x") << "COM1x" << 0;
    QTest::newRow("COM-1") << "COM-1" << 0;
    QTest::newRow("blank before") << " COM1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestPortNames::numberOfName()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(serial::portNumber(name), number);
    // For a valid name the way back must give the same text. There is no name to compare for 0.
    if (number > 0)
        QCOMPARE(serial::portName(number), name);
}

// Provides a main() with a QCoreApplication, so the tests run without a display. The moc output is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
