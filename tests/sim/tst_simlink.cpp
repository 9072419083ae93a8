#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "lineclient.h"
#include "tests/support/simlog.h"
#include "tests/support/simprocess.h"

#include <unistd.h>

#include <cmath>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
QByteArray text(const QByteArray &bytes) { return bytes.toHex(' ').toUpper(); }

const char *const kProbe = "01 03 00 0A 00 01 A4 08";
const char *const kProbeReply = "01 03 02 09 94 BF BB";  // register 10 of a fresh board: 2452

} // namespace

// The simulator itself on its pseudo-terminal: start and stop, the link, what reaches the line
// and what its log says about it.
class tst_SimLink : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // A register file that puts 0x0100 into register 0.
    QString words()
    {
        const QString path = dir_.filePath("words");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("0 0x0100\n");
        return path;
    }

private slots:
    void startsAndStopsCleanly()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("COM1");
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}, link));
        QVERIFY2(sim.path().startsWith("/dev/pts/"), qPrintable(sim.path()));
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.path());
        const std::optional<QJsonObject> start = sim.next("start");
        QVERIFY(start);
        QCOMPARE(start->value("path").toString(), sim.path());
        QCOMPARE(start->value("link").toString(), link);
        QCOMPARE(start->value("paced").toBool(true), false);
        QCOMPARE(start->value("fixed").toBool(false), true);

        QVERIFY(sim.stop());
        QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
        QVERIFY(sim.next("stop", 0));
    }

    void exchanges_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("01 03 00 0A 00 01 A4 08 probe voltage")
            << hex(kProbe) << hex(kProbeReply) << "read";
        QTest::newRow("FA 03 00 00 00 01 91 81 address read")
            << hex("FA 03 00 00 00 01 91 81") << hex("01 03 02 07 D0 BB E8") << "address-read";
        QTest::newRow("01 06 0B 00 00 05 4B ED address change")
            << hex("01 06 0B 00 00 05 4B ED") << hex("05 06 0B 05 27 DA") << "address-change";
        QTest::newRow("01 04 00 00 00 01 31 CA exception")
            << hex("01 04 00 00 00 01 31 CA") << hex("01 84 01 82 C0") << "exception";
    }

    void exchanges()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(request));
        QCOMPARE(text(line.receive(reply.size())), text(reply));

        const std::optional<QJsonObject> req = sim.next("request");
        QVERIFY(req);
        QCOMPARE(req->value("hex").toString(), QString(text(request)));
        QCOMPARE(req->value("outcome").toString(), outcome);
        const std::optional<QJsonObject> rep = sim.next("reply");
        QVERIFY(rep);
        QCOMPARE(rep->value("re").toInt(), req->value("seq").toInt());
        QCOMPARE(rep->value("hex").toString(), QString(text(reply)));
    }

    void addressChangeThenReadAtTheNewAddress()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(hex("01 06 0B 00 00 05 4B ED")));
        QCOMPARE(text(line.receive(6)), text(hex("05 06 0B 05 27 DA")));
        // Device 1 is gone: a read of register 0 at the old address gets nothing, so the next
        // bytes answer the read of register 10 at the new one.
        QVERIFY(line.send(hex("01 03 00 00 00 01 84 0A") + hex("05 03 00 0A 00 01 A5 8C")));
        QCOMPARE(text(line.receive(7)), text(hex("05 03 02 09 94 4E 7B")));
    }

    void badCrcGetsNoAnswer()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        // A read of register 0 with a wrong CRC, then a good read of register 10: the first bytes
        // back answer the good one.
        QVERIFY(line.send(hex("01 03 00 00 00 01 84 0B") + hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));

        const std::optional<QJsonObject> bad = sim.next("request");
        QVERIFY(bad);
        QCOMPARE(bad->value("hex").toString(), QString("01 03 00 00 00 01 84 0B"));
        QCOMPARE(bad->value("outcome").toString(), QString("bad-crc"));
        QVERIFY(!bad->contains("fault"));
        const std::optional<QJsonObject> good = sim.next("request");
        QVERIFY(good);
        const std::optional<QJsonObject> reply = sim.next("reply");
        QVERIFY(reply);
        QCOMPARE(reply->value("re").toInt(), good->value("seq").toInt());
    }

    void faultsReachTheLineAsLogged_data()
    {
        // Every second reply is hit: the first and third are whole, the second as its kind says.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("second");  // the faulted reply; empty when random
        QTest::newRow("no-reply") << "no-reply" << QByteArray();
        QTest::newRow("bad-crc") << "bad-crc" << hex("01 03 02 09 94 BF 44");
        QTest::newRow("truncate") << "truncate" << hex("01 03 02");
        QTest::newRow("garbage-before") << "garbage-before" << QByteArray();
        QTest::newRow("garbage-after") << "garbage-after" << QByteArray();
        QTest::newRow("other-address") << "other-address" << QByteArray();
        QTest::newRow("split") << "split" << hex(kProbeReply);
        QTest::newRow("exception") << "exception" << QByteArray();
    }

    void faultsReachTheLineAsLogged()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, second);
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--fault", fault, "--every", "2", "--split-pause", "5"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        // Three requests, each once the board has done with the one before, as a master sends
        // them.
        QList<QJsonObject> requests;
        qsizetype answered = 0;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(line.send(hex(kProbe)));
            const std::optional<QJsonObject> r = sim.next("request");
            QVERIFY(r);
            requests << *r;
            answered += r->value("fault").toString() != "no-reply";
            QTRY_COMPARE(sim.events("reply").size(), answered);
        }
        QCOMPARE(requests[0].value("fault").toString(), QString("none"));
        QCOMPARE(requests[1].value("fault").toString(), fault);
        QCOMPARE(requests[2].value("fault").toString(), QString("none"));

        // What reached the line is exactly what the log's reply lines say, in order.
        QByteArray logged;
        QByteArray secondLogged;
        const int replies = fault == "no-reply" ? 2 : 3;
        for (int i = 0; i < replies; ++i) {
            const std::optional<QJsonObject> r = sim.next("reply");
            QVERIFY(r);
            const QByteArray bytes = QByteArray::fromHex(r->value("hex").toString().toLatin1());
            if (r->value("re").toInt() == requests[1].value("seq").toInt()) {
                secondLogged = bytes;
                QCOMPARE(r->value("fault").toString(), fault);
                QCOMPARE(r->contains("pieces"), fault == "split");
            }
            logged += bytes;
        }
        QCOMPARE(text(line.receive(logged.size())), text(logged));
        QVERIFY(logged.startsWith(hex(kProbeReply)) && logged.endsWith(hex(kProbeReply)));
        if (!second.isEmpty())
            QCOMPARE(text(secondLogged), text(second));
        QCOMPARE(secondLogged.isEmpty(), fault == "no-reply");
    }

    void lineStaysUpWhenTheToolReopens()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        for (int i = 0; i < 3; ++i) {
            LineClient line;
            QVERIFY(line.open(sim.path()));
            QVERIFY(line.send(hex(kProbe)));
            QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
        }
    }

    void secondSimulatorTakesTheLinkOver()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("COM1");
        SimProcess first;
        QVERIFY(first.start({}, link));
        SimProcess second;
        QVERIFY(second.start({}, link));
        QVERIFY(first.path() != second.path());
        QCOMPARE(QFileInfo(link).symLinkTarget(), second.path());
        QVERIFY(first.stop());
        QCOMPARE(QFileInfo(link).symLinkTarget(), second.path());  // not the first one's to remove
        QVERIFY(second.stop());
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void pacedReplyTakesItsLineTime()
    {
        // At 9600 baud the request's 8 bytes, the turnaround and the reply's 7 bytes take at
        // least 15 character times plus 2 ms from the request's arrival to the reply's last byte.
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--baud", "9600", "--turnaround", "2"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
        const std::optional<QJsonObject> req = sim.next("request");
        const std::optional<QJsonObject> rep = sim.next("reply");
        QVERIFY(req && rep);
        const double lineTime = 15 * 10.0 / 9600 + 0.002;
        const double took = rep->value("end").toDouble() - req->value("mono").toDouble();
        QVERIFY2(took >= lineTime - 1e-6, qPrintable(QString::number(took)));
        const double firstByte = rep->value("mono").toDouble() - req->value("mono").toDouble();
        QVERIFY2(firstByte >= 9 * 10.0 / 9600 + 0.002 - 1e-6,
                 qPrintable(QString::number(firstByte)));
    }

    void chunkedReplyComesAllTogether_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("chunk");  // seconds
        QTest::newRow("--chunk 16") << QStringList{"--chunk", "16"} << 0.016;
        QTest::newRow("--chunk=200") << QStringList{"--chunk=200"} << 0.2;
    }

    // Through an adapter's latency timer a reply reaches the terminal in one piece, and not
    // before the timer has run out after the request (unpaced, so the reply is due at once).
    void chunkedReplyComesAllTogether()
    {
        QFETCH(QStringList, options);
        QFETCH(double, chunk);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--fixed", "--turnaround", "0"} + options));
        const std::optional<QJsonObject> start = sim.next("start");
        QVERIFY(start);
        QCOMPARE(start->value("chunk_ms").toDouble(-1), chunk * 1000);
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
        const std::optional<QJsonObject> req = sim.next("request");
        const std::optional<QJsonObject> rep = sim.next("reply");
        QVERIFY(req && rep);
        const double first = rep->value("mono").toDouble();
        const double last = rep->value("end").toDouble();
        QCOMPARE(last, first);  // written at one go
        const double timerEnd = std::ceil(req->value("mono").toDouble() / chunk) * chunk;
        QVERIFY2(first >= timerEnd - 1e-6, qPrintable(QStringLiteral("%1 before %2")
                                                          .arg(first, 0, 'f', 6)
                                                          .arg(timerEnd, 0, 'f', 6)));
    }

    // --echo: the request comes back first, at the line's pace, and then the reply.
    void echoComesBackPacedBeforeTheReply()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--baud", "9600", "--turnaround", "0", "--echo"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(8 + 7)), text(hex(kProbe) + hex(kProbeReply)));
        const std::optional<QJsonObject> req = sim.next("request");
        const std::optional<QJsonObject> rep = sim.next("reply");
        QVERIFY(req && rep);
        QCOMPARE(req->value("echoed").toBool(false), true);
        QCOMPARE(rep->value("hex").toString(), QString(kProbeReply));
        // The reply's first byte leaves after the echo's eight: nine character times at least.
        const double firstByte = rep->value("mono").toDouble() - req->value("mono").toDouble();
        QVERIFY2(firstByte >= 9 * 10.0 / 9600 - 1e-6, qPrintable(QString::number(firstByte)));
    }

    // --ignore-writes: a write is neither carried out nor answered; only its echo comes back.
    void ignoredWriteGetsItsEchoAlone()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--echo", "--ignore-writes"}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        const QByteArray write = hex("01 06 0A 04 00 01 0A 13");  // register 10 := 1
        QVERIFY(line.send(write));
        QCOMPARE(text(line.receive(8)), text(write));
        const std::optional<QJsonObject> req = sim.next("request");
        QVERIFY(req);
        QCOMPARE(req->value("outcome").toString(), QStringLiteral("write-ignored"));
        QVERIFY(line.send(hex(kProbe)));  // answered, the word as it was
        QCOMPARE(text(line.receive(8 + 7)), text(hex(kProbe) + hex(kProbeReply)));
        const std::optional<QJsonObject> reply = sim.next("reply");  // the probe's: the first
        QVERIFY(reply);
        QCOMPARE(reply->value("hex").toString(), QString(kProbeReply));
    }

    void floodThenNormalReplies()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--baud", "38400", "--flood", "0.2"}));
        LineClient line;
        QVERIFY(line.open(sim.path(), 38400));
        QVERIFY(line.send(hex(kProbe)));
        QVERIFY(!line.receive(64).isEmpty());  // noise comes

        const std::optional<QJsonObject> drowned = sim.next("request");
        QVERIFY(drowned);
        QCOMPARE(drowned->value("outcome").toString(), QString("drowned"));
        const std::optional<QJsonObject> end = sim.next("flood-end");
        QVERIFY(end);
        QVERIFY(end->value("bytes").toInt() > 0);
        line.discardInput();
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
        const std::optional<QJsonObject> answered = sim.next("request");
        QVERIFY(answered);
        QCOMPARE(answered->value("outcome").toString(), QString("read"));
    }

    void registerFileSetsTheWords()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("words"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# the probe\n10 0x1234\n");
        file.close();
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--registers", file.fileName()}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex("01 03 02 12 34 B5 33")));
    }

    void logsToStandardOutputByDefault()
    {
        QProcess p;
        p.start(VR_SIM_BINARY, {"--fixed"});
        QVERIFY(p.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([&] { return p.canReadLine(); }, 5000));
        const QString path = QString::fromLocal8Bit(p.readLine().trimmed());
        QVERIFY2(path.startsWith("/dev/pts/"), qPrintable(path));
        QVERIFY(QTest::qWaitFor([&] { return p.canReadLine(); }, 5000));
        const QJsonObject start = QJsonDocument::fromJson(p.readLine()).object();
        QCOMPARE(start.value("event").toString(), QString("start"));
        QCOMPARE(start.value("path").toString(), path);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void linkWithAnyBytesKeepsTheLogJson()
    {
        // A link name that is not UTF-8 (byte FF), made through the shell: the start line stays
        // JSON, with U+FFFD for the stray byte, and the link is made under its real name.
        QTemporaryDir dir;
        const QString log = dir.filePath("sim.log");
        QProcess p;
        p.setProgram("/bin/sh");
        p.setArguments({"-c", R"(exec "$0" --fixed --log "$1" --link "$2/COM$(printf '\377')1")",
                        VR_SIM_BINARY, log, dir.path()});
        p.start();
        QVERIFY(p.waitForStarted(5000));
        SimLog simLog(log);
        const std::optional<QJsonObject> start = simLog.next("start");
        QVERIFY(start);
        QCOMPARE(start->value("link").toString(), dir.filePath(QString("COM\uFFFD1")));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        QJsonDocument::fromJson(file.readLine(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QByteArray name = QFile::encodeName(dir.path()) + "/COM\xff" "1";
        QVERIFY(::access(name.constData(), F_OK) == 0);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void busyBoardMissesWhatComesWhileItAnswers_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::newRow("9600 baud") << QStringList{"--baud", "9600"};
        QTest::newRow("unpaced, 20 ms turnaround") << QStringList{"--turnaround", "20"};
    }

    void busyBoardMissesWhatComesWhileItAnswers()
    {
        // Three requests back to back: the board answers the first and hears nothing while it
        // does; once its reply is out it answers again.
        QFETCH(QStringList, line);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--fixed"} + line));
        LineClient client;
        QVERIFY(client.open(sim.path()));
        QVERIFY(client.send(hex(kProbe) + hex(kProbe) + hex(kProbe)));
        QCOMPARE(text(client.receive(7)), text(hex(kProbeReply)));
        QStringList outcomes;
        for (int i = 0; i < 3; ++i) {
            const std::optional<QJsonObject> r = sim.next("request");
            QVERIFY(r);
            outcomes << r->value("outcome").toString();
        }
        QCOMPARE(outcomes, (QStringList{"read", "busy", "busy"}));
        QVERIFY(sim.next("reply"));
        QVERIFY(client.receive(1, 200).isEmpty());  // nothing more comes
        QCOMPARE(sim.events("reply").size(), 1);

        QVERIFY(client.send(hex(kProbe)));
        QCOMPARE(text(client.receive(7)), text(hex(kProbeReply)));
        const std::optional<QJsonObject> again = sim.next("request");
        QVERIFY(again);
        QCOMPARE(again->value("outcome").toString(), QString("read"));
    }

    void answersOnlyAtItsBaud_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("lineBaud");  // what the master sets on its end
        QTest::addColumn<bool>("answered");
        QTest::newRow("--baud 19200, master at 19200") << QStringList{"--baud", "19200"} << 19200
                                                       << true;
        QTest::newRow("--baud 19200, master at 9600") << QStringList{"--baud", "19200"} << 9600
                                                      << false;
        QTest::newRow("--baud 19200, master at 38400") << QStringList{"--baud", "19200"} << 38400
                                                       << false;
        QTest::newRow("--baud 2400, master at 2400") << QStringList{"--baud", "2400"} << 2400
                                                     << true;
        QTest::newRow("no --baud, master at 2400") << QStringList{} << 2400 << true;
        QTest::newRow("no --baud, master at 38400") << QStringList{} << 38400 << true;
    }

    void answersOnlyAtItsBaud()
    {
        QFETCH(QStringList, options);
        QFETCH(int, lineBaud);
        QFETCH(bool, answered);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--fixed", "--turnaround", "0"} + options));
        LineClient line;
        QVERIFY(line.open(sim.path(), lineBaud));
        QVERIFY(line.send(hex(kProbe)));
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        if (answered) {
            QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
            QCOMPARE(request->value("outcome").toString(), QString("read"));
            return;
        }
        QCOMPARE(request->value("outcome").toString(), QString("wrong-baud"));
        QCOMPARE(request->value("master_baud").toInt(), lineBaud);
        QVERIFY(line.receive(1, 300).isEmpty());
        QVERIFY(!sim.next("reply", 0));

        // The master turns to the right speed: the next request is answered.
        QVERIFY(line.setBaud(options.last().toInt()));
        QVERIFY(line.send(hex(kProbe)));
        QCOMPARE(text(line.receive(7)), text(hex(kProbeReply)));
    }

    void severalBoardsShareTheLine()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--address", "3,17,200", "--registers", words()}));
        const std::optional<QJsonObject> start = sim.next("start");
        QVERIFY(start);
        QCOMPARE(start->value("addresses").toArray(), QJsonArray({3, 17, 200}));
        LineClient line;
        QVERIFY(line.open(sim.path()));
        // A read of register 0 at each address (register 0 holds 0x0100 here).
        const QList<QPair<const char *, const char *>> exchanges = {
            {"03 03 00 00 00 01 85 E8", "03 03 02 01 00 C0 14"},
            {"11 03 00 00 00 01 86 9A", "11 03 02 01 00 78 17"},
            {"05 03 00 00 00 01 85 8E", ""},
            {"C8 03 00 00 00 01 95 93", "C8 03 02 01 00 65 C4"},
        };
        for (const auto &[request, reply] : exchanges) {
            QVERIFY(line.send(hex(request)));
            const std::optional<QJsonObject> r = sim.next("request");
            QVERIFY(r);
            QCOMPARE(r->value("outcome").toString(),
                     QString(*reply ? "read" : "not-addressed"));
            QCOMPARE(text(line.receive(7, *reply ? 5000 : 200)), text(hex(reply)));
        }

        // Every board answers the address read; their replies collide on the line.
        QVERIFY(line.send(hex("FA 03 00 00 00 01 91 81")));
        const std::optional<QJsonObject> read = sim.next("request");
        QVERIFY(read);
        QCOMPARE(read->value("outcome").toString(), QString("address-read"));
        QCOMPARE(read->value("collision").toArray(), QJsonArray({3, 17, 200}));
        QCOMPARE(text(line.receive(7)), QByteArray("00 03 02 01 00 40 04"));
        QTRY_COMPARE(sim.events("reply").size(), 4);
        QCOMPARE(sim.events("reply").last().value("hex").toString(),
                 QString("00 03 02 01 00 40 04"));
    }

    void refusesToStart_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "unknown option --bogus";
        QTest::newRow("missing register file")
            << QStringList{"--registers", "/nonexistent/words"} << "/nonexistent/words";
        QTest::newRow("register file is a directory")
            << QStringList{"--registers", QDir::tempPath()}
            << QDir::tempPath() + ": cannot be read: Is a directory";
        QTest::newRow("the same address twice") << QStringList{"--address", "3,17,3"}
                                                << "--address 3,17,3: expected addresses";
        QTest::newRow("link over a plain file") << QStringList{"--link", VR_SIM_BINARY}
                                                << "exists and is not a symbolic link";
    }

    void refusesToStart()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QProcess p;
        p.start(VR_SIM_BINARY, args);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(tst_SimLink)
#include "tst_simlink.moc"
