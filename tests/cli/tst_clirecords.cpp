// The commissioning check and its records, as a technician runs them against simulated boards:
// verify compares a profile with a board by word; apply and verify over several boards, one
// record each, whose fields are checked against what the boards hold; a full disk leaves nothing
// half written.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "registers/registermap.h"
#include "registers/registernames.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/frames.h"

namespace {

// Settings of every display rule: row 6 at -0.50, row 7 at -0.01, which the window shows as 0.00.
const char *const kRegisters = "6 65486\n7 65535\n8 5000\n9 12\n11 3000\n12 20000\n13 65533\n"
                               "15 300\n16 2900\n17 5\n18 95\n20 350\n21 2100\n22 1\n23 4000\n";


QString pollAt(int address)
{
    return hex(modbus::pollRequest(std::uint8_t(address), modbus::kReadHoldingRegisters, 0, 24));
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString registerName(int r)
{
    return QString::fromUtf8(registers::registerName(r).data(),
                             qsizetype(registers::registerName(r).size()));
}

// The words a board holds, by `read --json`.
QJsonArray wordsOf(const QString &port, int address)
{
    const Run r =
        runCli({"read", "--json", "--port", port, "--address", QString::number(address)});
    return QJsonDocument::fromJson(r.out.toUtf8()).object().value("words").toArray();
}

// The records in a folder, by their record's board address.
QMap<int, QJsonObject> recordsIn(const QString &folder)
{
    QMap<int, QJsonObject> records;
    for (const QString &name : QDir(folder).entryList({"record-*.json"}, QDir::Files)) {
        const QJsonObject o = QJsonDocument::fromJson(readFile(folder + "/" + name)).object();
        records.insert(o.value("address").toObject().value("before").toInt(), o);
    }
    return records;
}

// The fields of a CSV line, quoted ones unquoted.
QStringList csvFields(const QString &line)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
            fields.last() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// Every file of a folder, hidden ones included.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class tst_CliRecords : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_registers, m_profile;

    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_registers = file("board.registers");
        writeFile(m_registers, kRegisters);
        Board source;
        QVERIFY(source.start({"--registers", m_registers}));
        m_profile = file("site.profile");
        QCOMPARE(runCli({"dump", m_profile, "--port", source.path()}).exitCode, 0);
        QVERIFY(readFile(m_profile).contains("\nair_temperature_calibration = -0.50\n"));
        QVERIFY(readFile(m_profile).contains(
            "\nair_humidity_calibration = -0.01  # the window shows 0.00\n"));
    }

    void verify_data()
    {
        QTest::addColumn<QString>("pattern");  // a line of the profile, as a pattern
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("equal") << QString() << QString() << 0 << QString();
        QTest::newRow("a differing row")
            << "\nsoil_moisture_display_max = 95\n" << "\nsoil_moisture_display_max = 99\n"
            << 1 << "soil_moisture_display_max: board 95, profile 99\n";
        QTest::newRow("two differing rows, the board's value in the profile's form")
            << "\nair_temperature_calibration = -0.50\n(.*\n)"
               "soil_temperature_coefficient = 0.5000\n"
            << "\nair_temperature_calibration = +0.5\n\\1soil_temperature_coefficient = .5001\n"
            << 1
            << "air_temperature_calibration: board -0.50, profile +0.5\n"
               "soil_temperature_coefficient: board 0.5000, profile .5001\n";
        QTest::newRow("a comment row of another value")
            << "\nsoil_moisture_display_max = 95\n" << "\n# soil_moisture_display_max = 99\n"
            << 0 << QString();
        QTest::newRow("an edited text of the same value")
            << "\nair_temperature_calibration = -0.50\n"
            << "\nair_temperature_calibration =   -0.5\n" << 0 << QString();
        QTest::newRow("the window's text of that value is another value")
            << "\nair_humidity_calibration = -0.01  # the window shows 0.00\n"
            << "\nair_humidity_calibration = 0.00\n" << 1
            << "air_humidity_calibration: board -0.01, profile 0.00\n";
        QTest::newRow("a missing row")
            << "\nsoil_temperature_offset = 12\n" << "\n" << 0 << QString();
    }

    // The profile dumped from the board, edited, against the board: one read, nothing written,
    // each setting compared by its word.
    void verify()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QString text = QString::fromUtf8(readFile(m_profile));
        if (!pattern.isEmpty()) {
            const QString before = text;
            text.replace(QRegularExpression(pattern), replacement);
            QVERIFY2(text != before, qPrintable(pattern));
        }
        const QString edited = file("edited.profile");
        writeFile(edited, text.toUtf8());
        Board board;
        QVERIFY(board.start({"--registers", m_registers}));
        const Run r = runCli({"verify", edited, "--port", board.path()});
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(board.newRequests(1), QStringList{kPollText});
    }

    void refusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("err");
        QTest::newRow("an unknown line")
            << "colour = blue\n"
            << QStringList{"3,17,200"} << ": line 22: no register is named \"colour\"";
        QTest::newRow("a value the window refuses")
            << "air_humidity_calibration = 11\n"
            << QStringList{"3,17,200"} << ": line 5: row 7";
        QTest::newRow("a record folder that cannot be made")
            << "" << QStringList{"3,17,200"} << "cannot write records into ";
        QTest::newRow("an address twice")
            << "" << QStringList{"3,17,3"} << "--address takes device addresses from 1 to 255";
    }

    // A profile line that is unknown or cannot be encoded for any of the boards stops apply and
    // verify with status 2 before anything is sent or recorded.
    void refusedBeforeAnythingIsSent()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, addresses);
        QFETCH(QString, err);
        QString text = QString::fromUtf8(readFile(m_profile));
        if (line.startsWith("air_humidity_calibration"))
            text.replace(QRegularExpression("\nair_humidity_calibration = [^\n]*\n"), "\n" + line);
        else
            text += line;
        const QString profile = file("refused.profile");
        writeFile(profile, text.toUtf8());
        Board boards;
        QVERIFY(boards.start({"--address", "3,17,200"}));
        QString records = file(QStringLiteral("refused-%1").arg(QTest::currentDataTag()));
        if (err.startsWith("cannot write records")) {  // under a regular file
            writeFile(records, "");
            records += "/records";
        }
        for (const char *command : {"apply", "verify"}) {
            const Run r = runCli({command, profile, "--address", addresses.front(), "--record",
                                  records, "--port", boards.path()});
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains(err), qPrintable(r.err));
            QCOMPARE(r.err.count('\n'), 1);
            QCOMPARE(r.out, QString());
        }
        QCOMPARE(boards.newRequests(), QStringList());
        QVERIFY(!QFileInfo::exists(records));
    }

    // Three boards, the one at 17 refusing every write: 3 and 200 are set and pass, 17 fails at
    // its first setting and stays as it was; a record each, and a row each in records.csv.
    void applyToThreeBoards()
    {
        Board boards;
        QVERIFY(boards.start({"--address", "3,17,200", "--read-only", "17"}));
        const QJsonArray factory = wordsOf(boards.path(), 17);
        boards.newRequests();
        const QString folder = file("site records");
        const Run r = runCli({"apply", m_profile, "--address", "3,17,200", "--record", folder,
                              "--operator", "Li \"Wei\"", "--serial", "A-1,B-2,C-3", "--timeout",
                              "100", "--port", boards.path()});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QStringLiteral("vr2750k: air_temperature_calibration: address 17: the board "
                                "refused: exception 1 (illegal function); written before "
                                "it: none\n"));
        const QStringList out = r.out.split('\n');
        QCOMPARE(out.at(0), QStringLiteral("# address 3"));
        QCOMPARE(out.at(16), QStringLiteral("# address 17"));
        QCOMPARE(out.at(17), QStringLiteral("# address 200"));
        QCOMPARE(r.out.count("(verified)\n"), 30);
        QCOMPARE(boards.newRequests(32 + 3 + 32).size(), 32 + 3 + 32);

        // What the boards hold now, and what the records say of them.
        const QJsonArray source = wordsOf(boards.path(), 3);
        QCOMPARE(wordsOf(boards.path(), 200), source);
        QCOMPARE(wordsOf(boards.path(), 17), factory);
        const QMap<int, QJsonObject> records = recordsIn(folder);
        QCOMPARE(records.keys(), (QList<int>{3, 17, 200}));
        QProcess sum;
        sum.start("sha256sum", {m_profile});
        QVERIFY(sum.waitForFinished());
        const QString sha = QString::fromLatin1(sum.readAllStandardOutput()).section(' ', 0, 0);
        QCOMPARE(sha.size(), 64);
        const QRegularExpression localTime(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4}$)");
        const QStringList labels{"A-1", "B-2", "C-3"};
        int b = 0;
        for (const int address : {3, 17, 200}) {
            const QJsonObject o = records.value(address);
            const bool refusing = address == 17;
            QCOMPARE(o.value("schema").toInt(), 1);
            QVERIFY(QRegularExpression(
                        "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                        .match(o.value("record").toString())
                        .hasMatch());
            QCOMPARE(o.value("command").toString(), QStringLiteral("apply"));
            QCOMPARE(o.value("tool").toObject().value("version").toString(),
                     runCli({"--version"}).out.section(' ', 1).trimmed());
            QCOMPARE(o.value("host").toString(), QSysInfo::machineHostName());
            QCOMPARE(o.value("operator").toString(), QStringLiteral("Li \"Wei\""));
            QVERIFY(localTime.match(o.value("started").toString()).hasMatch());
            QVERIFY(localTime.match(o.value("ended").toString()).hasMatch());
            QVERIFY(o.value("started").toString() <= o.value("ended").toString());
            const QJsonObject port = o.value("port").toObject();
            QCOMPARE(port.value("name").toString(), boards.path());
            QCOMPARE(port.value("device").toString(), boards.path());
            QVERIFY(port.value("by_id").isNull() && port.value("adapter_serial").isNull());
            QCOMPARE(port.value("baud").toInt(), 9600);
            QCOMPARE(o.value("address").toObject().value("before").toInt(), address);
            QCOMPARE(o.value("address").toObject().value("after").toInt(), address);
            QCOMPARE(o.value("label_serial").toString(), labels.at(b++));
            QCOMPARE(o.value("profile").toObject().value("file").toString(), m_profile);
            QCOMPARE(o.value("profile").toObject().value("sha256").toString(), sha);

            const QJsonArray settings = o.value("settings").toArray();
            QCOMPARE(settings.size(), 15);  // the three live voltages are not applied
            for (int i = 0; i < settings.size(); ++i) {
                const QJsonObject s = settings.at(i).toObject();
                const int row = s.value("register").toInt();
                QCOMPARE(s.value("name").toString(), registerName(row));
                QCOMPARE(s.value("found").toInt(), factory.at(row).toInt());
                QCOMPARE(s.value("asked").toInt(), source.at(row).toInt());
                if (!refusing) {
                    QCOMPARE(s.value("read_back").toInt(), source.at(row).toInt());
                    QCOMPARE(s.value("result").toString(), QStringLiteral("pass"));
                } else {
                    QVERIFY(s.value("read_back").isNull());
                    QCOMPARE(s.value("result").toString(),
                             i == 0 ? QStringLiteral("fail") : QStringLiteral("not written"));
                }
            }
            const QJsonObject measured = o.value("measurements").toObject();
            QCOMPARE(measured.size(), 6);
            const QJsonArray now = wordsOf(boards.path(), address);
            for (int row = 0; row < 6; ++row) {
                const QJsonObject m = measured.value(registerName(row)).toObject();
                QCOMPARE(m.value("word").toInt(), now.at(row).toInt());
                QVERIFY(m.value("value").isDouble());
            }
            const QJsonObject counts = o.value("counts").toObject();
            // Read, each setting written and read back, read; at 17 the refusal is not asked
            // again.
            QCOMPARE(counts.value("requests").toInt(), refusing ? 3 : 32);
            QCOMPARE(counts.value("retries").toInt(), 0);
            QCOMPARE(counts.value("rejected_replies").toInt(), 0);
            QCOMPARE(o.value("verdict").toString(),
                     refusing ? QStringLiteral("fail") : QStringLiteral("pass"));
            QCOMPARE(o.value("reasons").toArray().size(), refusing ? 1 : 0);
            if (refusing)
                QCOMPARE(
                    o.value("reasons").toArray().at(0).toString(),
                    QStringLiteral("air_temperature_calibration: the board refused: exception 1 "
                                   "(illegal function)"));
        }

        // The summary: the time and the registers by the values CSV's names, and a row each with
        // the values read at the end.
        const QStringList rows =
            QString::fromUtf8(readFile(folder + "/records.csv")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 1 + 3);
        const QStringList header = csvFields(rows.at(0));
        QCOMPARE(header.first(), QStringLiteral("time"));
        for (int row = 0; row < 24; ++row)
            QCOMPARE(header.at(header.size() - 24 + row), registerName(row));
        const auto column = [&header](const char *name) { return header.indexOf(name); };
        for (int i = 0; i < 3; ++i) {
            const QStringList fields = csvFields(rows.at(1 + i));
            QCOMPARE(fields.size(), header.size());
            const int address = QList<int>{3, 17, 200}.at(i);
            const QJsonObject o = records.value(address);
            QCOMPARE(fields.at(column("record")), o.value("record").toString());
            QCOMPARE(fields.at(column("time")), o.value("started").toString());
            QCOMPARE(fields.at(column("verdict")), o.value("verdict").toString());
            QCOMPARE(fields.at(column("operator")), QStringLiteral("Li \"Wei\""));
            QCOMPARE(fields.at(column("address_before")), QString::number(address));
            QCOMPARE(fields.at(column("label_serial")), labels.at(i));
            QCOMPARE(fields.at(column("requests")), QString::number(address == 17 ? 3 : 32));
            const QJsonObject values =
                QJsonDocument::fromJson(runCli({"read", "--json", "--port", boards.path(),
                                                "--address", QString::number(address)})
                                            .out.toUtf8())
                    .object()
                    .value("values")
                    .toObject();
            for (int row = 0; row < 24; ++row)
                QCOMPARE(fields.at(header.size() - 24 + row).toDouble(),
                         values.value(registerName(row)).toDouble());
        }
    }

    // verify with a record: an audit that writes nothing, one record a board, the differing
    // settings failed; the summary grows by a row each.
    void verifyWithRecords()
    {
        Board boards;
        QVERIFY(boards.start({"--address", "3,17", "--registers", m_registers}));
        QCOMPARE(runCli({"set", "soil_moisture_display_max", "99", "--address", "17", "--port",
                         boards.path()})
                     .exitCode,
                 0);
        boards.newRequests();
        const QString folder = file("audit");
        for (int run = 1; run <= 2; ++run) {
            const Run r = runCli({"verify", m_profile, "--address", "3,17", "--record", folder,
                                  "--port", boards.path()});
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.out,
                     QStringLiteral("# address 3\n# address 17\n"
                                    "soil_moisture_display_max: board 99, profile 95\n"));
            QCOMPARE(boards.newRequests(2), (QStringList{pollAt(3), pollAt(17)}));
            QCOMPARE(readFile(folder + "/records.csv").count('\n'), 1 + 2 * run);
        }
        QProcess id;
        id.start("id", {"-un"});
        QVERIFY(id.waitForFinished());
        const QString login = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
        QVERIFY(!login.isEmpty());
        const QStringList names = QDir(folder).entryList({"record-*.json"}, QDir::Files);
        QCOMPARE(names.size(), 4);
        for (const QString &name : names) {
            const QJsonObject o = QJsonDocument::fromJson(readFile(folder + "/" + name)).object();
            const bool differs = o.value("address").toObject().value("before").toInt() == 17;
            QCOMPARE(o.value("command").toString(), QStringLiteral("verify"));
            QCOMPARE(o.value("operator").toString(), login);  // no --operator: the login name
            QCOMPARE(o.value("label_serial").isNull(), true);
            QCOMPARE(o.value("counts").toObject().value("requests").toInt(), 1);
            QCOMPARE(o.value("verdict").toString(),
                     differs ? QStringLiteral("fail") : QStringLiteral("pass"));
            for (const QJsonValue &v : o.value("settings").toArray()) {
                const QJsonObject s = v.toObject();
                QVERIFY(s.value("read_back").isNull());
                const bool failed =
                    differs && s.value("name").toString() == "soil_moisture_display_max";
                QCOMPARE(s.value("result").toString(),
                         failed ? QStringLiteral("fail") : QStringLiteral("pass"));
            }
        }
        QCOMPARE(filesIn(folder).size(), 4 + 1);  // no temporary file, no lock left
    }

    // A disk that takes nothing more (here the file size limit of 1 KiB, as a full disk): each
    // board's record fails whole, status 4 over the boards' own 1, and the folder is as it was.
    // A summary of other columns is not added to either.
    void fullDisk()
    {
        Board boards;
        QVERIFY(
            boards.start({"--address", "3,17", "--read-only", "17", "--registers", m_registers}));
        const QString folder = file("full");
        QCOMPARE(runCli({"verify", m_profile, "--address", "3", "--record", folder, "--port",
                         boards.path()})
                     .exitCode,
                 0);
        const QStringList files = filesIn(folder);
        QCOMPARE(files.size(), 2);
        const QByteArray summary = readFile(folder + "/records.csv");
        QProcess shell;
        shell.start("bash",
                    {"-c", "ulimit -f 1; exec \"$0\" \"$@\"", VR_CLI_BINARY, "apply", m_profile,
                     "--address", "3,17", "--record", folder, "--port", boards.path()});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shell.exitCode(), 4);
        const QStringList err =
            QString::fromUtf8(shell.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(err.size(), 3);  // 17's refusal, and each record
        QVERIFY2(err.at(1).startsWith(
                     "vr2750k: air_temperature_calibration: address 17: the board refused"),
                 qPrintable(err.at(1)));
        for (const QString &line : {err.at(0), err.at(2)})
            QVERIFY2(QRegularExpression(
                         "^vr2750k: cannot write .*/full/record-.*\\.json: File too large$")
                         .match(line)
                         .hasMatch(),
                     qPrintable(line));
        QCOMPARE(filesIn(folder), files);
        QCOMPARE(readFile(folder + "/records.csv"), summary);

        const QByteArray other = "time,record,verdict\n2026-12-31T10:00:00.000+0100,x,pass\n";
        writeFile(folder + "/records.csv", other);
        const Run r = runCli(
            {"verify", m_profile, "--address", "3", "--record", folder, "--port", boards.path()});
        QCOMPARE(r.exitCode, 4);
        QVERIFY2(r.err.endsWith("/full/records.csv: its columns are not those of this version; "
                                "move it away\n"),
                 qPrintable(r.err));
        QCOMPARE(filesIn(folder), files);
        QCOMPARE(readFile(folder + "/records.csv"), other);
    }
};

QTEST_GUILESS_MAIN(tst_CliRecords)
#include "tst_clirecords.moc"
