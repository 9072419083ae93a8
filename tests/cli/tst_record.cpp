// The commissioning record as a file: its JSON read back as written, whatever its texts hold;
// the digest of the profile; and a record and its summary row written whole or not at all, also
// when the disk fills up in the middle of either.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "cli/record.h"
#include "tests/support/testfiles.h"

namespace {

cli::RecordRun aRun()
{
    cli::RecordRun run;
    run.command = "apply";
    run.toolVersion = "1.0";
    run.host = "bench-7";
    run.operatorName = "Wang \"Xiao\" Ming\\\n\t王";
    run.port = "COM3";
    run.device = "/dev/ttyUSB0";
    run.byIdName = "/dev/serial/by-id/usb-FTDI_FT232R_A10K-if00-port0";
    run.adapterSerial = "A10K";
    run.baud = 19200;
    run.profileFile = "site, 2.profile";
    run.profileSha256 = cli::sha256Hex("air_temperature_calibration = -0.50\n");
    return run;
}

cli::BoardRecord aBoard()
{
    cli::BoardRecord b;
    b.id = "0b7e6a4c-58d2-4b57-9c77-3f1e8a2d9b10";
    b.started = "2026-12-31T18:17:53.123+0800";
    b.ended = "2026-12-31T18:17:55.456+0800";
    b.startedNs = 1798712273123000000;
    b.addressBefore = 17;
    b.addressAfter = 17;
    b.labelSerial = "VR-0042";
    b.settings.push_back({6, 0, 65486, 65486, cli::SettingResult::Pass});
    b.settings.push_back({7, 0, 12, std::nullopt, cli::SettingResult::Fail});
    b.settings.push_back({8, 10000, 5000, std::nullopt, cli::SettingResult::NotWritten});
    cli::RegisterWords words{};
    words[0] = 2345;
    words[3] = 65535;
    b.last = words;
    b.counts = {33, 2, 1};
    b.reasons = {"air_humidity_calibration: the board refused: exception 1 (illegal function)"};
    return b;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class tst_Record : public QObject
{
    Q_OBJECT

private slots:
    void sha256_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty")
            << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc")
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("two blocks")
            << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
            << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("a million a")
            << QByteArray(1000000, 'a')
            << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }

    // The profile's digest as sha256sum gives it: SHA-256, lower-case hex.
    void sha256()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        QCOMPARE(QString::fromStdString(cli::sha256Hex(message.toStdString())), digest);
    }

    // The JSON reads back field by field as it was given, quotes, backslashes, line breaks and
    // Chinese included.
    void jsonReadsBack()
    {
        const cli::RecordRun run = aRun();
        const cli::BoardRecord board = aBoard();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(
            QByteArray::fromStdString(cli::recordJson(run, board)), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject o = doc.object();
        QCOMPARE(o.value("schema").toInt(), cli::kRecordSchema);
        QCOMPARE(o.value("record").toString(), QString::fromStdString(board.id));
        QCOMPARE(o.value("operator").toString(), QString::fromStdString(run.operatorName));
        QCOMPARE(o.value("host").toString(), QStringLiteral("bench-7"));
        const QJsonObject port = o.value("port").toObject();
        QCOMPARE(port.value("by_id").toString(), QString::fromStdString(run.byIdName));
        QCOMPARE(port.value("adapter_serial").toString(), QStringLiteral("A10K"));
        QCOMPARE(port.value("baud").toInt(), 19200);
        QCOMPARE(o.value("profile").toObject().value("file").toString(),
                 QStringLiteral("site, 2.profile"));
        QCOMPARE(o.value("profile").toObject().value("sha256").toString().size(), 64);
        const QJsonArray settings = o.value("settings").toArray();
        QCOMPARE(settings.size(), 3);
        QCOMPARE(settings.at(0).toObject().value("read_back").toInt(), 65486);
        QCOMPARE(settings.at(1).toObject().value("result").toString(), QStringLiteral("fail"));
        QVERIFY(settings.at(1).toObject().value("read_back").isNull());
        QCOMPARE(settings.at(2).toObject().value("result").toString(),
                 QStringLiteral("not written"));
        QCOMPARE(settings.at(2).toObject().value("found").toInt(), 10000);
        const QJsonObject measured = o.value("measurements").toObject();
        QCOMPARE(measured.keys().size(), 6);
        QCOMPARE(measured.value("air_temperature").toObject().value("value").toDouble(), 23.45);
        QCOMPARE(measured.value("soil_temperature").toObject().value("value").toDouble(), -0.01);
        QCOMPARE(measured.value("soil_temperature").toObject().value("word").toInt(), 65535);
        QCOMPARE(o.value("counts").toObject().value("retries").toInt(), 2);
        QCOMPARE(o.value("counts").toObject().value("rejected_replies").toInt(), 1);
        QCOMPARE(o.value("verdict").toString(), QStringLiteral("fail"));

        cli::BoardRecord silent = board;  // a board that never answered
        silent.addressAfter.reset();
        silent.last.reset();
        silent.labelSerial.clear();
        const QJsonObject s =
            QJsonDocument::fromJson(QByteArray::fromStdString(cli::recordJson(run, silent)))
                .object();
        QVERIFY(s.value("address").toObject().value("after").isNull());
        QVERIFY(s.value("measurements").isNull());
        QVERIFY(s.value("label_serial").isNull());
    }

    void wholeOrNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the disk full in the record") << "record";
        QTest::newRow("the disk full in the summary") << "summary";
        QTest::newRow("the sync fails") << "sync";
    }

    // However the writes fail, the folder keeps its files as they were: no record, the old
    // summary unchanged, no temporary file; the message names the file and the reason.
    void wholeOrNothing()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const cli::RecordRun run = aRun();
        const cli::BoardRecord board = aBoard();
        TestFiles files;
        QVERIFY(!cli::writeRecord(files, dir.path().toStdString(), run, board));
        files.events.clear();
        const QStringList before = filesIn(dir.path());
        const QByteArray summary = readFile(dir.filePath("records.csv"));
        QVERIFY(summary.startsWith(QByteArray::fromStdString(cli::recordsCsvHeader())));

        cli::BoardRecord next = board;
        next.id = "5d0c2f3e-1111-4a2b-8c3d-9e8f7a6b5c4d";
        next.startedNs += 60'000'000'000;
        const std::size_t json = cli::recordJson(run, next).size();
        if (fault == "record")
            files.room = json / 2;
        else if (fault == "summary")
            files.room = json + std::size_t(summary.size()) / 2;
        else
            files.failSync = EIO;
        const auto why = cli::writeRecord(files, dir.path().toStdString(), run, next);
        QVERIFY(why);
        const QString message = QString::fromStdString(*why);
        QVERIFY2(message.contains(fault == "summary" ? "records.csv" : ".json"),
                 qPrintable(message));
        QVERIFY2(
            message.endsWith(fault == "sync" ? "Input/output error" : "No space left on device"),
            qPrintable(message));
        QCOMPARE(filesIn(dir.path()), before);
        QCOMPARE(readFile(dir.filePath("records.csv")), summary);
        QVERIFY(files.of(TestFiles::Event::Rename).empty());
    }

    // Both files are written and handed to the disk before either takes its name; the summary
    // is the old one with the new row after it.
    void bothSyncedBeforeEitherIsRenamed()
    {
        QTemporaryDir dir;
        TestFiles files;
        int order = 0;
        files.clock = [&order] { return std::int64_t(++order); };
        const cli::RecordRun run = aRun();
        cli::BoardRecord board = aBoard();
        QVERIFY(!cli::writeRecord(files, dir.path().toStdString(), run, board));
        board.id = "5d0c2f3e-1111-4a2b-8c3d-9e8f7a6b5c4d";
        board.pass = true;
        board.reasons.clear();
        files.events.clear();
        QVERIFY(!cli::writeRecord(files, dir.path().toStdString(), run, board));
        const auto syncs = files.of(TestFiles::Event::Sync);
        const auto renames = files.of(TestFiles::Event::Rename);
        QCOMPARE(syncs.size(), std::size_t(2));
        QCOMPARE(renames.size(), std::size_t(2));
        QVERIFY(syncs.back().at < renames.front().at);
        QVERIFY(QString::fromStdString(renames.at(0).path).endsWith(".json"));
        QVERIFY(QString::fromStdString(renames.at(1).path).endsWith("/records.csv"));

        // The operator's name holds a quote and a line break: quoted, its quote doubled, so each
        // row takes two lines.
        const QStringList lines =
            QString::fromUtf8(readFile(dir.filePath("records.csv"))).split('\n');
        QCOMPARE(lines.size(), 1 + 2 * 2 + 1);  // the header, two rows, after the last line break
        QCOMPARE(lines.at(0) + "\n", QString::fromStdString(cli::recordsCsvHeader()));
        QVERIFY(lines.at(1).contains(",fail,"));
        QVERIFY(lines.at(1).endsWith(",\"Wang \"\"Xiao\"\" Ming\\"));
        QVERIFY(lines.at(2).startsWith("\t王\",bench-7,COM3,"));
        QVERIFY(lines.at(3).startsWith(QString::fromStdString(board.started) + ",5d0c2f3e-"));
        QVERIFY(lines.at(3).contains(",pass,"));
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(QDir(dir.path()).entryList({"record-*.json"}, QDir::Files).size(), 2);
        QCOMPARE(filesIn(dir.path()).size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_Record)
#include "tst_record.moc"
