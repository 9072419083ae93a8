// The session log on its own: the time stamps and CSV rows it writes, its two files written line
// by line as the traffic happens, and a log that cannot be written reported once. Runs at
// TZ=CST-8 (UTC+8, no daylight saving).
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTranslator>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

#include "app/sessionlog.h"
#include "i18n/language.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "tests/support/diagnostics.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "transactions/replies.h"

using namespace std::chrono;
using transactions::SendOutcome;

Q_DECLARE_METATYPE(i18n::Language)

namespace {

using TimePoint = system_clock::time_point;

TimePoint at(qint64 microsecondsSinceEpoch)
{
    return TimePoint(microseconds(microsecondsSinceEpoch));
}

constexpr qint64 kStart = 1798712273123456;  // 2026-12-31T18:17:53.123456+08:00

// A disk that fills up under a file already open: the descriptor this process holds for `path`
// now writes to /dev/full. False when no descriptor of this process is open on `path`.
bool fillUp(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() != path)
            continue;
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        const bool moved = full >= 0 && ::dup2(full, fd.fileName().toInt()) >= 0;
        ::close(full);
        return moved;
    }
    return false;
}

} // namespace

class TestSessionLog : public QObject
{
    Q_OBJECT

private slots:
    void timeStamps_data();
    void timeStamps();
    void csvRows_data();
    void csvRows();
    void linesAsTheTrafficHappens();
    void echoOnALineOfItsOwn();
    void valuesOfAPartialRead_data();
    void valuesOfAPartialRead();
    void unwritableLogReportedOnce_data();
    void unwritableLogReportedOnce();
    void runsInTheSameSecond();
    void removedWhileRunning_data();
    void removedWhileRunning();
    void reasonInTheLanguageOfItsLine_data();
    void reasonInTheLanguageOfItsLine();
    void inParts();
    void sameInEnglish();  // last: it leaves the English catalogue installed
};

void TestSessionLog::timeStamps_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("stamp");

    QTest::newRow("microseconds") << kStart << "2026-12-31T18:17:53.123456+08:00";
    QTest::newRow("whole second") << qint64(1798712273000000) << "2026-12-31T18:17:53.000000+08:00";
    QTest::newRow("last microsecond") << qint64(1798712273999999)
                                      << "2026-12-31T18:17:53.999999+08:00";
    QTest::newRow("just before 1970") << qint64(-1) << "1970-01-01T07:59:59.999999+08:00";
}

void TestSessionLog::timeStamps()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, stamp);
    QCOMPARE(logTimeStamp(at(microseconds)), stamp);
    QCOMPARE(logFileTime(at(microseconds)), stamp.left(19).replace(u'T', u'_').replace(u':', u'-'));
}

void TestSessionLog::csvRows_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("row");

    QTest::newRow("plain") << QStringList{"23.45", "-1.25", "0"} << "23.45,-1.25,0";
    QTest::newRow("empty fields") << QStringList{"", "1", ""} << ",1,";
    QTest::newRow("comma") << QStringList{"1,5", "x"} << "\"1,5\",x";
    QTest::newRow("quote") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
    QTest::newRow("line break") << QStringList{"a\nb", "c\rd"} << "\"a\nb\",\"c\rd\"";
    QTest::newRow("blanks and Chinese kept") << QStringList{" 空气温度 "} << " 空气温度 ";
}

void TestSessionLog::csvRows()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, row);
    QCOMPARE(csvRow(fields), row);
}

// Each request and each receive event is a line in the traffic log the moment it happens; each
// decoded poll a row of the values as the reply gave them.
void TestSessionLog::linesAsTheTrafficHappens()
{
    QTemporaryDir dir;
    qint64 now = kStart;
    const DiagnosticsCapture diagnostics;
    const QStringList &reports = diagnostics.lines();
    SessionLog log(dir.filePath(QStringLiteral("site logs/day 1")), [&now] { return at(now += 1000); });

    QCOMPARE(log.trafficPath(),
             dir.filePath(QStringLiteral("site logs/day 1/traffic-2026-12-31_18-17-53.log")));
    QCOMPARE(log.valuesPath(),
             dir.filePath(QStringLiteral("site logs/day 1/values-2026-12-31_18-17-53.csv")));
    QVERIFY(QFileInfo::exists(log.trafficPath()));
    QCOMPARE(linesOf(log.trafficPath()), QStringList());
    QCOMPARE(linesOf(log.valuesPath()),
             QStringList{QString::fromStdString(registers::valuesHeader())});

    const QByteArray poll = kPoll;
    log.requestSent(frameOf(poll), SendOutcome::Written);
    QCOMPARE(linesOf(log.trafficPath()),
             QStringList{"2026-12-31T18:17:53.125456+08:00\trequest\t" + kPollText + "\tsent"});

    // The values row is the reply's, also where a box shows what the technician is typing.
    const QByteArray good = pollReplyHolding(2352);
    const transactions::DecodedReply decoded =
        transactions::decodeReply(transactions::ReplyKind::Poll, good, frameOf(poll));
    QVERIFY(decoded.believed());
    log.received(good, &decoded);
    QStringList traffic = linesOf(log.trafficPath());
    QCOMPARE(traffic.size(), 2);
    const QStringList fields = traffic.at(1).split(u'\t');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields.at(0), QStringLiteral("2026-12-31T18:17:53.126456+08:00"));
    QCOMPARE(fields.at(1), QStringLiteral("received"));
    QCOMPARE(QByteArray::fromHex(fields.at(2).toLatin1()), good);
    QCOMPARE(fields.at(3), QStringLiteral("ok"));
    QCOMPARE(linesOf(log.valuesPath()).size(), 2);
    QCOMPARE(linesOf(log.valuesPath()).at(1),
             csvRow(QStringList{fields.at(0)} + decoded.values));

    // Rejected bytes, an event without bytes and a reply that did not come: a traffic line each,
    // no values row.
    QByteArray corrupted = good;
    corrupted[7] = char(corrupted[7] ^ 0x40);
    const transactions::DecodedReply bad =
        transactions::decodeReply(transactions::ReplyKind::Poll, corrupted, frameOf(poll));
    log.received(corrupted, &bad);
    log.received(QByteArray(), nullptr);
    log.requestSent(frameOf(hex("01 06 0A 00 FF 84 CB 81")), SendOutcome::PortClosed);
    log.noReply(frameOf(poll));
    traffic = linesOf(log.trafficPath());
    QCOMPARE(traffic.size(), 6);
    QVERIFY2(traffic.at(2).endsWith(u"\tbad CRC"), qPrintable(traffic.at(2)));
    QVERIFY2(traffic.at(3).endsWith(u"\treceived\t\tnot checked"), qPrintable(traffic.at(3)));
    QVERIFY2(traffic.at(4).endsWith(u"\trequest\t01 06 0A 00 FF 84 CB 81\tport closed"),
             qPrintable(traffic.at(4)));
    QVERIFY2(traffic.at(5).endsWith(u"\treceived\t\tno reply"), qPrintable(traffic.at(5)));
    QCOMPARE(linesOf(log.valuesPath()).size(), 2);
    QVERIFY(reports.isEmpty());
}

// A read of some registers fills their fields; the others stay empty.
void TestSessionLog::valuesOfAPartialRead_data()
{
    QTest::addColumn<QByteArray>("poll");
    QTest::addColumn<QList<std::uint16_t>>("words");
    QTest::addColumn<int>("firstRow");

    QTest::newRow("010300060005") << withCrc(hex("01 03 00 06 00 05"))
                                  << QList<std::uint16_t>{150, 65436, 10000, 7, 2352} << 6;
    QTest::newRow("010300140004") << withCrc(hex("01 03 00 14 00 04"))
                                  << QList<std::uint16_t>{1, 2, 3, 4} << 20;
    QTest::newRow("010300000001") << withCrc(hex("01 03 00 00 00 01"))
                                  << QList<std::uint16_t>{2352} << 0;
}

void TestSessionLog::valuesOfAPartialRead()
{
    QFETCH(QByteArray, poll);
    QFETCH(QList<std::uint16_t>, words);
    QFETCH(int, firstRow);

    QTemporaryDir dir;
    SessionLog log(dir.path(), [] { return at(kStart); });
    const QByteArray reply = readReply(1, words);
    const transactions::DecodedReply decoded =
        transactions::decodeReply(transactions::ReplyKind::Poll, reply, frameOf(poll));
    QVERIFY(decoded.believed());
    log.received(reply, &decoded);

    QStringList expected{logTimeStamp(at(kStart))};
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const int i = r - firstRow;
        expected.append(i >= 0 && i < words.size()
                            ? QString::fromStdString(registers::displayText(r, words.at(i)))
                            : QString());
    }
    QCOMPARE(linesOf(log.valuesPath()).value(1), csvRow(expected));
}

// An echoing adapter's echo, dropped, is a line of its own before the reply's, both of the one
// receive event's time; the values row is the reply's.
void TestSessionLog::echoOnALineOfItsOwn()
{
    QTemporaryDir dir;
    qint64 now = kStart;
    SessionLog log(dir.path(), [&now] { return at(now += 1000); });
    const QByteArray poll = kPoll;
    const QByteArray good = pollReplyHolding(2352);
    const transactions::DecodedReply decoded =
        transactions::decodeReply(transactions::ReplyKind::Poll, poll + good, frameOf(poll), true);
    QVERIFY(decoded.believed());
    QCOMPARE(decoded.adapterEcho, 8);
    log.received(poll + good, &decoded);

    const QStringList traffic = linesOf(log.trafficPath());
    QCOMPARE(traffic.size(), 2);
    const QStringList echo = traffic.at(0).split(u'\t');
    const QStringList reply = traffic.at(1).split(u'\t');
    QCOMPARE(echo, (QStringList{reply.at(0), "received", kPollText, "echo"}));
    QCOMPARE(reply.at(1), QStringLiteral("received"));
    QCOMPARE(QByteArray::fromHex(reply.at(2).toLatin1()), good);
    QCOMPARE(reply.at(3), QStringLiteral("ok"));
    QCOMPARE(linesOf(log.valuesPath()).size(), 2);
    QCOMPARE(linesOf(log.valuesPath()).at(1), csvRow(QStringList{reply.at(0)} + decoded.values));

    // Bytes that began with the poll on a port not known to echo: one line, the verdict "echo".
    const transactions::DecodedReply found =
        transactions::decodeReply(transactions::ReplyKind::Poll, poll + good, frameOf(poll));
    QCOMPARE(found.reason, modbus::Reason::Echo);
    log.received(poll + good, &found);
    const QStringList last = linesOf(log.trafficPath()).last().split(u'\t');
    QCOMPARE(QByteArray::fromHex(last.at(2).toLatin1()), poll + good);
    QCOMPARE(last.at(3), QStringLiteral("echo"));
    QCOMPARE(linesOf(log.trafficPath()).size(), 3);
}

void TestSessionLog::unwritableLogReportedOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("folder under a regular file") << "under file";
    QTest::newRow("disk full: traffic") << "traffic";
    QTest::newRow("disk full: values") << "values";
}

// Disk full is /dev/full behind the descriptor of one file; the other file goes on being written.
void TestSessionLog::unwritableLogReportedOnce()
{
    QFETCH(QString, fault);

    QTemporaryDir dir;
    QString folder = dir.path();
    if (fault == u"under file") {
        QFile plain(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        folder = plain.fileName() + QStringLiteral("/logs");
    }
    const DiagnosticsCapture diagnostics;
    const QStringList &reports = diagnostics.lines();
    SessionLog log(folder, [] { return at(kStart); });
    if (fault != u"under file")
        QVERIFY(fillUp(fault == u"traffic" ? log.trafficPath() : log.valuesPath()));

    const QByteArray poll = kPoll;
    const QByteArray good = pollReplyHolding(100);
    const transactions::DecodedReply decoded =
        transactions::decodeReply(transactions::ReplyKind::Poll, good, frameOf(poll));
    for (int i = 0; i < 3; ++i) {
        log.requestSent(frameOf(poll), SendOutcome::Written);
        log.received(good, &decoded);
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.at(0).startsWith(QStringLiteral("vr2750k-tool: the session log cannot be "
                                                     "written: ")),
             qPrintable(reports.at(0)));
    if (fault == u"traffic") {
        QVERIFY2(reports.at(0).contains(log.trafficPath()), qPrintable(reports.at(0)));
        QCOMPARE(linesOf(log.valuesPath()).size(), 1 + 3);
        QCOMPARE(linesOf(log.trafficPath()).size(), 0);
    } else if (fault == u"values") {
        QVERIFY2(reports.at(0).contains(log.valuesPath()), qPrintable(reports.at(0)));
        QCOMPARE(linesOf(log.trafficPath()).size(), 6);
    } else {
        QVERIFY(!QFileInfo::exists(log.trafficPath()));
    }
}

// Two runs started in the same second: each its own pair of files, the later one -2, then -3.
void TestSessionLog::runsInTheSameSecond()
{
    QTemporaryDir dir;
    const DiagnosticsCapture diagnostics;
    const auto clock = [] { return at(kStart); };
    SessionLog first(dir.path(), clock);
    SessionLog second(dir.path(), clock);
    SessionLog third(dir.path(), clock);
    const QString stem = dir.filePath(QStringLiteral("%1-2026-12-31_18-17-53"));
    QCOMPARE(first.trafficPath(), stem.arg(QStringLiteral("traffic")) + QStringLiteral(".log"));
    QCOMPARE(second.trafficPath(), stem.arg(QStringLiteral("traffic")) + QStringLiteral("-2.log"));
    QCOMPARE(second.valuesPath(), stem.arg(QStringLiteral("values")) + QStringLiteral("-2.csv"));
    QCOMPARE(third.valuesPath(), stem.arg(QStringLiteral("values")) + QStringLiteral("-3.csv"));
    const QByteArray poll = kPoll;
    first.requestSent(frameOf(poll), SendOutcome::Written);
    second.requestSent(frameOf(poll), SendOutcome::Written);
    second.requestSent(frameOf(poll), SendOutcome::Written);
    QCOMPARE(linesOf(first.trafficPath()).size(), 1);
    QCOMPARE(linesOf(second.trafficPath()).size(), 2);
    QCOMPARE(linesOf(third.trafficPath()).size(), 0);
    for (const SessionLog *log : {&first, &second, &third})
        QCOMPARE(linesOf(log->valuesPath()).size(), 1);  // the header, each its own
    QVERIFY(diagnostics.lines().isEmpty());
}

void TestSessionLog::removedWhileRunning_data()
{
    QTest::addColumn<QString>("removed");
    QTest::newRow("the folder") << "folder";
    QTest::newRow("the traffic file") << "traffic";
    QTest::newRow("the values file") << "values";
}

// What is removed is noticed at the next line, reported once, and the log goes on in a new pair
// of files in the folder, made again where it went.
void TestSessionLog::removedWhileRunning()
{
    QFETCH(QString, removed);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("logs/today"));
    qint64 now = kStart;
    const DiagnosticsCapture diagnostics;
    const QStringList &reports = diagnostics.lines();
    SessionLog log(folder, [&now] { return at(now); });
    const QByteArray poll = kPoll;
    const QByteArray good = pollReplyHolding(100);
    const transactions::DecodedReply decoded =
        transactions::decodeReply(transactions::ReplyKind::Poll, good, frameOf(poll));
    log.requestSent(frameOf(poll), SendOutcome::Written);
    log.received(good, &decoded);
    const QString oldTraffic = log.trafficPath(), oldValues = log.valuesPath();

    if (removed == u"folder")
        QVERIFY(QDir(dir.filePath(QStringLiteral("logs"))).removeRecursively());
    else
        QVERIFY(QFile::remove(removed == u"traffic" ? oldTraffic : oldValues));
    now += 5000000;  // five seconds on
    QVERIFY(reports.isEmpty());

    for (int i = 0; i < 3; ++i) {
        log.requestSent(frameOf(poll), SendOutcome::Written);
        log.received(good, &decoded);
    }
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0), QStringLiteral("vr2750k-tool: the session log %1 was removed; going on "
                                           "in %2 and %3.")
                                .arg(oldTraffic, log.trafficPath(), log.valuesPath()));
    const QString stem = QDir(folder).filePath(QStringLiteral("%1-2026-12-31_18-17-58"));
    QCOMPARE(log.trafficPath(), stem.arg(QStringLiteral("traffic")) + QStringLiteral(".log"));
    QCOMPARE(log.valuesPath(), stem.arg(QStringLiteral("values")) + QStringLiteral(".csv"));
    QCOMPARE(linesOf(log.trafficPath()).size(), 6);
    QCOMPARE(linesOf(log.valuesPath()).size(), 1 + 3);
    QVERIFY(linesOf(log.valuesPath()).at(0).startsWith(QStringLiteral("time,air_temperature,")));
    // What was not removed stays as it was.
    if (removed == u"traffic")
        QCOMPARE(linesOf(oldValues).size(), 1 + 1);
    if (removed == u"values")
        QCOMPARE(linesOf(oldTraffic).size(), 2);
}

void TestSessionLog::reasonInTheLanguageOfItsLine_data()
{
    QTest::addColumn<i18n::Language>("language");
    QTest::addColumn<QString>("report");  // %1: the traffic file
    QTest::newRow("Chinese")
        << i18n::Language::Chinese
        << "vr2750k-tool: 会话日志无法写入：%1：设备上没有空间；此后不再记录。";
    QTest::newRow("English") << i18n::Language::English
                             << "vr2750k-tool: the session log cannot be written: %1: No space "
                                "left on device; going on without it.";
}

// A full disk is reported with the system's reason in the language of the line around it, in
// the Chinese window as in the English one.
void TestSessionLog::reasonInTheLanguageOfItsLine()
{
    QFETCH(i18n::Language, language);
    QFETCH(QString, report);
    QCoreApplication &app = *QCoreApplication::instance();
    QVERIFY(i18n::installLanguage(app, language).isEmpty());
    const auto uninstall = qScopeGuard([&app] {
        for (QTranslator *translator : app.findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    QTemporaryDir dir;
    const DiagnosticsCapture diagnostics;
    SessionLog log(dir.path(), [] { return at(kStart); });
    QVERIFY(fillUp(log.trafficPath()));
    log.requestSent(frameOf(kPoll), SendOutcome::Written);
    QCOMPARE(diagnostics.lines(), QStringList{report.arg(log.trafficPath())});
}

// A long session: a poll every second for three hours, at small parts. Each file of the pair
// begins its own parts, every hour and at its size; each part of the values has the header; the closed
// parts are compressed; the limit passed is said once, and the oldest parts go, others' files
// stay.
void TestSessionLog::inParts()
{
    QTemporaryDir dir;
    {
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray(100000, 'n'));
    }
    qint64 now = kStart;
    const DiagnosticsCapture diagnostics;
    storage::PartRules rules;
    rules.partBytes = 60000;
    rules.limitBytes = 300000;
    SessionLog log(dir.path(), [&now] { return at(now); }, rules);
    const QByteArray poll = kPoll;
    QStringList traffic, values;
    for (int i = 0; i < 3 * 3600; ++i) {
        now += 1000000;
        const QByteArray good = pollReplyHolding(std::uint16_t(i));
        const transactions::DecodedReply decoded =
            transactions::decodeReply(transactions::ReplyKind::Poll, good, frameOf(poll));
        log.requestSent(frameOf(poll), SendOutcome::Written);
        log.received(good, &decoded);
        if (i >= 3 * 3600 - 1000)
            values << csvRow(QStringList{logTimeStamp(at(now))} + decoded.values);
    }
    const QString lastTraffic = log.trafficPath();
    const QRegularExpression lastPart(R"(/traffic-2026-12-31_21-\d\d-\d\d\.\d+\.log$)");
    QVERIFY2(lastPart.match(lastTraffic).hasMatch(), qPrintable(lastTraffic));
    QCOMPARE(diagnostics.lines().size(), 1);
    QVERIFY2(diagnostics.lines().at(0).startsWith(
                 "vr2750k-tool: the session log's parts in " + dir.path() + " passed their limit "
                 "of 300k bytes; from now on its oldest parts are removed, first "
                 "traffic-2026-12-31_18-17-53.log"),
             qPrintable(diagnostics.lines().at(0)));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.contains(QStringLiteral("notes.txt")));
    qint64 kept = 0;
    QStringList valuesParts;
    for (const QString &name : files) {
        if (name == QStringLiteral("notes.txt"))
            continue;
        kept += QFileInfo(dir.filePath(name)).size();
        QVERIFY2(name.endsWith(".gz") || dir.filePath(name) == log.trafficPath()
                     || dir.filePath(name) == log.valuesPath(),
                 qPrintable(name));
        if (name.startsWith(QStringLiteral("values-")))
            valuesParts << dir.filePath(name);
    }
    QVERIFY2(kept <= qint64(rules.limitBytes), qPrintable(QString::number(kept)));
    // The values parts that are left, read back (gzip for the closed ones) in order: each has
    // the header, and the last rows are there whole, each once.
    std::sort(valuesParts.begin(), valuesParts.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified()
               || (QFileInfo(a).lastModified() == QFileInfo(b).lastModified() && a < b);
    });
    QVERIFY(valuesParts.size() >= 2);
    QStringList rows;
    for (const QString &part : valuesParts) {
        QByteArray bytes;
        if (part.endsWith(".gz")) {
            QProcess gzip;
            gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), part});
            QVERIFY(gzip.waitForFinished(20000));
            QCOMPARE(gzip.exitCode(), 0);
            bytes = gzip.readAllStandardOutput();
        } else {
            bytes = linesOf(part).join(u'\n').toUtf8() + '\n';
        }
        QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        QCOMPARE(lines.takeLast(), QString());
        QVERIFY2(lines.first() == QString::fromStdString(registers::valuesHeader()), qPrintable(part));
        rows << lines.mid(1);
    }
    QCOMPARE(rows.mid(rows.size() - values.size()), values);
    QCOMPARE(rows.removeDuplicates(), 0);
}

// The log is read by programs, not by the technician: its header is the register names (the
// command line's, `vr2750k monitor --csv`'s) and its words are English, in every language.
void TestSessionLog::sameInEnglish()
{
    QVERIFY(i18n::installLanguage(*QCoreApplication::instance(), i18n::Language::English)
                .isEmpty());
    QCOMPARE(QCoreApplication::translate("Registers", "温度值"), QStringLiteral("Air temperature"));

    QTemporaryDir dir;
    qint64 now = kStart;
    SessionLog log(dir.path(), [&now] { return at(now += 1000); });
    const QStringList header = linesOf(log.valuesPath());
    QCOMPARE(header, QStringList{QString::fromStdString(registers::valuesHeader())});
    QVERIFY(header.at(0).startsWith(QStringLiteral("time,air_temperature,air_humidity,")));

    const QByteArray poll = kPoll;
    QByteArray corrupted = pollReplyHolding(2352);
    corrupted[7] = char(corrupted[7] ^ 0x40);
    const transactions::DecodedReply bad =
        transactions::decodeReply(transactions::ReplyKind::Poll, corrupted, frameOf(poll));
    log.requestSent(frameOf(poll), SendOutcome::Written);
    log.received(corrupted, &bad);
    log.noReply(frameOf(poll));
    const QStringList traffic = linesOf(log.trafficPath());
    QCOMPARE(traffic.size(), 3);
    QVERIFY2(traffic.at(0).endsWith(u"\tsent"), qPrintable(traffic.at(0)));
    QVERIFY2(traffic.at(1).endsWith(u"\tbad CRC"), qPrintable(traffic.at(1)));
    QVERIFY2(traffic.at(2).endsWith(u"\treceived\t\tno reply"), qPrintable(traffic.at(2)));
}

QTEST_GUILESS_MAIN(TestSessionLog)
#include "tst_sessionlog.moc"
