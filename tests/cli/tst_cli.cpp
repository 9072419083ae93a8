#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include <utility>
#include <memory>

#include "modbus/frame.h"
#include "tests/cli/cliprocess.h"

namespace {

// Register words of the board most tests talk to: a setting of every display rule, negative ones
// included, and the probe voltage of the calibration's worked example.
const char *const kBoardRegisters = "6 65411\n7 1000\n8 5000\n9 12\n10 2352\n11 3000\n12 20000\n"
                                    "13 65533\n15 300\n16 2900\n17 5\n18 95\n20 350\n21 2100\n"
                                    "22 1\n23 4000\n";

const QString kPoll = QStringLiteral("01 03 00 00 00 18 45 C0");
const QString kAddressRead = QStringLiteral("FA 03 00 00 00 01 91 81");
const QString kProbe = QStringLiteral("01 03 00 0A 00 01 A4 08");

} // namespace

// vr2750k as a user runs it: every command against the simulator, what it prints, its exit
// status, and the frames that reached the line, byte for byte.
class tst_Cli : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Board m_board;
    QString m_registersFile;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    static Run run(const QStringList &args, const QStringList &environment = {}, int timeoutMs = 60000)
    {
        return runCli(args, environment, timeoutMs);
    }

    // The arguments of a table row with its place holders filled in.
    QStringList filled(QStringList args, const QString &port) const
    {
        for (QString &a : args) {
            a.replace(QStringLiteral("$PORT"), port);
            a.replace(QStringLiteral("$DIR"), m_dir.path());
        }
        return args;
    }

    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    static QJsonObject readJson(const QString &port)
    {
        const Run r = run({QStringLiteral("read"), QStringLiteral("--json"), QStringLiteral("--port"), port});
        if (r.exitCode != 0)
            return {};
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_registersFile = file(QStringLiteral("board.registers"));
        writeFile(m_registersFile, kBoardRegisters);
        writeFile(file(QStringLiteral("good.profile")),
                  "# two settings\nsoil_temperature_offset = 12.5\nair_temperature_calibration = -1.25  # note\n");
        writeFile(file(QStringLiteral("bad.profile")),
                  "soil_temperature_offset = 5\n\nair_temperature_calibration = 11\n");
        writeFile(file(QStringLiteral("measurement.profile")), "co2 = 5\n");
        writeFile(file(QStringLiteral("twice.profile")), "co2_display_max = 5\nco2_display_max = 6\n");
        QVERIFY(m_board.start({QStringLiteral("--registers"), m_registersFile}));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config/vr2750k")));
        writeFile(file(QStringLiteral("config/vr2750k/ports.conf")),
                  "# the board\nCOM5=" + m_board.path().toLocal8Bit() + "\n");
    }

    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("talks");          // the common options are added
        QTest::addColumn<QStringList>("frames");  // what must reach the line, in order
        QTest::addColumn<QString>("out");         // a pattern standard output must match
        QTest::addColumn<QString>("err");         // a pattern standard error must match; "" for empty
        const QStringList none;
        QTest::newRow("read") << QStringList{"read"} << none << true << QStringList{kPoll}
                              << R"(^  0  air_temperature .*\n(.*\n){8}  9  soil_temperature_offset +12 +土壤温度偏移\n)"
                              << "";
        QTest::newRow("read -v traces both frames")
            << QStringList{"read", "-v"} << none << true << QStringList{kPoll} << "co2_display_max"
            << R"(^\d\d:\d\d:\d\d\.\d{6} > 01 03 00 00 00 18 45 C0\n\d\d:\d\d:\d\d\.\d{6} < 01 03 30 (\w\w ){49}\w\w\n$)";
        QTest::newRow("get by row") << QStringList{"get", "8"} << none << true << QStringList{kPoll}
                                    << "^0.5000\n$" << "";
        QTest::newRow("get by name, negative")
            << QStringList{"get", "air_temperature_calibration"} << none << true << QStringList{kPoll}
            << "^-1.25\n$" << "";
        QTest::newRow("get by caption") << QStringList{"get", "土壤水分偏移值"} << none << true
                                        << QStringList{kPoll} << "^65533\n$" << "";
        QTest::newRow("set writes, then reads back")
            << QStringList{"set", "23", "4660"} << none << true
            << QStringList{"01 06 0A 11 12 34 D7 60", kPoll} << R"(^23 co2_display_max = 4660 \(verified\)\n$)" << "";
        QTest::newRow("set a negative calibration")
            << QStringList{"set", "6", "-1.25"} << none << true
            << QStringList{hex(modbus::settingWriteRequest(1, 0, 0xFF83)), kPoll}
            << R"(^6 air_temperature_calibration = -1.25 \(verified\)\n$)" << "";
        QTest::newRow("set ties to even") << QStringList{"set", "soil_temperature_offset", "12.5"} << none << true
                                          << QStringList{hex(modbus::settingWriteRequest(1, 3, 12)), kPoll}
                                          << "= 12 \\(verified\\)" << "";
        QTest::newRow("address") << QStringList{"address"} << none << true << QStringList{kAddressRead}
                                 << "^1\n$" << "";
        QTest::newRow("probe") << QStringList{"probe"} << none << true << QStringList{kProbe} << "^2352\n$" << "";
        QTest::newRow("calibrate reads the voltage not given")
            << QStringList{"calibrate", "--uh", "352"} << none << true << QStringList{kProbe}
            << "\n7 air_humidity_calibration = -5805\n8 soil_temperature_coefficient = 12144\n" << "";
        QTest::newRow("calibrate from given voltages sends nothing")
            << QStringList{"calibrate", "--ul", "352", "--uh", "2352"} << none << true << QStringList{}
            << "\n7 air_humidity_calibration = 5804\n8 soil_temperature_coefficient = 10574\n" << "";
        QTest::newRow("apply --dry-run shows the frames only")
            << QStringList{"apply", "--dry-run", "$DIR/good.profile"} << none << true << QStringList{}
            << QString("^%1  soil_temperature_offset = 12.5\n%2  air_temperature_calibration = -1.25\n$")
                   .arg(hex(modbus::settingWriteRequest(1, 3, 12)), hex(modbus::settingWriteRequest(1, 0, 0xFF83)))
            << "";
        QTest::newRow("scan: one board answers the address read") << QStringList{"scan", "--from", "1", "--to", "3"}
                                                                  << none << true << QStringList{kAddressRead}
                                                                  << "^address 1 baud 9600\n$"
                                                                  << "^vr2750k: scan: an address read at 9600 baud, ";
        QTest::newRow("COMn as the window resolves it")
            << QStringList{"get", "9", "--port", "COM7"} << QStringList{"VR2750K_COM7=$PORT"} << false
            << QStringList{kPoll} << "^12\n$" << "";
        QTest::newRow("COMn from the settings file")
            << QStringList{"get", "9", "--port", "COM5"} << QStringList{"XDG_CONFIG_HOME=$DIR/config"} << false
            << QStringList{kPoll} << "^12\n$" << "";
        QTest::newRow("ports lists a COMn device") << QStringList{"ports"} << QStringList{"VR2750K_COM7=$PORT"}
                                                   << false << QStringList{} << "(^|\n)COM7  $PORT\n" << "";
        QTest::newRow("help set") << QStringList{"help", "set"} << none << false << QStringList{}
                                  << "^usage: vr2750k set ROW\\|NAME VALUE\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << none << false << QStringList{}
                                   << "^vr2750k \\d+\\.\\d+" << "";
    }

    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, environment);
        QFETCH(bool, talks);
        QFETCH(QStringList, frames);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (talks)
            args << "--port" << "$PORT" << "--timeout" << "300";
        const Run r = run(filled(args, m_board.path()), filled(environment, m_board.path()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression(filled({out}, m_board.path()).front()).match(r.out).hasMatch(), qPrintable(r.out));
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
        QCOMPARE(m_board.newRequests(frames.size()), frames);
    }

    // The machine outputs read back as JSON and CSV, and agree with each other.
    void machineOutput()
    {
        const QJsonObject json = readJson(m_board.path());
        QCOMPARE(json.value("address").toInt(), 1);
        const QJsonObject values = json.value("values").toObject();
        QCOMPARE(values.size(), 24);
        QCOMPARE(values.value("air_temperature_calibration").toDouble(), -1.25);
        QCOMPARE(values.value("soil_temperature_coefficient").toDouble(), 0.5);
        QCOMPARE(values.value("soil_moisture_offset").toInt(), 65533);
        const QJsonArray words = json.value("words").toArray();
        QCOMPARE(words.size(), 24);
        QCOMPARE(words.at(6).toInt(), 65411);

        const Run r = run({"read", "--csv", "--port", m_board.path()});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList header = lines[0].split(','), row = lines[1].split(',');
        QCOMPARE(header.size(), 25);
        QCOMPARE(row.size(), 25);
        QCOMPARE(header.front(), QStringLiteral("address"));
        for (int i = 1; i < header.size(); ++i) {
            if (i == 11 || i == 15 || i == 20)
                continue;  // the live voltages
            QCOMPARE(row[i].toDouble(), values.value(header[i]).toDouble());
        }
        QCOMPARE(row[header.indexOf("soil_temperature_coefficient")], QStringLiteral("0.5000"));
        m_board.newRequests();
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("err");
        const QString c = "C.UTF-8";
        QTest::newRow("setting 0 beyond 10") << QStringList{"set", "6", "10.5"} << c << "this setting takes -10 to 10";
        QTest::newRow("the window's text on a Chinese locale")
            << QStringList{"set", "6", "10.5"} << "zh_CN.UTF-8" << "你输入的值有误，正确的值范围为-10到10!";
        QTest::newRow("letters") << QStringList{"set", "9", "12a"} << c << "not a number";
        QTest::newRow("letters, Chinese") << QStringList{"set", "9", "12a"} << "zh_CN.UTF-8"
                                          << "你输入的值有误，请输入0-9的数据，不能含字母！";
        QTest::newRow("no register word") << QStringList{"set", "8", "7"} << c << "cannot be written";
        QTest::newRow("a measurement") << QStringList{"set", "3", "1"} << c << "row 3 is a measurement";
        QTest::newRow("no such row") << QStringList{"get", "24"} << c << "no register";
        QTest::newRow("missing value") << QStringList{"set", "6"} << c << "usage: vr2750k set";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << c << "unknown command";
        QTest::newRow("option of another command") << QStringList{"read", "--dry-run"} << c << "does not go with read";
        QTest::newRow("bad baud") << QStringList{"read", "--baud", "1234"} << c << "--baud takes";
        QTest::newRow("bad timeout") << QStringList{"read", "--timeout", "x"} << c << "--timeout takes";
        QTest::newRow("bad address") << QStringList{"read", "--address", "0"} << c << "--address takes";
        QTest::newRow("new address 251") << QStringList{"address", "--set", "251"} << c << "1 to 250";
        QTest::newRow("new address 0, Chinese") << QStringList{"address", "--set", "0.9"} << "zh_CN.UTF-8"
                                                << "请指定正确的设备地址，正确值范围为1-250$";
        QTest::newRow("equal voltages") << QStringList{"calibrate", "--ul", "352", "--uh", "352.0"} << "zh_CN.UTF-8" << "除数不能为零";
        QTest::newRow("resistance not a number") << QStringList{"calibrate", "--uh", "352", "--rl", "abc"} << c << "not a number";
        QTest::newRow("no voltage given") << QStringList{"calibrate"} << c << "give --ul or --uh";
        QTest::newRow("a bad profile sends nothing") << QStringList{"apply", "$DIR/bad.profile"} << c
                                                     << "bad.profile: line 3: air_temperature_calibration = 11: .*-10 to 10";
        QTest::newRow("profile names a measurement") << QStringList{"apply", "$DIR/measurement.profile"} << c << "line 1: co2 is a measurement";
        QTest::newRow("profile names one twice") << QStringList{"apply", "$DIR/twice.profile"} << c << "line 2: co2_display_max is given twice";
        QTest::newRow("no profile") << QStringList{"apply", "$DIR/none.profile"} << c << "cannot read";
        QTest::newRow("dump into a missing folder") << QStringList{"dump", "$DIR/none/board.profile"} << c
                                                    << "cannot write .*/none/board.profile.part: No such file";
        QTest::newRow("scan from above to") << QStringList{"scan", "--from", "9", "--to", "3"} << c << "above --to";
    }

    // Bad options and bad values: status 2, one line on standard error, nothing on the line.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, err);
        args << "--port" << m_board.path();
        const Run r = run(filled(args, m_board.path()), {"LANG=" + lang});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.startsWith("vr2750k: "), qPrintable(r.err));
        QVERIFY2(QRegularExpression(err, QRegularExpression::MultilineOption).match(r.err).hasMatch(), qPrintable(r.err));
        QCOMPARE(m_board.newRequests(), QStringList());
    }

    void faults_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("err");
        const QString set9 = hex(modbus::settingWriteRequest(1, 3, 5));
        QTest::newRow("no reply to every 2nd: the read-back is asked again")
            << QStringList{"--fault", "no-reply", "--every", "2"} << QStringList{"set", "9", "5"} << 0
            << QStringList{set9, kPoll, kPoll} << "";
        QTest::newRow("garbage before every 2nd: waited out, asked again")
            << QStringList{"--fault", "garbage-before", "--every", "2"} << QStringList{"set", "9", "5"} << 0
            << QStringList{set9, kPoll, kPoll} << "";
        QTest::newRow("split reply") << QStringList{"--fault", "split"} << QStringList{"get", "9"} << 0
                                     << QStringList{kPoll} << "";
        QTest::newRow("bad CRC every time") << QStringList{"--fault", "bad-crc"} << QStringList{"read"} << 1
                                            << QStringList{kPoll, kPoll, kPoll} << "bad CRC \\(3 attempts\\)";
        QTest::newRow("another address") << QStringList{"--fault", "other-address"} << QStringList{"read"} << 1
                                         << QStringList{kPoll, kPoll, kPoll} << "another address \\(2\\)";
        QTest::newRow("exception: the answer, not asked again")
            << QStringList{"--fault", "exception"} << QStringList{"probe"} << 1 << QStringList{kProbe}
            << "exception 4 \\(server device failure\\)";
        QTest::newRow("no reply, no retries") << QStringList{"--fault", "no-reply"}
                                              << QStringList{"read", "--retries", "0"} << 1 << QStringList{kPoll}
                                              << "address 1: no reply \\(1 attempt\\)$";
        QTest::newRow("noise on the line: each attempt ends at its timeout")
            << QStringList{"--flood", "120"} << QStringList{"read"} << 1 << QStringList{kPoll, kPoll, kPoll}
            << "address 1: (malformed reply|reply with a bad CRC|reply from another address \\(\\d+\\)) \\(3 attempts\\)$";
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
        Board board;
        QVERIFY(board.start(simArgs));
        // Every run here ends within its attempts' timeouts and quiet gaps, well inside 20 s.
        const Run r = run(args + QStringList{"--port", board.path(), "--timeout", "200"}, {}, 20000);
        QCOMPARE(r.exitCode, exitCode);
        if (err.isEmpty()) {
            QCOMPARE(r.err, QString());
        } else {
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(QRegularExpression(err, QRegularExpression::MultilineOption).match(r.err).hasMatch(), qPrintable(r.err));
        }
        QCOMPARE(board.newRequests(frames.size()), frames);
    }

    void portFailures_data()
    {
        QTest::addColumn<QString>("port");  // "$BUSY": the board's port, held by the window's control
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "$DIR/no-such-port" << "no such port";
        QTest::newRow("not a terminal") << "$DIR/board.registers" << "not a serial port";
        QTest::newRow("busy") << "$BUSY" << "in use by another program";
        QTest::newRow("no rights") << "$DIR/locked" << "no rights to the port; it belongs to owner ";
    }

    // A port that cannot be opened: status 3 and the reason, in one line.
    void portFailures()
    {
        QFETCH(QString, port);
        QFETCH(QString, reason);
        if (port == "$DIR/locked") {
            if (geteuid() == 0)
                QSKIP("root opens any file");
            writeFile(file("locked"), "");
            QVERIFY(QFile::setPermissions(file("locked"), QFileDevice::Permissions()));
        }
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
        QCOMPARE(m_board.newRequests(), QStringList());
    }

    // A board's settings dumped to a profile and applied onto the next board: the next board then
    // holds the same registers, each setting written and read back in the profile's order.
    void dumpThenApply()
    {
        // The next board measures what the first does; its settings are the factory's.
        Board source, target;
        const QString targetRegisters = file("target.registers");
        writeFile(targetRegisters, "10 2352\n");
        QVERIFY(source.start({"--registers", m_registersFile}));
        QVERIFY(target.start({"--registers", targetRegisters}));
        const QString profile = file("source.profile");
        QCOMPARE(run({"dump", profile, "--port", source.path()}).exitCode, 0);
        QCOMPARE(source.newRequests(1), QStringList{kPoll});
        QFile f(profile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains("\nair_temperature_calibration = -1.25\n"), qPrintable(text));
        QVERIFY2(text.contains("\n# soil_temperature_voltage = 2352  (live reading, not applied)\n"), qPrintable(text));
        QVERIFY(text.startsWith("# VR2750K settings profile\n# board address 1, read on "));

        QVERIFY(readJson(source.path()) != readJson(target.path()));
        source.newRequests();
        target.newRequests();
        const Run applied = run({"apply", profile, "--port", target.path()});
        QCOMPARE(applied.exitCode, 0);
        QCOMPARE(applied.out.count("(verified)\n"), 15);
        QCOMPARE(applied.err, QString());
        const QStringList frames = target.newRequests(30);
        QCOMPARE(frames.size(), 30);  // each write and its read-back
        QCOMPARE(frames.at(0), hex(modbus::settingWriteRequest(1, 0, 0xFF83)));
        QCOMPARE(frames.at(1), kPoll);
        QCOMPARE(frames.last(), kPoll);
        QCOMPARE(readJson(target.path()).value("words"), readJson(source.path()).value("words"));

        // The second read-back is refused: the first setting stays written, and is named.
        Board refusing;
        QVERIFY(refusing.start({"--fault", "exception", "--every", "4"}));
        const Run stopped = run({"apply", profile, "--port", refusing.path()});
        QCOMPARE(stopped.exitCode, 1);
        QCOMPARE(stopped.err.count('\n'), 1);
        QVERIFY2(stopped.err.contains("air_humidity_calibration: address 1: reading it back: the board refused: "
                                      "exception 4 (server device failure); written before it: "
                                      "air_temperature_calibration"),
                 qPrintable(stopped.err));
        QCOMPARE(refusing.newRequests(4).size(), 4);
    }

    // Polls with faults in turn, counted in the summary; every good poll in the CSV file.
    void monitorCounts()
    {
        Board board;
        QVERIFY(board.start({"--fault", "no-reply,bad-crc,exception,other-address", "--every", "2"}));
        const QString csv = file("monitor.csv");
        const Run r = run({"monitor", "--interval", "20", "--count", "8", "--csv", csv, "--timeout", "150",
                           "--port", board.path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("polls 8, good replies 4, timeouts 1, CRC errors 1, exceptions 1, "
                                "replies from another address 1\n"),
                 qPrintable(r.out));
        QVERIFY(QRegularExpression(R"(\nresponse time ms: min [\d.]+, median [\d.]+, p99 [\d.]+, max [\d.]+\n$)")
                    .match(r.out).hasMatch());
        QCOMPARE(board.newRequests(8), QStringList(8, kPoll));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 4);
        QVERIFY(lines[0].startsWith("time,air_temperature,"));
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(',');
            QCOMPARE(fields.size(), 25);
            QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4}$)").match(fields[0]).hasMatch(),
                     qPrintable(fields[0]));
        }
    }

    // Ctrl-C ends monitoring with the summary.
    void monitorInterrupted()
    {
        Board board;
        QVERIFY(board.start({}));
        QProcess p;
        p.start(QStringLiteral(VR_CLI_BINARY), {"monitor", "--interval", "50", "--port", board.path()});
        QVERIFY(p.waitForStarted());
        for (int i = 0; i < 3; ++i)
            QVERIFY(board.waitForRequest(5000));
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(QRegularExpression(R"(\npolls (\d+), good replies \1, timeouts 0,)").match(out).hasMatch(), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
