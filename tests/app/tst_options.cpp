/*
 * Checks how the command line becomes an Options, and how its values are weighed against those of
 * the settings file. The table-driven tests put a program name before the row's arguments and hand
 * the list to parseOptions(), then compare the fields or a part of the refusal. The directory,
 * limit and language tests go one step further: they pass the parsed options, with a value
 * standing for the settings file, to the function that settles which of them counts. No file is
 * read and no state is kept between rows.
 */
#include "app/options.h"

#include <QTest>

using Ports = QMap<int, QString>;

// The tool's command line.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared, and calls a slot named X_data first to
    // fill the table that X then runs through row by row. A renamed test needs its _data slot
    // renamed with it.
    void parse_data();
    void parse();
    void echoPorts_data();
    void echoPorts();
    void texts();
    void logDirectory_data();
    void logDirectory();
    void logLimit_data();
    void logLimit();
    void language_data();
    void language();
};

// Rows up to "Qt's options pass" are accepted and compared in full. The rows after it are refused,
// and for them parse() looks only at the error text and endsAtOnce(), so their other columns are
// mere fillers.
void TestOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");  // after the program's name
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<Ports>("ports");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("error");  // a part of the refusal; empty: accepted

    QTest::newRow("nothing") << QStringList{} << false << false << Ports{} << QString()
                             << QString();
    QTest::newRow("--help") << QStringList{"--help"} << true << false << Ports{} << QString()
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << true << false << Ports{} << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << false << true << Ports{} << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << false << true << Ports{} << QString() << QString();
    // Both spellings of an option with a value. In "--port=COM25=/dev/ttyUSB0" the first = ends
    // the option's name and the second parts the port from its device, giving 25 and
    // "/dev/ttyUSB0".
    QTest::newRow("ports, repeated, blanks kept")
        << QStringList{"--port", "COM1=/tmp/site visit/COM 1", "--port=COM25=/dev/ttyUSB0"}
        << false << false << Ports{{1, "/tmp/site visit/COM 1"}, {25, "/dev/ttyUSB0"}} << QString()
        << QString();
    // Only the first = of the value splits it: COM2 gets "/tmp/a=b", not "/tmp/a".
    QTest::newRow("= inside the device") << QStringList{"--port", "COM2=/tmp/a=b"} << false
                                         << false << Ports{{2, "/tmp/a=b"}} << QString()
                                         << QString();
    // The map holds one device for a port, and a later --port replaces an earlier one without an
    // error.
    QTest::newRow("the same port twice: the last")
        << QStringList{"--port", "COM3=a", "--port", "COM3=b"} << false << false << Ports{{3, "b"}}
        << QString() << QString();
    QTest::newRow("--log") << QStringList{"--log", "/home/user/site logs"} << false << false
                           << Ports{} << "/home/user/site logs" << QString();
    // Options meant for Qt itself must not be refused as unknown. "-platform" also takes the next
    // word with it: left over, "offscreen" would be a stray argument, as "COM1" is further down.
    QTest::newRow("Qt's options pass")
        << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "--port", "COM1=x"}
        << false << false << Ports{{1, "x"}} << QString() << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << false << false << Ports{}
                                    << QString() << "bogus";
    // A refusal goes before --help: the row expects an error although help was asked for. The
    // message quotes the option without its dash.
    QTest::newRow("unknown option beside --help") << QStringList{"--help", "-x"} << false << false
                                                  << Ports{} << QString() << "'x'";
    QTest::newRow("a stray argument") << QStringList{"COM1"} << false << false << Ports{}
                                      << QString() << "'COM1'";
    QTest::newRow("--port without a value") << QStringList{"--port"} << false << false << Ports{}
                                            << QString() << "port";
    QTest::newRow("--port without =") << QStringList{"--port", "COM1"} << false << false << Ports{}
                                      << QString() << "'COM1'";
    // One past the highest port: COM25 is accepted above, COM26 is not. The refusal quotes the
    // whole value, device included, so that the user can find it on the command line.
    QTest::newRow("--port COM26") << QStringList{"--port", "COM26=/dev/x"} << false << false
                                  << Ports{} << QString() << "'COM26=/dev/x'";
    // The other end of the range: ports count from 1.
    QTest::newRow("--port COM0") << QStringList{"--port", "COM0=/dev/x"} << false << false
                                 << Ports{} << QString() << "COM0";
    QTest::newRow("--port lower case") << QStringList{"--port", "com1=/dev/x"} << false << false
                                       << Ports{} << QString() << "com1";
    // An empty device is an error, not a way to unset a port.
    QTest::newRow("--port empty device") << QStringList{"--port", "COM1="} << false << false
                                         << Ports{} << QString() << "COM1=";
    QTest::newRow("--log empty") << QStringList{"--log", ""} << false << false << Ports{}
                                 << QString() << "--log";
    // The whole sentence is compared here, so a change to its wording must be made in this row
    // too.
    QTest::newRow("--lang fr") << QStringList{"--lang", "fr"} << false << false << Ports{}
                               << QString() << "--lang takes en or zh, not 'fr'.";
    QTest::newRow("--lang without a value") << QStringList{"--lang"} << false << false << Ports{}
                                            << QString() << "lang";
    // A word that merely begins with "en" is no language, while "en_US" is accepted in
    // language_data().
    QTest::newRow("--lang english") << QStringList{"--lang=english"} << false << false << Ports{}
                                    << QString() << "'english'";
}

void TestOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    // The alias is needed in this macro: the comma in QMap<int, QString> would split it into two
    // arguments.
    QFETCH(Ports, ports);
    QFETCH(QString, log);
    QFETCH(QString, error);

    const Options options = parseOptions(QStringList{"vr2750k-tool"} + arguments);
    // The empty case needs its own branch, as every string contains the empty one: with contains()
    // alone, a row that should be accepted would pass even when refused.
    QVERIFY2(error.isEmpty() ? options.error.isEmpty() : options.error.contains(error),
             qPrintable(options.error));
    // The program has nothing to run after a help text, a version or a refusal; with only ports or
    // a log given it goes on.
    QCOMPARE(endsAtOnce(options), help || version || !error.isEmpty());
    // After a refusal the other fields are not compared, so this test sets no rule for what they
    // hold.
    if (!error.isEmpty())
        return;
    QCOMPARE(options.help, help);
    QCOMPARE(options.version, version);
    QCOMPARE(options.ports, ports);
    QCOMPARE(options.logDirectory, log);
}

void TestOptions::echoPorts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<QString>("error");  // a part of the refusal; empty: accepted

    QTest::newRow("none") << QStringList{} << QList<int>{} << QString();
    QTest::newRow("--echo COM3") << QStringList{"--echo", "COM3"} << QList<int>{3} << QString();
    // COM2 is named twice and listed once: the result is {2, 25}, not {2, 25, 2}.
    QTest::newRow("repeated, the same once")
        << QStringList{"--echo", "COM2", "--echo=COM25", "--echo", "COM2"} << QList<int>{2, 25}
        << QString();
    // --echo and --port may name the same port; neither option shuts out the other.
    QTest::newRow("beside --port") << QStringList{"--port", "COM1=/dev/ttyUSB0", "--echo", "COM1"}
                                   << QList<int>{1} << QString();
    // Unlike --port, --echo takes the COM number alone, under the same rules: capitals, and not
    // above 25.
    QTest::newRow("a device is no port") << QStringList{"--echo", "/dev/ttyUSB0"} << QList<int>{}
                                         << "--echo wants COMn";
    QTest::newRow("COM26") << QStringList{"--echo", "COM26"} << QList<int>{} << "'COM26'";
    QTest::newRow("lower case") << QStringList{"--echo", "com1"} << QList<int>{} << "'com1'";
    QTest::newRow("no value") << QStringList{"--echo"} << QList<int>{} << "--echo";
}

void TestOptions::echoPorts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, ports);
    QFETCH(QString, error);

    const Options options = parseOptions(QStringList{"vr2750k-tool"} + arguments);
    QVERIFY2(error.isEmpty() ? options.error.isEmpty() : options.error.contains(error),
             qPrintable(options.error));
    // Compared for refused rows too, unlike in parse(): a refused --echo must leave the list
    // empty.
    QCOMPARE(options.echoPorts, ports);
}

void TestOptions::texts()
{
    // The literals are joined by the compiler, so VR2750K_VERSION has to be defined as a quoted
    // string. The text ends with exactly one line break.
    QCOMPARE(versionText(), QStringLiteral("vr2750k-tool " VR2750K_VERSION "\n"));
    const QString help = helpText();
    // The entries without dashes, such as "log-limit=SIZE" and "echo=DEVICE", are the settings
    // file's spellings, which the help must explain beside the options. On a failure the message
    // is the entry that was not found.
    for (const char *option : {"--help", "--version", "--port COMn=DEVICE", "--log DIR",
                               "--log-limit SIZE", "log-limit=SIZE",
                               "--echo COMn", "echo=DEVICE",
                               "VR2750K_COMn", "ports.conf", "/dev/serial/by-id"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // Keeps the help readable on a terminal of 80 columns; a failure prints the line that is too
    // long.
    for (const QString &line : help.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestOptions::logDirectory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settingsFile");  // log=DIR of the settings file
    QTest::addColumn<QString>("directory");

    QTest::newRow("neither: no log") << QStringList{} << QString() << QString();
    QTest::newRow("settings file") << QStringList{} << "/var/log/site" << "/var/log/site";
    // A relative directory comes back as typed, not made absolute.
    QTest::newRow("--log") << QStringList{"--log", "here"} << QString() << "here";
    QTest::newRow("--log wins") << QStringList{"--log", "/tmp/b"} << "/tmp/a" << "/tmp/b";
}

void TestOptions::logDirectory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsFile);
    QFETCH(QString, directory);

    const Options options = parseOptions(QStringList{QStringLiteral("vr2750k-tool")} + arguments);
    // Without this check a refused command line could pass the first row, whose expected directory
    // is empty as well.
    QVERIFY(options.error.isEmpty());
    QCOMPARE(sessionLogDirectory(options, settingsFile), directory);
}

void TestOptions::logLimit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("settingsFile");  // log-limit= of the settings file; -1 for none
    QTest::addColumn<qint64>("limit");         // -1: the command line is refused

    // Sizes count in thousands, not in 1024s: 2G is 2000000000 bytes, and 500M below is 500000000.
    QTest::newRow("neither: 2G") << QStringList{} << qint64(-1) << qint64(2000000000);
    QTest::newRow("settings file") << QStringList{} << qint64(5000000) << qint64(5000000);
    QTest::newRow("--log-limit") << QStringList{"--log-limit", "500M"} << qint64(-1)
                                 << qint64(500000000);
    QTest::newRow("--log-limit wins") << QStringList{"--log-limit=1G"} << qint64(5000000)
                                      << qint64(1000000000);
    // Zero is refused like a word that is no size; it does not stand for "no limit".
    QTest::newRow("--log-limit 0") << QStringList{"--log-limit", "0"} << qint64(-1) << qint64(-1);
    QTest::newRow("--log-limit lots") << QStringList{"--log-limit", "lots"} << qint64(-1)
                                      << qint64(-1);
}

// The session log's limit: --log-limit, else log-limit= of the settings file, else 2G; a size
// that is none is refused.
void TestOptions::logLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, settingsFile);
    QFETCH(qint64, limit);

    const Options options = parseOptions(QStringList{QStringLiteral("vr2750k-tool")} + arguments);
    if (limit < 0) {
        QVERIFY2(options.error.startsWith(QStringLiteral("--log-limit takes a size such as 2G")),
                 qPrintable(options.error));
        return;
    }
    QVERIFY(options.error.isEmpty());
    // Empty when the row has -1, so that a missing setting is told apart from a number.
    std::optional<std::uint64_t> fromFile;
    if (settingsFile >= 0)
        fromFile = std::uint64_t(settingsFile);
    // QCOMPARE wants both sides of one type, hence the cast to the column's qint64.
    QCOMPARE(qint64(sessionLogLimit(options, fromFile)), limit);
}

// Lets the enum be a column of the test table. It must stand at global scope and before the first
// addColumn() or QFETCH that uses the type.
Q_DECLARE_METATYPE(i18n::Language)

void TestOptions::language_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settingsFile");  // lang= of the settings file
    QTest::addColumn<i18n::Language>("language");

    using L = i18n::Language;
    QTest::newRow("neither: Chinese") << QStringList{} << QString() << L::Chinese;
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << QString() << L::English;
    QTest::newRow("--lang=en_US") << QStringList{"--lang=en_US"} << QString() << L::English;
    QTest::newRow("--lang zh") << QStringList{"--lang", "zh"} << QString() << L::Chinese;
    QTest::newRow("lang=en") << QStringList{} << "en" << L::English;
    QTest::newRow("lang=zh") << QStringList{} << "zh" << L::Chinese;
    QTest::newRow("--lang zh beats lang=en") << QStringList{"--lang", "zh"} << "en" << L::Chinese;
    QTest::newRow("--lang en beats lang=zh") << QStringList{"--lang", "en"} << "zh" << L::English;
    // A repeated --lang is no error, and the last one counts, as with a port given twice.
    QTest::newRow("the last --lang") << QStringList{"--lang", "zh", "--lang", "en"} << QString()
                                     << L::English;
}

// The window's language: --lang, else lang= of the settings file, else (no locale set) Chinese.
void TestOptions::language()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsFile);
    QFETCH(i18n::Language, language);

    const Options options = parseOptions(QStringList{QStringLiteral("vr2750k-tool")} + arguments);
    // Each row here is a valid command line; the refused values of --lang are rows of
    // parse_data().
    QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
    QCOMPARE(i18n::chosenLanguage(i18n::Program::Window, options.language, settingsFile, {}),
             language);
}

// Runs the tests under a QCoreApplication, so no display is needed. The include below brings in
// moc's output, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
