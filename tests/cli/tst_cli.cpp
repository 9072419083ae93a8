/*
 * Runs the command line tool as a child process and compares its exit status, both output streams
 * and the requests that reach a simulated board with what is expected. initTestCase writes the
 * sample profiles and settings and starts one board that many tests share; tests that need faults,
 * other registers or a clean count start their own. Table rows name ports and folders by place
 * holders, which filled() replaces just before a run. The shared board keeps both its registers
 * and its record of requests from one test to the next, so a test has to empty the record and must
 * not disturb values that later rows read.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <memory>

#include "modbus/frame.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/frames.h"

namespace {

// Register words of the board most tests talk to: a setting of every display rule, negative ones
// included, and the probe voltage of the calibration's worked example.
const char *const kBoardRegisters = "6 65411\n7 1000\n8 5000\n9 12\n10 2352\n11 3000\n12 20000\n"
                                    "13 65533\n15 300\n16 2900\n17 5\n18 95\n20 350\n21 2100\n"
                                    "22 1\n23 4000\n";

// Station address 0xFA is 250, function 3, start register 0, one register. The board that answers
// this request is at address 1 in these tests, so the frame asks for an address without having to
// know it.
const QString kAddressRead = QStringLiteral("FA 03 00 00 00 01 91 81");
// A read of a single register, number 0x0A, which is row 10. That row holds 2352 in
// kBoardRegisters, the number the probe command has to print.
const QString kProbe = QStringLiteral("01 03 00 0A 00 01 A4 08");

} // namespace

// vr2750k as a user runs it: every command against the simulator, what it prints, its exit
// status, and the frames that reached the line, byte for byte.
class tst_Cli : public QObject
{
    Q_OBJECT

private:
    // Declared before m_board so that it is destroyed after it: the folder outlives the simulator
    // that was started with a file from it.
    QTemporaryDir m_dir;
    // Shared by the tests that need neither faults nor special registers. What a set or apply
    // writes here stays: row 23 changes from 4000 to 4660 and later to 5, while rows 6 and 9 are
    // only written with the words they already hold, because later rows still expect -1.25 and 12.
    Board m_board;
    // Kept as a member because dumpThenApply starts a second board from the same registers.
    QString m_registersFile;

    // Only builds a path inside m_dir; nothing is created, so the name may also stand for a file
    // that has to be missing.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Static, so that readJson can use it without an object. With `standardOutput` set, the
    // process writes to that file and the run's `out` stays empty.
    static Run run(const QStringList &args, const QStringList &environment = {}, int timeoutMs = 60000,
                   const QString &standardOutput = {})
    {
        return runCli(args, environment, timeoutMs, standardOutput);
    }

    // The arguments of a table row with its place holders filled in.
    QStringList filled(QStringList args, const QString &port) const
    {
        // Works on the copy taken by value, so the row's own list keeps its place holders.
        for (QString &a : args) {
            // Replaces the text anywhere in an argument, not just a whole one, so that
            // "VR2750K_COM7=$PORT" and "$DIR/good.profile" work too. Expected patterns go through
            // here as well, and there the path becomes part of the regular expression as it
            // stands.
            a.replace(QStringLiteral("$PORT"), port);
            a.replace(QStringLiteral("$DIR"), m_dir.path());
        }
        return args;
    }

    // Replaces what the file held. The file is closed when `f` goes out of scope, so its bytes are
    // there for a process started afterwards. A failed QVERIFY marks the test as failed but by
    // default returns from this helper only, not from the test that called it.
    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Returns the whole content in one piece; callers split it. A file that cannot be opened reads
    // as empty, so a comparison with text such as "old\n" fails for a missing file too.
    static QByteArray linesOfFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each call polls the board once, and that request stays in the board's record. A test that
    // compares frames afterwards has to empty the record first, as dumpThenApply does. A failed
    // run gives an empty object, in which every look-up yields an undefined value.
    static QJsonObject readJson(const QString &port)
    {
        const Run r = run({QStringLiteral("read"), QStringLiteral("--json"), QStringLiteral("--port"), port});
        if (r.exitCode != 0)
            return {};
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

private slots:
    // Qt Test calls this once before the first test. The order matters: the register file has to
    // exist before the board is started with it, and the board has to run before its path can go
    // into ports.conf.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_registersFile = file(QStringLiteral("board.registers"));
        writeFile(m_registersFile, kBoardRegisters);
        // Two traits that the dry run checks: 12.5 lies halfway between two whole numbers, and the
        // second line has a comment after its value. The settings are also not in row order (row
        // 9, then row 6), so the frames have to follow the profile.
        writeFile(file(QStringLiteral("good.profile")),
                  "# two settings\nsoil_temperature_offset = 12.5\nair_temperature_calibration = -1.25  # note\n");
        writeFile(file(QStringLiteral("bad.profile")),
                  "soil_temperature_offset = 5\n\nair_temperature_calibration = 11\n");
        writeFile(file(QStringLiteral("measurement.profile")), "co2 = 5\n");
        writeFile(file(QStringLiteral("twice.profile")), "co2_display_max = 5\nco2_display_max = 6\n");
        // The first line alone could be applied; the second names a live reading. The refusal
        // therefore has to come from a check of the whole profile before the first write.
        writeFile(file(QStringLiteral("live.profile")), "co2_display_max = 5\nsoil_moisture_voltage = 1200\n");
        writeFile(file(QStringLiteral("co2 voltage.profile")),
                  "co2_display_max = 5\nco2_voltage = 1200\n");
        // The literal is split after the byte-order mark because a hex escape takes every hex
        // digit that follows it: "\xBFco2" in one piece would read the "c" as part of the escape.
        writeFile(file(QStringLiteral("bom.profile")), "\xEF\xBB\xBF" "co2_display_max = 5\n");
        writeFile(file(QStringLiteral("wrap.profile")),
                  "co2_display_max = 5\nsoil_temperature_offset = -65535\n");
        QVERIFY(m_board.start({QStringLiteral("--registers"), m_registersFile}));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config/vr2750k")));
        // Ties COM5 to the shared board. A run sees this file only when XDG_CONFIG_HOME points to
        // $DIR/config, as the row "COMn from the settings file" does.
        writeFile(file(QStringLiteral("config/vr2750k/ports.conf")),
                  "# the board\nCOM5=" + m_board.path().toLocal8Bit() + "\n");
    }

    // Qt Test calls the function with the _data suffix first and then runs commands() once for
    // each row. The rows run in this order against the same board, so a row that sets a value is
    // seen by the rows after it.
    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("talks");          // the common options are added
        QTest::addColumn<QStringList>("frames");  // what must reach the line, in order
        QTest::addColumn<QString>("out");         // a pattern standard output must match
        QTest::addColumn<QString>("err");         // a pattern standard error must match; "" for empty
        const QStringList none;
        // The captions and units as the window shows them in the language chosen.
        const QString english = R"(^  0  air_temperature +[-\d.]+ °C   Air temperature\n)"
                                R"(  1  air_humidity +[-\d.]+ %RH  Air humidity\n)"
                                R"(  2  irradiance +\d+ W/m² Irradiance\n(.*\n){6})"
                                R"(  9  soil_temperature_offset +12 +Soil temperature offset\n)";
        // The six lines skipped by (.*\n){6} are rows 3 to 8, which brings the pattern to row 9.
        // It differs from the English one in the units as well as the captions: ℃ for °C, %Rh for
        // %RH and W/M2 for W/m².
        const QString chinese = R"(^  0  air_temperature +[-\d.]+ ℃    温度值\n)"
                                R"(  1  air_humidity +[-\d.]+ %Rh  湿度值\n)"
                                R"(  2  irradiance +\d+ W/M2 辐照度\n(.*\n){6})"
                                R"(  9  soil_temperature_offset +12 +土壤温度偏移\n)";
        // A single LANG entry is enough, because runProgram removes LC_ALL, LC_MESSAGES and
        // LANGUAGE, which would otherwise take precedence over it.
        const QStringList chineseLocale{"LANG=zh_CN.UTF-8"};
        QTest::newRow("read") << QStringList{"read"} << none << true << QStringList{kPollText}
                              << english << "";
        // Pairs the Chinese locale with the English pattern: the option has to win over the
        // environment. The two rows after it show each source of Chinese on its own.
        QTest::newRow("read --lang en on a Chinese locale")
            << QStringList{"read", "--lang", "en"} << chineseLocale << true << QStringList{kPollText}
            << english << "";
        QTest::newRow("read on a Chinese locale") << QStringList{"read"} << chineseLocale << true
                                                  << QStringList{kPollText} << chinese << "";
        QTest::newRow("read --lang zh") << QStringList{"read", "--lang", "zh"} << none << true
                                        << QStringList{kPollText} << chinese << "";
        // The reply is matched by length. Its first three bytes are fixed text, then come
        // kPollReplyBytes - 4 bytes each followed by a space, and one last byte without a space: 3
        // + (n - 4) + 1 = n bytes. The first arg() call fills %1 and %2 together, so the second
        // one is left with %3.
        QTest::newRow("read -v traces both frames")
            << QStringList{"read", "-v"} << none << true << QStringList{kPollText} << "co2_display_max"
            << QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d{6} > %1\n)"
                              R"(\d\d:\d\d:\d\d\.\d{6} < %2 (\w\w ){%3}\w\w\n$)")
                   .arg(kPollText, hexText(pollReplyHolding(0).left(3)))
                   .arg(kPollReplyBytes - 4);
        // Row 8 holds the word 5000 and is shown in steps of 0.0001 with four decimals, hence
        // 0.5000.
        QTest::newRow("get by row") << QStringList{"get", "8"} << none << true << QStringList{kPollText}
                                    << "^0.5000\n$" << "";
        // The word 65411 is read as signed: 65411 - 65536 = -125, and in steps of 0.01 that is
        // -1.25.
        QTest::newRow("get by name, negative")
            << QStringList{"get", "air_temperature_calibration"} << none << true << QStringList{kPollText}
            << "^-1.25\n$" << "";
        // The caption names row 13. Its word 65533 is printed as it is, not as -3, so this row is
        // not treated as signed.
        QTest::newRow("get by caption") << QStringList{"get", "土壤水分偏移值"} << none << true
                                        << QStringList{kPollText} << "^65533\n$" << "";
        // 4660 is 0x1234, visible as "12 34" in the frame. The register 0x0A11 is 0x0A00 plus 17,
        // and 17 is row 23 counted from row 6, the first setting. The poll after the write is the
        // read-back behind "(verified)".
        QTest::newRow("set writes, then reads back")
            << QStringList{"set", "23", "4660"} << none << true
            << QStringList{"01 06 0A 11 12 34 D7 60", kPollText} << R"(^23 co2_display_max = 4660 \(verified\)\n$)" << "";
        // -1.25 in steps of 0.01 is -125, and 65536 - 125 = 65411 = 0xFF83. The board already
        // holds this word, so the rows that expect -1.25 later are not disturbed.
        QTest::newRow("set a negative calibration")
            << QStringList{"set", "6", "-1.25"} << none << true
            << QStringList{hex(modbus::settingWriteRequest(1, 0, 0xFF83)), kPollText}
            << R"(^6 air_temperature_calibration = -1.25 \(verified\)\n$)" << "";
        // 12.5 lies exactly between 12 and 13 and goes to the even one, 12. Rounding halves up
        // would send 13, and the later rows that read row 9 expect 12.
        QTest::newRow("set ties to even") << QStringList{"set", "soil_temperature_offset", "12.5"} << none << true
                                          << QStringList{hex(modbus::settingWriteRequest(1, 3, 12)), kPollText}
                                          << "= 12 \\(verified\\)" << "";
        QTest::newRow("address") << QStringList{"address"} << none << true << QStringList{kAddressRead}
                                 << "^1\n$" << "";
        QTest::newRow("probe") << QStringList{"probe"} << none << true << QStringList{kProbe} << "^2352\n$" << "";
        // Only uh is given, as 352, so ul has to come from the board: one read of row 10, which
        // holds 2352. The next row gives the same two numbers in swapped roles, which is why its
        // results differ.
        QTest::newRow("calibrate reads the voltage not given")
            << QStringList{"calibrate", "--uh", "352"} << none << true << QStringList{kProbe}
            << "\n7 air_humidity_calibration = -5805\n8 soil_temperature_coefficient = 12144\n" << "";
        // With both voltages on the command line there is nothing to ask, so the frame list is
        // empty although a port is given.
        QTest::newRow("calibrate from given voltages sends nothing")
            << QStringList{"calibrate", "--ul", "352", "--uh", "2352"} << none << true << QStringList{}
            << "\n7 air_humidity_calibration = 5804\n8 soil_temperature_coefficient = 10574\n" << "";
        // The text keeps the value as the profile has it, 12.5, while the frame beside it carries
        // the rounded word 12. The frames go to standard output only; the empty list checks that
        // none reaches the board.
        QTest::newRow("apply --dry-run shows the frames only")
            << QStringList{"apply", "--dry-run", "$DIR/good.profile"} << none << true << QStringList{}
            << QString("^%1  soil_temperature_offset = 12.5\n%2  air_temperature_calibration = -1.25\n$")
                   .arg(hex(modbus::settingWriteRequest(1, 3, 12)), hex(modbus::settingWriteRequest(1, 0, 0xFF83)))
            << "";
        // The reply to the single address read settles the scan at this baud rate, so addresses 1
        // to 3 are not asked one by one. A good run still writes to standard error here, namely
        // its plan, so the row has an err pattern.
        QTest::newRow("scan: one board answers the address read") << QStringList{"scan", "--from", "1", "--to", "3"}
                                                                  << none << true << QStringList{kAddressRead}
                                                                  << "^address 1 baud 9600\n$"
                                                                  << "^vr2750k: scan: an address read at 9600 baud, ";
        // `talks` is false although a frame is expected: it only decides whether the common
        // options are added, and this row brings its own --port.
        QTest::newRow("COMn as the window resolves it")
            << QStringList{"get", "9", "--port", "COM7"} << QStringList{"VR2750K_COM7=$PORT"} << false
            << QStringList{kPollText} << "^12\n$" << "";
        QTest::newRow("COMn from the settings file")
            << QStringList{"get", "9", "--port", "COM5"} << QStringList{"XDG_CONFIG_HOME=$DIR/config"} << false
            << QStringList{kPollText} << "^12\n$" << "";
        // The expected text contains $PORT, which is why commands() passes the pattern through
        // filled() too. The list may start with other ports, so the entry may begin at any line.
        QTest::newRow("ports lists a COMn device") << QStringList{"ports"} << QStringList{"VR2750K_COM7=$PORT"}
                                                   << false << QStringList{} << "(^|\n)COM7  $PORT\n" << "";
        QTest::newRow("apply --dry-run reads a profile with a byte-order mark")
            << QStringList{"apply", "--dry-run", "$DIR/bom.profile"} << none << true << QStringList{}
            << QString("^%1  co2_display_max = 5\n$").arg(hex(modbus::settingWriteRequest(1, 17, 5))) << "";
        QTest::newRow("help set") << QStringList{"help", "set"} << none << false << QStringList{}
                                  << "^usage: vr2750k set ROW\\|NAME VALUE\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << none << false << QStringList{}
                                   << "^vr2750k \\d+\\.\\d+" << "";
    }

    // Runs one row: completes the arguments, starts the tool, then checks status, standard output,
    // standard error and finally the frames. Only successful commands belong in this table, since
    // the status has to be 0; refusals are in badInput and failures on the line in faults.
    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, environment);
        QFETCH(bool, talks);
        QFETCH(QStringList, frames);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Appended after the row's own words, so the options also have to be understood behind a
        // command's arguments. Attempts are limited to 300 ms to keep a failing row short.
        if (talks)
            args << "--port" << "$PORT" << "--timeout" << "300";
        const Run r = run(filled(args, m_board.path()), filled(environment, m_board.path()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression(filled({out}, m_board.path()).front()).match(r.out).hasMatch(), qPrintable(r.out));
        // An empty pattern would match any text, so "" is turned into an exact comparison with
        // nothing.
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        // newRequests waits for the expected number and then goes on listening until 150 ms pass
        // without a request, so one frame too many fails like one too few. It also empties the
        // record for the next row.
        QCOMPARE(m_board.newRequests(frames.size()), frames);
    }

    // The machine outputs read back as JSON and CSV, and agree with each other.
    void machineOutput()
    {
        // The JSON object holds each register three ways: "values" by name, "words" as the raw
        // 16-bit numbers in row order, and "window" as the window displays them. Row 6 shows the
        // difference: -1.25 in "values" and 65411 in "words".
        const QJsonObject json = readJson(m_board.path());
        QCOMPARE(json.value("address").toInt(), 1);
        const QJsonObject values = json.value("values").toObject();
        QCOMPARE(values.size(), registers::kRegisterCount);
        QCOMPARE(values.value("air_temperature_calibration").toDouble(), -1.25);
        QCOMPARE(values.value("soil_temperature_coefficient").toDouble(), 0.5);
        QCOMPARE(values.value("soil_moisture_offset").toInt(), 65533);
        const QJsonArray words = json.value("words").toArray();
        QCOMPARE(words.size(), registers::kRegisterCount);
        QCOMPARE(words.at(6).toInt(), 65411);

        // A second read of the same board in the other format. It is compared below with the JSON
        // of the first, which works because the simulator was started with --fixed and its words
        // stay as they are.
        const Run r = run({"read", "--csv", "--port", m_board.path()});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList header = lines[0].split(','), row = lines[1].split(',');
        QCOMPARE(header.size(), 1 + 2 * registers::kRegisterCount);  // the address, the values, the words
        QCOMPARE(row.size(), header.size());
        QCOMPARE(header.front(), QStringLiteral("address"));
        // Column 0 is the address, so register row i - 1 has its value in column i and its word
        // kRegisterCount columns further on. For row 6 that is column 7 and column kRegisterCount
        // + 7.
        for (int i = 1; i <= registers::kRegisterCount; ++i) {
            QCOMPARE(header[registers::kRegisterCount + i], header[i] + "_word");
            QCOMPARE(row[registers::kRegisterCount + i].toInt(), words.at(i - 1).toInt());
        }
        QCOMPARE(json.value("window").toObject().size(), registers::kRegisterCount);
        for (int i = 1; i <= registers::kRegisterCount; ++i) {
            // i is a column, one more than the row: 11, 15 and 20 stand for rows 10, 14 and 19.
            // Their words are still compared in the loop above.
            if (i == 11 || i == 15 || i == 20)
                continue;  // the live voltages
            QCOMPARE(row[i].toDouble(), values.value(header[i]).toDouble());
        }
        // Compared as text, because the number of decimals matters here: the comparison of numbers
        // in the loop would accept 0.5 as well.
        QCOMPARE(row[header.indexOf("soil_temperature_coefficient")], QStringLiteral("0.5000"));
        // Throws away the two polls made above; the next test compares the record exactly and
        // would find them in it.
        m_board.newRequests();
    }

    // The four names differ in what they resolve to. COM7 goes through the environment to a
    // missing device, "com7" is a link in the working directory, and the last two are paths at
    // which no file exists.
    void portNameSpeltOneWay_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");  // a pattern standard error must match; "" for empty

        // COM7 stands for a device that is missing; "com7" in the working directory is a link to
        // the board.
        QTest::newRow("COM7: the port") << "COM7" << 3 << "^vr2750k: cannot open .*/no board: no such port";
        // The only row that succeeds. A comparison that ignored case would take it for COM7 and
        // end at the missing device with status 3.
        QTest::newRow("com7: a path, as in the window") << "com7" << 0 << "";
        QTest::newRow("COM07: a path") << "COM07" << 3 << "^vr2750k: cannot open COM07: no such port";
        // One beyond COM25, the last port name, so the text is taken as a path and the message
        // shows it unchanged.
        QTest::newRow("COM26: a path") << "COM26" << 3 << "^vr2750k: cannot open COM26: no such port";
    }

    // A port is named "COM1" to "COM25" and no other way, as in the window's --port and settings
    // file; any other text is a device's path.
    void portNameSpeltOneWay()
    {
        QFETCH(QString, port);
        QFETCH(int, exitCode);
        QFETCH(QString, err);

        const QString before = QDir::currentPath();
        // The tool inherits this working directory, and the relative path "com7" is looked up in
        // it.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // The working directory belongs to the whole test process. The guard puts it back even
        // when a failed QVERIFY or QCOMPARE leaves the function early.
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        // The function runs once for each row and QFile::link does not replace an existing name,
        // so the link of the row before has to go first.
        QFile::remove(file(QStringLiteral("com7")));
        QVERIFY(QFile::link(m_board.path(), file(QStringLiteral("com7"))));

        // The name "no board" is not created in the folder, so a run that resolves to COM7 fails
        // with that path in its message. This is how a row can tell the port name from the path.
        const Run r = run({"get", "9", "--port", port, "--timeout", "300"},
                          {"VR2750K_COM7=" + file(QStringLiteral("no board"))});
        QCOMPARE(r.exitCode, exitCode);
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        // For a refused name it is also checked that the shared board was not reached by some
        // other way.
        QCOMPARE(m_board.newRequests(exitCode == 0 ? 1 : 0), exitCode == 0 ? QStringList{kPollText} : QStringList{});
    }

    // Each row is a command line that has to be refused before a request is sent. `lang` becomes
    // LANG, and `err` is a pattern for a part of the single line on standard error. Many rows use
    // values just outside a limit, so a limit that moves shows up here.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("err");
        const QString c = "C.UTF-8";
        // Row 6 is the first setting, number 0, and its range is -10 to 10. The next row repeats
        // the input to see the same refusal in the window's own Chinese words.
        QTest::newRow("setting 0 beyond 10") << QStringList{"set", "6", "10.5"} << c << "this setting takes -10 to 10";
        QTest::newRow("the window's text on a Chinese locale")
            << QStringList{"set", "6", "10.5"} << "zh_CN.UTF-8" << "你输入的值有误，正确的值范围为-10到10!";
        QTest::newRow("letters") << QStringList{"set", "9", "12a"} << c << "not a number";
        QTest::newRow("letters, Chinese") << QStringList{"set", "9", "12a"} << "zh_CN.UTF-8"
                                          << "你输入的值有误，请输入0-9的数据，不能含字母！";
        // Row 8 counts in steps of 0.0001, so 7 would need the word 70000, more than the 65535
        // that a register holds. The largest value it can take is 6.5535.
        QTest::newRow("no register word") << QStringList{"set", "8", "7"} << c << "cannot be written";
        QTest::newRow("set row 9 -65535: its word would wrap twice")
            << QStringList{"set", "9", "-65535"} << c
            << "^vr2750k: the value is out of range and cannot be written to the board$";
        QTest::newRow("a profile line whose word would wrap twice")
            << QStringList{"apply", "$DIR/wrap.profile"} << c
            << "wrap.profile: line 2: row 9 soil_temperature_offset = -65535: the value is out of "
               "range";
        QTest::newRow("a measurement") << QStringList{"set", "3", "1"} << c << "row 3 is a measurement";
        // Rows are counted from 0, so the number of registers is the first number that is not a
        // row.
        QTest::newRow("no such row")
            << QStringList{"get", QString::number(registers::kRegisterCount)} << c << "no register";
        QTest::newRow("missing value") << QStringList{"set", "6"} << c << "usage: vr2750k set";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << c << "unknown command";
        QTest::newRow("option of another command") << QStringList{"read", "--dry-run"} << c << "does not go with read";
        QTest::newRow("bad baud") << QStringList{"read", "--baud", "1234"} << c << "--baud takes";
        QTest::newRow("bad timeout") << QStringList{"read", "--timeout", "x"} << c << "--timeout takes";
        QTest::newRow("bad address") << QStringList{"read", "--address", "0"} << c << "--address takes";
        QTest::newRow("new address 251") << QStringList{"address", "--set", "251"} << c << "1 to 250";
        // 0.9 checks the rounding as well as the range: rounded to the nearest whole number it
        // would become 1, a valid address, and the board would be given it.
        QTest::newRow("new address 0, Chinese") << QStringList{"address", "--set", "0.9"} << "zh_CN.UTF-8"
                                                << "请指定正确的设备地址，正确值范围为1-250$";
        // The voltages are spelt differently, 352 and 352.0, so they have to be compared as
        // numbers. Their difference is zero, and the message is the one about a division by zero.
        QTest::newRow("equal voltages") << QStringList{"calibrate", "--ul", "352", "--uh", "352.0"} << "zh_CN.UTF-8" << "除数不能为零";
        QTest::newRow("resistance not a number") << QStringList{"calibrate", "--uh", "352", "--rl", "abc"} << c << "not a number";
        QTest::newRow("no voltage given") << QStringList{"calibrate"} << c << "give --ul or --uh";
        QTest::newRow("a bad profile sends nothing") << QStringList{"apply", "$DIR/bad.profile"} << c
                                                     << "bad.profile: line 3: row 6 air_temperature_calibration = 11: .*-10 to 10";
        QTest::newRow("profile names a measurement") << QStringList{"apply", "$DIR/measurement.profile"} << c << "line 1: co2 is a measurement";
        QTest::newRow("profile names one twice") << QStringList{"apply", "$DIR/twice.profile"} << c << "line 2: co2_display_max is given twice";
        QTest::newRow("no profile") << QStringList{"apply", "$DIR/none.profile"} << c << "cannot read";
        // Status 2 and no request: the target is checked before the board is read, so a wrong path
        // does not cost a poll.
        QTest::newRow("dump into a missing folder") << QStringList{"dump", "$DIR/none/board.profile"} << c
                                                    << "cannot write .*/none/board.profile: cannot make a file in .*/none/: No such file";
        QTest::newRow("set row 10, a live reading") << QStringList{"set", "10", "2352"} << c
                                                    << "row 10 soil_temperature_voltage is a live reading, which the window cannot write$";
        QTest::newRow("set row 14 by name") << QStringList{"set", "soil_moisture_voltage", "1"} << c
                                            << "row 14 soil_moisture_voltage is a live reading";
        QTest::newRow("a profile line for row 14") << QStringList{"apply", "$DIR/live.profile"} << c
                                                   << "live.profile: line 2: row 14 soil_moisture_voltage is a live reading";
        // The window writes row 19; the board overwrites it with what it measures, so that no
        // read-back could verify the write.
        const QString overwritten = "row 19 co2_voltage is a live reading, which the board "
                                    "overwrites with what it measures: its write could not be "
                                    "verified$";
        // Anchored at both ends, so the refusal has to be the whole line. The two rows after it
        // use the same text behind no prefix and behind the profile's name and line.
        QTest::newRow("set row 19, a live reading") << QStringList{"set", "19", "1200"} << c
                                                    << "^vr2750k: " + overwritten;
        QTest::newRow("set row 19 by name") << QStringList{"set", "co2_voltage", "1200"} << c
                                            << overwritten;
        QTest::newRow("a profile line for row 19")
            << QStringList{"apply", "$DIR/co2 voltage.profile"} << c
            << "co2 voltage.profile: line 2: " + overwritten;
        QTest::newRow("monitor --retries") << QStringList{"monitor", "--retries", "3", "--count", "1"} << c
                                           << "option --retries does not go with monitor";
        QTest::newRow("scan from above to") << QStringList{"scan", "--from", "9", "--to", "3"} << c << "above --to";
        // How the words are read: options anywhere, "--" ends them, a value by "=" or the next word.
        QTest::newRow("-- ends the options") << QStringList{"get", "--", "--json"} << c << "^vr2750k: usage: vr2750k get ";
        // A word that starts with a minus sign and is a number must not be taken for an option.
        // The refusal by range shows that -11 arrived as the value.
        QTest::newRow("a negative number is an argument") << QStringList{"set", "6", "-11"} << c << "this setting takes -10 to 10";
        QTest::newRow("--help with a value is no option") << QStringList{"read", "--help=1"} << c << "unknown option --help ";
        QTest::newRow("a switch given a value") << QStringList{"read", "--json=1"} << c << "option --json takes no value";
        // With read, --csv takes no file name, so "x" is left over as an argument, which read does
        // not accept.
        QTest::newRow("--csv is a switch with read") << QStringList{"read", "--csv", "x"} << c << "usage: vr2750k read";
        // The option comes before the command that decides whether it takes a value. Read as a
        // switch, it would leave never.csv to be taken for the command. The complaint about
        // --count shows that the words before it were understood.
        QTest::newRow("--csv before monitor takes its file")
            << QStringList{"--csv", "$DIR/never.csv", "monitor", "--count", "0"} << c << "--count takes a count of polls";
        // A list separated by commas is right for scan, which takes several rates, so the check
        // depends on the command.
        QTest::newRow("one baud rate outside scan") << QStringList{"read", "--baud", "9600,19200"} << c << "--baud takes one of 2400";
    }

    // Bad options and bad values: status 2, one line on standard error, nothing on the line.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, err);
        // Added behind the row's words even where the row contains "--". There the option and the
        // path are plain arguments too, so "get -- --json" has three arguments instead of one and
        // is answered with the usage.
        args << "--port" << m_board.path();
        const Run r = run(filled(args, m_board.path()), {"LANG=" + lang});
        // Status 2 stands for a command line or profile that was refused, as opposed to 1 for a
        // failure on the line and 3 for a port that cannot be opened.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        // One line break in total, so the message is a single line; a second one, such as a full
        // usage text, would fail here.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.startsWith("vr2750k: "), qPrintable(r.err));
        QVERIFY2(QRegularExpression(err, QRegularExpression::MultilineOption).match(r.err).hasMatch(), qPrintable(r.err));
        // With nothing expected, newRequests still listens for 150 ms, so a frame sent just before
        // the tool ended is noticed.
        QCOMPARE(m_board.newRequests(), QStringList());
    }

    // apply reads a profile, and nothing else: a device, a pipe, a folder or a file larger than
    // any profile is refused before it is read (a device such as /dev/zero would never end, a pipe
    // would wait for a writer), with status 2 and nothing sent.
    void applyReadsOnlyAProfile_data()
    {
        // The rows come in two kinds: paths that are not regular files, and files on either side
        // of the size limit.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");  // a pattern standard error must match; "" for empty
        constexpr int kLargest = 64 * 1024;
        const QByteArray line = "co2_display_max = 5\n";
        // Fills the file to the limit exactly. The setting's line has 20 bytes, so 65536 - 20 - 1
        // = 65515 signs and one line break come before it. The setting is last, so it is found
        // only if the file is read to its end.
        const QByteArray comments = QByteArray(kLargest - line.size() - 1, '#') + '\n';
        writeFile(file(QStringLiteral("largest.profile")), comments + line);
        // One more sign at the front makes 65537 bytes, the smallest size that is refused.
        writeFile(file(QStringLiteral("too large.profile")), "#" + comments + line);
        const QString pipe = file(QStringLiteral("pipe.profile"));
        // mkfifo fails when the name exists, so a pipe left by an earlier call is removed first.
        QFile::remove(pipe);
        // Nobody opens this pipe for writing, so a plain open for reading would block. Only a
        // check of the file type before that lets the run end.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString notRegular = ": is not a regular file\n$";
        QTest::newRow("/dev/zero") << "/dev/zero" << 2
                                   << "^vr2750k: cannot read /dev/zero" + notRegular;
        QTest::newRow("a pipe") << "$DIR/pipe.profile" << 2
                                << "^vr2750k: cannot read .*/pipe.profile" + notRegular;
        QTest::newRow("a folder") << "$DIR" << 2 << "^vr2750k: cannot read .*" + notRegular;
        QTest::newRow("one byte beyond 64 KiB") << "$DIR/too large.profile" << 2
            << "^vr2750k: cannot read .*/too large.profile: larger than a profile can be "
               "\\(at most 65536 bytes\\)\n$";
        // The limit belongs to the permitted sizes: 65536 bytes are accepted and the setting at
        // the end is applied.
        QTest::newRow("64 KiB is read") << "$DIR/largest.profile" << 0 << "";
    }

    void applyReadsOnlyAProfile()
    {
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // A refusal comes at once; reading /dev/zero to its end would not end.
        const Run r = run(filled({"apply", file, "--port", "$PORT"}, m_board.path()), {}, 5000);
        // A run that hangs is killed after the 5 seconds given above and reports -1, which fails
        // here.
        QCOMPARE(r.exitCode, exitCode);
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        if (exitCode != 0) {
            QCOMPARE(r.out, QString());
            QCOMPARE(m_board.newRequests(), QStringList());
            return;
        }
        QCOMPARE(r.out, QStringLiteral("co2_display_max = 5 (verified)\n"));
        // Two frames for one setting: the write of 5 to setting 17, which is row 23, and the poll
        // that reads it back. Row 23 of the shared board holds 5 from here on.
        QCOMPARE(m_board.newRequests(2),
                 (QStringList{hex(modbus::settingWriteRequest(1, 17, 5)), kPollText}));
    }

    // The language: --lang, else the settings file's lang=, else the locale's: Chinese on a
    // Chinese locale, English on any other and on C. $CONFIG is a settings folder holding
    // `settings`.
    void language_data()
    {
        // The rows try the three sources of the language alone and against each other. Most use a
        // refused value, because its message differs between the languages and no board is needed
        // to get it.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");      // LANG
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");       // a pattern standard output must match
        QTest::addColumn<QString>("err");       // the whole of standard error, a pattern
        const QString c = "C.UTF-8", zh = "zh_CN.UTF-8";
        const QByteArray none;
        // Used in front of --lang and behind it, so the position of the option is varied too.
        const QStringList outOfRange{"set", "6", "10.5", "--port", "$PORT"};
        const QString chineseRefusal = "^vr2750k: 你输入的值有误，正确的值范围为-10到10!\n$";
        const QString englishRefusal = "^vr2750k: the value is out of range: this setting takes -10 to 10\n$";
        QTest::newRow("--lang zh: the window's refusal") << QStringList{"--lang", "zh"} + outOfRange << c << none
                                                        << 2 << "^$" << chineseRefusal;
        QTest::newRow("--lang=zh after the command") << outOfRange + QStringList{"--lang=zh"} << c << none << 2
                                                     << "^$" << chineseRefusal;
        QTest::newRow("--lang en on a Chinese locale") << outOfRange + QStringList{"--lang", "en"} << zh << none
                                                       << 2 << "^$" << englishRefusal;
        QTest::newRow("lang=zh of the settings file") << outOfRange << c << QByteArray("lang=zh\n") << 2 << "^$"
                                                      << chineseRefusal;
        // The spaces around the equals sign differ from the row above, so that spelling of the
        // settings file is covered as well.
        QTest::newRow("--lang en beats lang=zh") << QStringList{"--lang", "en"} + outOfRange << zh
                                                 << QByteArray("lang = zh\n") << 2 << "^$" << englishRefusal;
        QTest::newRow("--lang zh beats lang=en") << QStringList{"--lang", "zh"} + outOfRange << c
                                                 << QByteArray("lang=en\n") << 2 << "^$" << chineseRefusal;
        QTest::newRow("lang=en beats the Chinese locale") << outOfRange << zh << QByteArray("lang=en\n") << 2
                                                          << "^$" << englishRefusal;
        QTest::newRow("a Chinese locale: the window's refusal") << outOfRange << zh << none << 2 << "^$"
                                                               << chineseRefusal;
        QTest::newRow("a Chinese locale: the rest in Chinese")
            << QStringList{"get", "9", "--port", "$DIR/no port"} << zh << none << 3 << "^$"
            << "^vr2750k: 无法打开 .*/no port：没有该端口（适配器是否已插好？）\n$";
        QTest::newRow("LANG=C: English") << QStringList{"get", "9", "--port", "$DIR/no port"} << c << none
                                         << 3 << "^$"
                                         << "^vr2750k: cannot open .*/no port: no such port \\(is the adapter plugged in\\?\\)\n$";
        QTest::newRow("LANG=C: the English refusal") << outOfRange << "C" << none << 2 << "^$" << englishRefusal;
        QTest::newRow("an English locale") << outOfRange << "en_US.UTF-8" << none << 2 << "^$" << englishRefusal;
        QTest::newRow("a locale without a catalogue: English") << outOfRange << "fr_FR.UTF-8" << none << 2
                                                               << "^$" << englishRefusal;
        QTest::newRow("--lang zh: a port that is not there")
            << QStringList{"--lang", "zh", "get", "9", "--port", "$DIR/no port"} << c << none << 3 << "^$"
            << "^vr2750k: 无法打开 .*/no port：没有该端口（适配器是否已插好？）\n$";
        // The shared board is at address 1, so nobody answers for address 9. The message counts
        // three attempts, the default, and with 50 ms each the row is soon over.
        QTest::newRow("--lang zh: no reply")
            << QStringList{"--lang", "zh", "get", "9", "--port", "$PORT", "--address", "9", "--timeout", "50"}
            << c << none << 1 << "^$" << "^vr2750k: 地址 9：无应答（尝试 3 次）\n$";
        // The faulty --baud comes before --lang. The message can only be in Chinese if the
        // language is looked for in the whole command line before the first error is reported.
        QTest::newRow("--lang zh: the rest of the command line in it")
            << QStringList{"--baud", "1234", "read", "--lang", "zh"} << c << none << 2 << "^$"
            << "^vr2750k: --baud 的取值应为：2400、4800、9600、19200、38400 之一，而不是“1234”\n$";
        // The system's reason in the language of its message: the catalogue's for the common ones.
        QTest::newRow("--lang zh: a profile that is not there")
            << QStringList{"--lang", "zh", "apply", "$DIR/none.profile"} << c << none << 2 << "^$"
            << "^vr2750k: 无法读取 .*/none.profile：没有该文件或目录\n$";
        // A message in three parts: the target, the folder in which the file was to be made, and
        // the system's reason. All of them have to be Chinese.
        QTest::newRow("--lang zh: a folder that is not there")
            << QStringList{"--lang", "zh", "dump", "$DIR/none/board.profile", "--port", "$PORT"}
            << c << none << 2 << "^$"
            << "^vr2750k: 无法写入 .*/none/board.profile：无法在 .*/none/ 中创建文件："
               "没有该文件或目录\n$";
        QTest::newRow("a Chinese locale: the system's reason in Chinese too")
            << QStringList{"apply", "$DIR/none.profile"} << zh << none << 2 << "^$"
            << "^vr2750k: 无法读取 .*/none.profile：没有该文件或目录\n$";
        // A folder as the port gives a reason for which there is no Chinese text, so the sentence
        // is Chinese and the reason stays as the system words it.
        QTest::newRow("--lang zh: a reason without Chinese stays the system's English")
            << QStringList{"--lang", "zh", "get", "9", "--port", "$DIR"} << c << none << 3 << "^$"
            << "^vr2750k: 无法打开 .*：Is a directory\n$";
        QTest::newRow("--lang fr is refused") << QStringList{"--lang", "fr"} + outOfRange << c << none << 2 << "^$"
                                              << "^vr2750k: --lang takes en or zh, not \"fr\"\n$";
        // --version alone would succeed; the wrong language still has to be refused, and nothing
        // is printed on standard output.
        QTest::newRow("--lang fr is refused with --version") << QStringList{"--version", "--lang", "fr"} << c
                                                             << none << 2 << "^$" << "--lang takes en or zh";
        QTest::newRow("--lang goes with --version") << QStringList{"--lang", "zh", "--version"} << c << none << 0
                                                    << "^vr2750k \\d+\\.\\d+\n$" << "^$";
        QTest::newRow("--lang goes with help") << QStringList{"help", "ports", "--lang", "en"} << zh << none << 0
                                               << "^usage: vr2750k ports\n" << "^$";
        QTest::newRow("--lang needs a value") << QStringList{"read", "--lang"} << c << none << 2 << "^$"
                                              << "^vr2750k: option --lang needs a value\n$";
    }

    void language()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QByteArray, settings);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // A fresh settings folder for each row. It is handed to the tool even when it is empty,
        // which keeps the ports.conf of the person running the tests, and any lang= in it, out of
        // the result.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // Empty text means no settings file at all, not an empty one.
        if (!settings.isEmpty()) {
            QVERIFY(QDir(config.path()).mkpath(QStringLiteral("vr2750k")));
            writeFile(config.filePath(QStringLiteral("vr2750k/ports.conf")), settings);
        }
        const Run r = run(filled(args, m_board.path()), {"LANG=" + lang, "XDG_CONFIG_HOME=" + config.path()});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QRegularExpression(out).match(r.out).hasMatch(), qPrintable(r.out));
        QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        // Requests are not part of this test, but the row for address 9 does send some to the
        // shared board. They are dropped so that the next test starts with an empty record.
        m_board.newRequests();
    }

    // `simArgs` tells a new simulator which fault to show and how often. `frames` is the full list
    // of requests, so it shows both that a retry took place and that none took place where it
    // should not.
    void faults_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("err");
        // Row 9 is setting 3, counted from row 6.
        const QString set9 = hex(modbus::settingWriteRequest(1, 3, 5));
        // The write is request 1 and is answered. The read-back is request 2 and gets no reply,
        // and its repetition is request 3, which is answered again. The write itself is sent only
        // once.
        QTest::newRow("no reply to every 2nd: the read-back is asked again")
            << QStringList{"--fault", "no-reply", "--every", "2"} << QStringList{"set", "9", "5"} << 0
            << QStringList{set9, kPollText, kPollText} << "";
        // The same count as above, but here bytes arrive that are no reply. They have to be let
        // pass before asking again, or they would be taken for the start of the next reply.
        QTest::newRow("garbage before every 2nd: waited out, asked again")
            << QStringList{"--fault", "garbage-before", "--every", "2"} << QStringList{"set", "9", "5"} << 0
            << QStringList{set9, kPollText, kPollText} << "";
        // A reply that arrives in pieces is one reply: a single request and no message.
        QTest::newRow("split reply") << QStringList{"--fault", "split"} << QStringList{"get", "9"} << 0
                                     << QStringList{kPollText} << "";
        // With no --retries given there are three attempts, the first request and two more, and
        // the message names the last reason with that count.
        QTest::newRow("bad CRC every time") << QStringList{"--fault", "bad-crc"} << QStringList{"read"} << 1
                                            << QStringList{kPollText, kPollText, kPollText} << "bad CRC \\(3 attempts\\)";
        QTest::newRow("another address") << QStringList{"--fault", "other-address"} << QStringList{"read"} << 1
                                         << QStringList{kPollText, kPollText, kPollText} << "another address \\(2\\)";
        // An exception is a proper reply from the board, so asking again is of no use: one request
        // and status 1.
        QTest::newRow("exception: the answer, not asked again")
            << QStringList{"--fault", "exception"} << QStringList{"probe"} << 1 << QStringList{kProbe}
            << "exception 4 \\(server device failure\\)";
        // No retries still means one attempt, and the message uses the singular.
        QTest::newRow("no reply, no retries") << QStringList{"--fault", "no-reply"}
                                              << QStringList{"read", "--retries", "0"} << 1 << QStringList{kPollText}
                                              << "address 1: no reply \\(1 attempt\\)$";
        // Bytes arrive without a pause, so waiting for silence alone would not end. Which of the
        // three errors is reported last depends on how the noise falls, so the pattern accepts
        // each of them.
        QTest::newRow("noise on the line: each attempt ends at its timeout")
            << QStringList{"--flood", "120"} << QStringList{"read"} << 1 << QStringList{kPollText, kPollText, kPollText}
            << "address 1: (malformed reply|reply with a bad CRC|reply from another address \\(\\d+\\)) \\(3 attempts\\)$";
        // After a refused write there is nothing to verify, so no poll follows. The message names
        // the setting as well as the exception.
        QTest::newRow("write refused") << QStringList{"--fault", "exception"} << QStringList{"set", "9", "5"} << 1
                                       << QStringList{set9} << "soil_temperature_offset: .*exception 4";
    }

    // Faults on the line: retried where a retry can help, reported as one line where not.
    void faults()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, frames);
        QFETCH(QString, err);
        // A board for each row, because "every 2nd" is counted from the simulator's start;
        // requests of another row would shift the count.
        Board board;
        QVERIFY(board.start(simArgs));
        // Every run here ends within its attempts' timeouts and quiet gaps, well inside 20 s.
        const Run r = run(args + QStringList{"--port", board.path(), "--timeout", "200"}, {}, 20000);
        QCOMPARE(r.exitCode, exitCode);
        if (err.isEmpty()) {
            QCOMPARE(r.err, QString());
        } else {
            // A failure after several attempts is still reported once, not once for each attempt.
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(QRegularExpression(err, QRegularExpression::MultilineOption).match(r.err).hasMatch(), qPrintable(r.err));
        }
        QCOMPARE(board.newRequests(frames.size()), frames);
    }

    // Each row is a different cause with the same status 3, so the reason in the message is what
    // tells them apart.
    void portFailures_data()
    {
        QTest::addColumn<QString>("port");  // "$BUSY": the board's port, held by the window's control
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "$DIR/no-such-port" << "no such port";
        // The register file serves as an ordinary file that exists and can be read but is no
        // terminal.
        QTest::newRow("not a terminal") << "$DIR/board.registers" << "not a serial port";
        QTest::newRow("busy") << "$BUSY" << "in use by another program";
        QTest::newRow("no rights") << "$DIR/locked" << "no rights to the port; it belongs to owner ";
    }

    // A port that cannot be opened: status 3 and the reason, in one line.
    void portFailures()
    {
        QFETCH(QString, port);
        QFETCH(QString, reason);
        // The file can only be made here and not in the table, because whether the row makes sense
        // depends on the user: permissions do not stop root.
        if (port == "$DIR/locked") {
            if (geteuid() == 0)
                QSKIP("root opens any file");
            writeFile(file("locked"), "");
            // An empty set of permissions, so that even the file's owner cannot open it.
            QVERIFY(QFile::setPermissions(file("locked"), QFileDevice::Permissions()));
        }
        // Plays the other program. It is opened for the busy row only; QSerialPort opens a port
        // for exclusive use, which is what the tool then runs into.
        QSerialPort window(m_board.path());
        if (port == "$BUSY") {
            QVERIFY(window.open(QIODevice::ReadWrite));
            port = m_board.path();
        }
        const Run r = run({"read", "--port", filled({port}, m_board.path()).front()});
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        window.close();
        // Neither the refused tool nor the port held open above has sent anything.
        QCOMPARE(m_board.newRequests(), QStringList());
    }

    // A board's settings dumped to a profile and applied onto the next board: the next board then
    // holds the same registers, each setting written and read back in the profile's order.
    void dumpThenApply()
    {
        // The next board measures what the first does; its settings are the factory's.
        Board source, target;
        const QString targetRegisters = file("target.registers");
        // The live voltage of row 10 is not part of a profile, so it has to be equal from the
        // start; otherwise the comparison of all words at the end could not succeed.
        writeFile(targetRegisters, "10 2352\n");
        QVERIFY(source.start({"--registers", m_registersFile}));
        QVERIFY(target.start({"--registers", targetRegisters}));
        const QString profile = file("source.profile");
        QCOMPARE(run({"dump", profile, "--port", source.path()}).exitCode, 0);
        // One poll covers all registers, so a dump costs a single request.
        QCOMPARE(source.newRequests(1), QStringList{kPollText});
        QFile f(profile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains("\nair_temperature_calibration = -1.25\n"), qPrintable(text));
        // A live reading is written as a comment line. The value is there to be read, but apply
        // passes over it.
        QVERIFY2(text.contains("\n# soil_temperature_voltage = 2352  (live reading, not applied)\n"), qPrintable(text));
        QVERIFY(text.startsWith("# VR2750K settings profile\n# board address 1, read on "));

        // Makes sure that the boards differ beforehand; without that, their being equal after
        // apply would say nothing.
        QVERIFY(readJson(source.path()) != readJson(target.path()));
        // Both boards were polled by readJson just now. The target's record has to be empty for
        // the count of 30 below.
        source.newRequests();
        target.newRequests();
        const Run applied = run({"apply", profile, "--port", target.path()});
        QCOMPARE(applied.exitCode, 0);
        // Rows 6 to 23 are 18 rows; without the live readings in rows 10, 14 and 19 there are 15
        // settings.
        QCOMPARE(applied.out.count("(verified)\n"), 15);
        QCOMPARE(applied.err, QString());
        const QStringList frames = target.newRequests(30);
        QCOMPARE(frames.size(), 30);  // each write and its read-back
        QCOMPARE(frames.at(0), hex(modbus::settingWriteRequest(1, 0, 0xFF83)));
        QCOMPARE(frames.at(1), kPollText);
        QCOMPARE(frames.last(), kPollText);
        // Compares the words of all rows, including those that apply does not write.
        QCOMPARE(readJson(target.path()).value("words"), readJson(source.path()).value("words"));

        // The second read-back is refused: the first setting stays written, and is named.
        Board refusing;
        // Requests are counted: 1 writes row 6, 2 reads it back, 3 writes row 7, and 4, the
        // read-back of row 7, is refused. So the failure comes at the second setting, with one
        // setting finished before it.
        QVERIFY(refusing.start({"--fault", "exception", "--every", "4"}));
        const Run stopped = run({"apply", profile, "--port", refusing.path()});
        QCOMPARE(stopped.exitCode, 1);
        QCOMPARE(stopped.err.count('\n'), 1);
        QVERIFY2(stopped.err.contains("air_humidity_calibration: address 1: reading it back: the board refused: "
                                      "exception 4 (server device failure); written before it: "
                                      "air_temperature_calibration"),
                 qPrintable(stopped.err));
        // Nothing follows the refused read-back: apply stops there and leaves the remaining
        // settings alone.
        QCOMPARE(refusing.newRequests(4).size(), 4);
    }

    // Polls with faults in turn, counted in the summary; every good poll in the CSV file.
    void monitorCounts()
    {
        Board board;
        // The four faults take turns on every second request: polls 2, 4, 6 and 8 get one each,
        // and 1, 3, 5 and 7 are good. That gives the 4 good replies and one of each kind in the
        // summary.
        QVERIFY(board.start({"--fault", "no-reply,bad-crc,exception,other-address", "--every", "2"}));
        const QString csv = file("monitor.csv");
        const Run r = run({"monitor", "--interval", "20", "--count", "8", "--csv", csv, "--timeout", "150",
                           "--port", board.path()});
        // Faults are what monitor counts, so they do not make the run a failure.
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("polls 8, good replies 4, timeouts 1, CRC errors 1, exceptions 1, "
                                "replies from another address 1\n"),
                 qPrintable(r.out));
        QVERIFY(QRegularExpression(R"(\nresponse time ms: min [\d.]+, median [\d.]+, p99 [\d.]+, max [\d.]+\n$)")
                    .match(r.out).hasMatch());
        // Exactly eight polls: monitor does not repeat a failed one, since that would distort the
        // count.
        QCOMPARE(board.newRequests(8), QStringList(8, kPollText));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // The header and the four good polls. A failed poll leaves no line in the file.
        QCOMPARE(lines.size(), 1 + 4);
        // The session log's header, then a word column for each register.
        QVERIFY(lines[0].startsWith(QString::fromStdString(registers::valuesHeader())
                                    + ",air_temperature_word,"));
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(',');
            QCOMPARE(fields.size(), 1 + 2 * registers::kRegisterCount);  // time, values, words
            QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4}$)").match(fields[0]).hasMatch(),
                     qPrintable(fields[0]));
        }
    }

    // Both sources of the limit, and the option against a setting of 1G, under which nothing would
    // be removed.
    void monitorLogLimit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("settings");  // the settings file's text
        QTest::newRow("--log-limit") << QStringList{"--log-limit", "6k"} << "";
        QTest::newRow("log-limit= of the settings file") << QStringList{} << "log-limit=6k\n";
        QTest::newRow("--log-limit wins") << QStringList{"--log-limit", "6k"} << "log-limit=1G\n";
    }

    // The parts of monitor's CSV file in its folder, an earlier run's among them, are kept within
    // the limit: the oldest go, said once; other files stay, and so does this run's file.
    void monitorLogLimit()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, settings);
        QTemporaryDir here;
        const QString config = here.filePath("config");
        QVERIFY(QDir().mkpath(config + "/vr2750k"));
        writeFile(config + "/vr2750k/ports.conf", settings.toUtf8());
        // Names of the shape that monitor gives to finished parts of poll.csv. The time in the
        // name tells which is older, and the first of the two has to go.
        const QStringList earlier{"poll.2026-12-30_08-00-00.2.csv.gz",
                                  "poll.2026-12-30_09-00-00.3.csv.gz"};
        // Each file has 4000 bytes. The two parts together are over 6k, and one of them with the
        // small new file is below it, so exactly one is removed. If the other two files were
        // counted, the second part would have to go too.
        for (const QString &name : earlier + QStringList{"notes.csv", "poll.old.csv"})
            writeFile(here.filePath(name), QByteArray(4000, 'x'));
        Board board;
        QVERIFY(board.start({}));
        const Run r = run(QStringList{"monitor", "--count", "2", "--interval", "20", "--csv",
                                      here.filePath("poll.csv"), "--port", board.path()} + args,
                          {"XDG_CONFIG_HOME=" + config});
        QCOMPARE(r.exitCode, 0);
        // An exact comparison: the notice appears once and names the first part removed.
        QCOMPARE(r.err, "vr2750k: the parts of " + here.filePath("poll.csv") + " passed the log "
                        "limit of 6k bytes; from now on the oldest are removed, first "
                        + here.filePath(earlier.at(0)) + "\n");
        // Of the five files now expected or removed, only the older part is gone. "poll.old.csv"
        // starts like a part but does not have the shape of one, so it stays.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"notes.csv", "poll.2026-12-30_09-00-00.3.csv.gz", "poll.csv",
                              "poll.old.csv"}));
        const QStringList lines = QString::fromUtf8(linesOfFile(here.filePath("poll.csv")))
                                      .split('\n', Qt::SkipEmptyParts);
        // The header and two polls: keeping within the limit costs the current file no lines.
        QCOMPARE(lines.size(), 1 + 2);
        QVERIFY(lines.at(0).startsWith("time,air_temperature,"));
    }

    // Ctrl-C ends monitoring with the summary.
    void monitorInterrupted()
    {
        Board board;
        QVERIFY(board.start({}));
        // Started directly and not by runCli, which waits for the end of the process and gives no
        // chance to send a signal.
        QProcess p;
        p.start(QStringLiteral(VR_CLI_BINARY), {"monitor", "--interval", "50", "--port", board.path()});
        QVERIFY(p.waitForStarted());
        // Three requests show that polling is under way before the signal is sent.
        for (int i = 0; i < 3; ++i)
            QVERIFY(board.waitForRequest(5000));
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(5000));
        // A process that dies of SIGINT would be reported as a crash exit. A normal exit with
        // status 0 shows that the signal was handled.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The number of polls is not known, as more may follow before the signal arrives. The back
        // reference \1 demands that as many replies were good, so a poll cut short must not be
        // counted as a timeout.
        QVERIFY2(QRegularExpression(R"(\npolls (\d+), good replies \1, timeouts 0,)").match(out).hasMatch(), qPrintable(out));
    }

    // Ctrl-C during a long wait between polls while the CSV file is written: the wait ends at
    // once (the file's own thread takes no signal), and the file holds every poll made.
    void monitorInterruptedWithItsFile()
    {
        Board board;
        QVERIFY(board.start({}));
        const QString csv = file("interrupted.csv");
        QProcess p;
        // The next poll is a minute away, so the process can only end within the 10 seconds
        // allowed below if the signal breaks the wait.
        p.start(QStringLiteral(VR_CLI_BINARY), {"monitor", "--interval", "60000", "--csv", csv,
                                                "--port", board.path()});
        QVERIFY(p.waitForStarted());
        QVERIFY(board.waitForRequest(5000));
        // The request reaching the board is too early for the signal, as the reply has still to be
        // read. The first line on standard output shows that the poll was handled. qWaitFor keeps
        // the event loop running meanwhile, so the output can arrive.
        QVERIFY(QTest::qWaitFor([&] { return p.canReadLine(); }, 5000));  // the poll is done
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains("\npolls 1, good replies 1,"), qPrintable(out));
        const QStringList lines =
            QString::fromUtf8(linesOfFile(csv)).split('\n', Qt::SkipEmptyParts);
        // The header and the single poll: what was handed to the file's thread has been written
        // out before the end.
        QCOMPARE(lines.size(), 1 + 1);
    }

    // No command at all is bad usage: the usage on standard error, status 2, nothing sent. Help
    // asked for is on standard output with status 0.
    void noCommand_data()
    {
        // Only the status is in the table; noCommand() derives from it which stream has to carry
        // the text.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("options only") << QStringList{"-v", "--port", "$PORT"} << 2;
        QTest::newRow("--help") << QStringList{"--help"} << 0;
        QTest::newRow("help") << QStringList{"help"} << 0;
    }

    void noCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run r = run(filled(args, m_board.path()));
        QCOMPARE(r.exitCode, exitCode);
        // The same text is expected on one stream or the other, and further down the other one has
        // to be empty. So help can be piped, while a mistake leaves standard output clear.
        const QString usage = exitCode == 0 ? r.out : r.err;
        QVERIFY2(usage.startsWith(exitCode == 0 ? "usage: vr2750k COMMAND [OPTIONS]\n"
                                                : "vr2750k: no command given\nusage: vr2750k COMMAND [OPTIONS]\n"),
                 qPrintable(usage));
        QVERIFY(usage.contains("\nCommands:\n"));
        QVERIFY(usage.contains("4 the output could not be written"));
        QCOMPARE(exitCode == 0 ? r.err : r.out, QString());
        QCOMPARE(m_board.newRequests(), QStringList());
    }

    // Every word a row's write can reach goes through dump and apply unchanged, 0xFFFF included,
    // which the window shows as zero; get and set say what the board holds and what the window shows.
    void exactProfiles()
    {
        // Words at the edges of what a row can hold. Row 7 has 64536, which is 64536 - 65536 =
        // -1000 or -10.00, the lower limit. Rows 6, 8 and 9 have 65535, which reads as -0.01,
        // 6.5535 or 65535 depending on the row.
        const QString registers = file("exact.registers");
        writeFile(registers, "6 65535\n7 64536\n8 65535\n9 65535\n11 1\n12 65534\n13 65535\n15 32768\n"
                             "16 32767\n17 32769\n18 65534\n20 0\n21 65535\n22 1000\n23 65535\n");
        Board source, target;
        QVERIFY(source.start({"--registers", registers}));
        QVERIFY(target.start({}));
        const QString profile = file("exact.profile");
        QCOMPARE(run({"dump", profile, "--port", source.path()}).exitCode, 0);
        const QString text = QString::fromUtf8(linesOfFile(profile));
        // The profile has the exact value and mentions what the window shows only where the two
        // differ. The next line, -10.00, therefore ends without a note.
        QVERIFY2(text.contains("\nair_temperature_calibration = -0.01  # the window shows 0.00\n"), qPrintable(text));
        QVERIFY2(text.contains("\nair_humidity_calibration = -10.00\n"), qPrintable(text));
        QVERIFY2(text.contains("\nsoil_temperature_coefficient = 6.5535  # the window shows 0.0000\n"), qPrintable(text));
        QVERIFY2(text.contains("\nsoil_temperature_offset = 65535  # the window shows 0\n"), qPrintable(text));

        const Run applied = run({"apply", profile, "--port", target.path()});
        QCOMPARE(applied.exitCode, 0);
        QVERIFY2(applied.out.startsWith("air_temperature_calibration = -0.01 (the window shows 0.00) (verified)\n"),
                 qPrintable(applied.out));
        const QJsonArray held = readJson(source.path()).value("words").toArray();
        const QJsonArray written = readJson(target.path()).value("words").toArray();
        // Rows 10, 14 and 19 are live readings, which apply does not write, so the boards may
        // differ there.
        for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r) {
            if (r != 10 && r != 14 && r != 19)
                QCOMPARE(written.at(r).toInt(), held.at(r).toInt());
        }
        // The README's check: the two profiles agree but for their comment lines.
        const QString next = file("exact-next.profile");
        QCOMPARE(run({"dump", next, "--port", target.path()}).exitCode, 0);
        // Drops whole comment lines, such as the time of reading and the live readings, which may
        // differ between boards. Notes behind a value stay and are compared too.
        const auto settings = [](const QByteArray &bytes) {
            QStringList lines = QString::fromUtf8(bytes).split('\n');
            lines.removeIf([](const QString &line) { return line.startsWith('#'); });
            return lines;
        };
        QCOMPARE(settings(linesOfFile(next)), settings(linesOfFile(profile)));

        QCOMPARE(run({"get", "6", "--port", target.path()}).out, QStringLiteral("-0.01 (the window shows 0.00)\n"));
        QCOMPARE(run({"get", "8", "--port", target.path()}).out, QStringLiteral("6.5535 (the window shows 0.0000)\n"));
        // "values" has what the board holds, -0.01, and "window" what the window displays, 0.0, so
        // a script can choose.
        const QJsonObject json = readJson(target.path());
        QCOMPARE(json.value("values").toObject().value("air_temperature_calibration").toDouble(), -0.01);
        QCOMPARE(json.value("window").toObject().value("air_temperature_calibration").toDouble(), 0.0);
        QVERIFY(run({"read", "--port", target.path()}).out.contains(
            QRegularExpression(R"(\n  6  air_temperature_calibration +-0\.01 +)"
                               R"(Air temperature calibration  \(the window shows 0\.00\)\n)")));
        // Several reads were made above; the frames of the set that follows are compared exactly.
        target.newRequests();
        const Run set = run({"set", "7", "-0.01", "--port", target.path()});
        QCOMPARE(set.out, QStringLiteral("7 air_humidity_calibration = -0.01 (the window shows 0.00) (verified)\n"));
        // -0.01 is -1 in steps of 0.01, and -1 as a 16-bit word is 0xFFFF. Setting 1 is row 7.
        QCOMPARE(target.newRequests(2), (QStringList{hex(modbus::settingWriteRequest(1, 1, 0xFFFF)), kPollText}));
    }

    // A word the window's checks refuse is dumped with a comment saying so, and apply refuses the
    // whole profile before sending anything, naming the row.
    void refusedWordInProfile()
    {
        const QString registers = file("refused.registers");
        // 32768 in steps of 0.01 is dumped as 327.68, far outside the range of -10 to 10. The
        // board can hold a word that nobody could have entered.
        writeFile(registers, "7 32768\n");
        Board source;
        QVERIFY(source.start({"--registers", registers}));
        const QString profile = file("refused.profile");
        QCOMPARE(run({"dump", profile, "--port", source.path()}).exitCode, 0);
        const QString text = QString::fromUtf8(linesOfFile(profile));
        QVERIFY2(text.contains("\nair_humidity_calibration = 327.68  # word 32768: the window could not write it, "
                               "apply refuses it\n"),
                 qPrintable(text));
        // Removes the dump's poll, so that the empty record at the end speaks for apply alone.
        source.newRequests();
        const Run r = run({"apply", profile, "--port", source.path()});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(": line 5: row 7 air_humidity_calibration = 327.68: "), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(source.newRequests(), QStringList());
    }

    // Output that cannot be written: status 4 and one line saying so ("full"), or, for a reader
    // that went away, the end at once by SIGPIPE without a word ("pipe").
    void outputFailures_data()
    {
        // `sink` selects where standard output goes: "full" is /dev/full, "null" is /dev/null, and
        // the two kinds of pipe have a reader that leaves early.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("sink");
        QTest::addColumn<QString>("err");  // what standard error says for "full"
        QTest::addColumn<int>("requests");  // how many requests reach the line, at most
        const QString output = "^vr2750k: cannot write the output: No space left on device\n$";
        QTest::newRow("read, full") << QStringList{"read"} << "full" << output << 1;
        QTest::newRow("read --json, full") << QStringList{"read", "--json"} << "full" << output << 1;
        QTest::newRow("read --csv, full") << QStringList{"read", "--csv"} << "full" << output << 1;
        QTest::newRow("get, full") << QStringList{"get", "9"} << "full" << output << 1;
        QTest::newRow("dump, full") << QStringList{"dump"} << "full" << output << 1;
        QTest::newRow("monitor, full") << QStringList{"monitor", "--count", "3", "--interval", "20"} << "full"
                                       << output << 1;
        // Standard output works here and the CSV file does not, so the message has to name the
        // file. No poll is made: the failure is noticed before the board is asked.
        QTest::newRow("monitor --csv onto a full disk")
            << QStringList{"monitor", "--count", "3", "--interval", "20", "--csv", "/dev/full"} << "null"
            << "^vr2750k: cannot write /dev/full: No space left on device\n$" << 0;
        QTest::newRow("apply --dry-run, full") << QStringList{"apply", "--dry-run", "$DIR/good.profile"} << "full"
                                               << output << 0;
        QTest::newRow("help, full") << QStringList{"help"} << "full" << output << 0;
        // The scan stops at the first board it cannot report: after its plan, one line.
        QTest::newRow("scan, full") << QStringList{"scan", "--baud", "9600,19200,38400"} << "full"
                                    << "\nvr2750k: cannot write the output: No space left on device\n$" << 1;
        QTest::newRow("read, closed pipe") << QStringList{"read"} << "pipe" << "" << 1;
        QTest::newRow("dump, closed pipe") << QStringList{"dump"} << "pipe" << "" << 1;
        // The reader takes one line and goes, and the command learns of it at a later write. Up to
        // three polls allow for that; the count of 1000 makes sure that the run does not simply
        // finish.
        QTest::newRow("monitor, closed pipe")
            << QStringList{"monitor", "--count", "1000", "--interval", "20"} << "pipe" << "" << 3;
        // A caller that ignores SIGPIPE (as some runners of scripts do) hands that on: the write
        // then fails with EPIPE, and the end is the same.
        QTest::newRow("read, closed pipe, SIGPIPE ignored") << QStringList{"read"} << "ignored pipe" << "" << 1;
        QTest::newRow("dump, closed pipe, SIGPIPE ignored") << QStringList{"dump"} << "ignored pipe" << "" << 1;
        QTest::newRow("monitor, closed pipe, SIGPIPE ignored")
            << QStringList{"monitor", "--count", "1000", "--interval", "20"} << "ignored pipe" << "" << 3;
    }

    void outputFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, sink);
        QFETCH(QString, err);
        QFETCH(int, requests);
        Board board;
        QVERIFY(board.start({}));
        args = filled(args, board.path());
        // The row for help runs without a port.
        if (args.front() != "help")
            args << "--port" << board.path();
        if (sink.endsWith("pipe")) {
            // The reader goes at once (read, dump: before the board has answered), or takes one
            // line and goes (monitor); the command ends at its next write.
            const QString reader = args.front() == "monitor" ? "head -n 1 >/dev/null" : "true";
            // Bash is needed for PIPESTATUS, which holds the status of each command in a pipeline;
            // a plain status would be that of the reader.
            QProcess shell;
            const QString errors = file("pipe.err");
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The path travels in the environment, so it does not have to be quoted inside the
            // script. The redirection empties the file at the start of each row.
            env.insert("ERRORS", errors);
            shell.setProcessEnvironment(env);
            // An empty trap makes the shell ignore SIGPIPE, and an ignored signal stays ignored in
            // the programs it starts.
            const QString ignore = sink == "ignored pipe" ? "trap '' PIPE; " : "";
            // The tool is $0 and its arguments are "$@", so paths with blanks arrive in one piece.
            // The final echo is the only thing the shell itself prints to its standard output.
            shell.start("bash", QStringList{"-c", ignore + "\"$0\" \"$@\" 2>\"$ERRORS\" | " + reader
                                                      + "; echo \"${PIPESTATUS[0]}\"",
                                            VR_CLI_BINARY} + args);
            QVERIFY(shell.waitForFinished(20000));
            // 141 is 128 + 13, the way a shell reports an end by SIGPIPE, whose number is 13. With
            // the signal ignored at the start the same number is expected.
            QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).trimmed(), QStringLiteral("141"));
            QCOMPARE(QString::fromUtf8(linesOfFile(errors)), QString());
        } else {
            // Every write to /dev/full fails with "No space left on device". /dev/null takes
            // everything, so there only the CSV file can fail.
            const Run r = run(args, {}, 20000, sink == "full" ? "/dev/full" : "/dev/null");
            QCOMPARE(r.exitCode, 4);
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        }
        // An upper limit and not an exact number, because a command whose reader is gone may end
        // before it asks.
        QVERIFY(board.newRequests().size() <= requests);
    }

    // dump FILE writes the file a link leads to, through a temporary file in that file's own
    // folder, keeping its permissions; anything but a regular file or a new name is refused before
    // the board is read; nothing but the whole profile is ever left.
    void dumpTargets_data()
    {
        // `kind` is a key for the setup in dumpTargets(), which builds the matching target. Status
        // 0 rows have to keep links and permissions, status 2 rows are refused before a request,
        // and "no answer" fails after one.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("a new file") << "new" << 0 << "";
        QTest::newRow("a file, its permissions kept") << "file" << 0 << "";
        QTest::newRow("a link to a file") << "link" << 0 << "";
        // A file cannot be renamed from one file system to another. The temporary file therefore
        // has to be made next to the link's target and not next to the link.
        QTest::newRow("a link to a file on another file system") << "shm link" << 0 << "";
        QTest::newRow("a link to a link to a file") << "chain" << 0 << "";
        QTest::newRow("a dangling link") << "dangling" << 2 << "the link leads to no file";
        QTest::newRow("a folder") << "folder" << 2 << "is not a regular file";
        QTest::newRow("a device") << "device" << 2 << "^vr2750k: cannot write [^ ]*null: is not a regular file\n$";
        QTest::newRow("a link to a device") << "device link" << 2 << "null is not a regular file";
        QTest::newRow("a named pipe") << "fifo" << 2 << "is not a regular file";
        QTest::newRow("no answer: nothing left") << "no answer" << 1 << "no reply";
    }

    void dumpTargets()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // Two folders, the second in shared memory, which gives the links a place outside the
        // first one's file system where the temporary folder is on a disk.
        QTemporaryDir here, there(QStringLiteral("/dev/shm/vr2750k-dump-XXXXXX"));
        QVERIFY(here.isValid() && there.isValid());
        const QString real = here.filePath("real.profile");
        writeFile(real, "old\n");
        // 0640 differs from the 0600 usual for temporary files and from the 0644 usual for new
        // ones, so the check further down notices permissions that were not carried over.
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
        // `named` is what dump is told to write and `written` the file that must have changed. For
        // the kind "file" no branch below applies and both stay the real file.
        QString named = real;
        QString written = real;  // the file that must hold the profile afterwards
        // The device: as root a null device of the test's own, so that a dump that replaced it
        // would not replace the system's /dev/null; otherwise /dev/null, which only root could.
        QString device = QStringLiteral("/dev/null");
        if (geteuid() == 0) {
            device = here.filePath("null");
            QVERIFY(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
        }
        if (kind == "new") {
            named = written = here.filePath("new.profile");
        } else if (kind == "link" || kind == "no answer") {
            // The link's text is relative, "../real.profile", and has to be resolved from the
            // folder of the link, not from the working directory. "no answer" uses the same setup,
            // so it also covers a link whose target must stay as it was.
            named = here.filePath("sub/link.profile");
            QVERIFY(QDir(here.path()).mkpath("sub"));
            QVERIFY(QFile::link("../real.profile", named));
        } else if (kind == "shm link") {
            named = there.filePath("link.profile");
            QVERIFY(QFile::link(real, named));
        } else if (kind == "chain") {
            // Two steps with a different form each: an absolute link into the other folder, then a
            // relative one to the file beside it.
            named = there.filePath("first");
            QVERIFY(QFile::link(here.filePath("second"), named));
            QVERIFY(QFile::link("real.profile", here.filePath("second")));
        } else if (kind == "dangling") {
            named = here.filePath("dangling.profile");
            QVERIFY(QFile::link(here.filePath("gone.profile"), named));
        } else if (kind == "folder") {
            named = here.filePath("folder");
            QVERIFY(QDir(here.path()).mkdir("folder"));
        } else if (kind == "device link") {
            named = here.filePath("null.profile");
            QVERIFY(QFile::link(device, named));
        } else if (kind == "fifo") {
            named = here.filePath("fifo");
            QVERIFY(::mkfifo(QFile::encodeName(named).constData(), 0600) == 0);
        } else if (kind == "device") {
            named = device;
        }
        Board board;
        QVERIFY(board.start(kind == "no answer" ? QStringList{"--fault", "no-reply"} : QStringList{}));
        // No retries and a timeout of 100 ms, so the row without an answer ends after one request.
        const Run r = run({"dump", named, "--port", board.path(), "--timeout", "100", "--retries", "0"});
        QCOMPARE(r.exitCode, exitCode);
        // Status 2 has to come before the board is asked, so no request may be seen. In every
        // other case there is exactly one poll.
        QCOMPARE(board.newRequests(exitCode == 2 ? 0 : 1).size(), exitCode == 2 ? 0 : 1);
        if (exitCode == 0) {
            QCOMPARE(r.err, QString());
            QVERIFY(linesOfFile(written).startsWith("# VR2750K settings profile\n"));
            // A link has to be a link still, not a plain file put in its place. "chain" is named
            // apart because the word "link" is not in it.
            QCOMPARE(QFileInfo(named).isSymLink(), kind.contains("link") || kind == "chain");
            struct stat st {};
            QVERIFY(::stat(QFile::encodeName(written).constData(), &st) == 0);
            // A new file had no permissions before, so there is nothing to compare.
            if (kind != "new")
                QCOMPARE(int(st.st_mode & 07777), 0640);
        } else {
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
            QCOMPARE(linesOfFile(real), QByteArray("old\n"));
            // A dangling link must neither be replaced by a file nor have its missing target
            // created.
            if (kind == "dangling")
                QVERIFY(QFileInfo(named).isSymLink() && !QFileInfo::exists(here.filePath("gone.profile")));
            if (kind == "device link")
                QVERIFY(QFileInfo(named).isSymLink());
            // Whatever failed, the device node has to be a character device still and not a
            // regular file that took its name.
            struct stat node {};
            QVERIFY(::stat(QFile::encodeName(device).constData(), &node) == 0);
            QVERIFY(S_ISCHR(node.st_mode));
        }
        // No temporary file is left in either folder.
        for (const QString &folder : {here.path(), here.filePath("sub"), there.path()}) {
            // Hidden is needed to see names that start with a dot, the form expected of a
            // temporary file. The folder "sub" exists for two kinds only; for the others its list
            // is empty.
            const QStringList hidden = QDir(folder).entryList(QDir::Hidden | QDir::Files | QDir::System);
            for (const QString &name : hidden)
                QVERIFY2(!name.startsWith('.'), qPrintable(folder + "/" + name));
        }
    }

    // A profile that cannot be written whole (here: beyond the file size limit of 1 KiB, as a
    // full disk) is status 4 with one line; the file is as it was and no temporary file is left.
    void dumpOntoAFullDisk()
    {
        QTemporaryDir here;
        const QString profile = here.filePath("board.profile");
        writeFile(profile, "old\n");
        // Every setting 0xFFFF: each line says what the window shows, the profile is over 1 KiB.
        const QString registers = here.filePath("ffff.registers");
        QByteArray words;
        // All rows from the first setting on, the live ones included. Most words of 0xFFFF need
        // the note about the window, and that makes the lines long enough to pass the limit.
        for (int r = registers::kFirstSetting; r < registers::kRegisterCount; ++r)
            words += QByteArray::number(r) + " 65535\n";
        writeFile(registers, words);
        Board board;
        QVERIFY(board.start({"--registers", registers}));
        QProcess shell;
        // In bash the limit of 1 counts blocks of 1024 bytes. exec replaces the shell by the tool,
        // so the status and the way of ending seen below are the tool's own.
        shell.start("bash", {"-c", "ulimit -f 1; exec \"$0\" \"$@\"", VR_CLI_BINARY, "dump", profile,
                             "--port", board.path()});
        QVERIFY(shell.waitForFinished(20000));
        // A write beyond the limit raises SIGXFSZ, which ends a process unless it is ignored or
        // handled. The normal exit shows that the tool got as far as reporting the error.
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shell.exitCode(), 4);
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()),
                 "vr2750k: cannot write " + profile + ": File too large\n");
        QCOMPARE(linesOfFile(profile), QByteArray("old\n"));
        // Lists hidden files as well, so a half-written temporary file would show up here.
        QCOMPARE(QDir(here.path()).entryList(QDir::Hidden | QDir::Files | QDir::System),
                 (QStringList{"board.profile", "ffff.registers"}));
        // The board was read before the profile was written, so one poll is expected in spite of
        // the failure.
        QCOMPARE(board.newRequests(1), QStringList{kPollText});
    }
};

// Makes a main() with a QCoreApplication and no GUI, so the tests run without a display. The moc
// output is included below because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
