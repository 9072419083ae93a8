// A log in parts on the real file system, behind a seam that records what reaches the disk: a
// new part at each moment one can begin (a size limit in the middle of a line, the hour during a
// burst, the limit of all parts reached, the folder removed), each checked for lines lost, split
// or doubled and for every part's header, the closed parts read back with gzip; data handed to
// the disk within two seconds of its write and at every rotation, on a clock the test drives.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <map>

#include "storage/backgroundlog.h"
#include "storage/partlog.h"
#include "tests/support/testfiles.h"

using storage::PartEvent;
using storage::PartLog;
using storage::PartRules;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
// 2026-12-31 18:17:53 UTC
constexpr std::int64_t kStart = 1798741073LL * kSecond;
const QString kHeader = QStringLiteral("time,value");

// The bytes of a part: a plain one as it is, a compressed one as gzip gives it back.
QByteArray contentOf(const QString &path)
{
    if (path.endsWith(".gz")) {
        QProcess gzip;
        gzip.start("gzip", {"-dc", path});
        if (!gzip.waitForFinished(20000) || gzip.exitCode() != 0)
            return "gzip failed on " + path.toUtf8();
        return gzip.readAllStandardOutput();
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parts of PREFIX...EXTENSION in a folder in the order they were begun: by their start time,
// then their number.
QStringList partsIn(const QString &folder, const QString &prefix = "poll.",
                    const QString &extension = ".csv")
{
    const QRegularExpression shape("^" + QRegularExpression::escape(prefix)
                                   + R"((\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)(-\d+)?(?:\.(\d+))?)"
                                   + QRegularExpression::escape(extension) + R"((\.gz)?$)");
    std::map<std::pair<QString, int>, QString> parts;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const auto m = shape.match(name);
        if (m.hasMatch())
            parts[{m.captured(1) + m.captured(2),
                   m.captured(3).isEmpty() ? 1 : m.captured(3).toInt()}] = folder + "/" + name;
    }
    QStringList ordered;
    for (const auto &[key, path] : parts)
        ordered << path;
    return ordered;
}

// The lines of the parts, each part's header taken off after checking it is there; a part that
// does not end with a whole line fails.
QStringList linesOfParts(const QStringList &parts, const QString &header = kHeader)
{
    QStringList lines;
    for (const QString &part : parts) {
        const QByteArray bytes = contentOf(part);
        if (!bytes.endsWith('\n')) {
            lines << "PART NOT ENDING WITH A LINE BREAK: " + part;
            continue;
        }
        QStringList own = QString::fromUtf8(bytes).split('\n');
        own.removeLast();
        if (!header.isEmpty()) {
            if (own.isEmpty() || own.first() != header) {
                lines << "NO HEADER: " + part;
                continue;
            }
            own.removeFirst();
        }
        lines << own;
    }
    return lines;
}

// Line i of a test: its number, padded to `width` bytes with the line break by digits that do
// not compress much.
QString lineText(int i, int width = 95)
{
    QString text = QStringLiteral("2026-12-31 line %1 ").arg(i, 6, 10, QLatin1Char('0'));
    QByteArray filler = QByteArray::number(i);
    while (text.size() < width - 1) {
        filler = QCryptographicHash::hash(filler, QCryptographicHash::Sha256);
        text += QString::fromLatin1(filler.toHex());
    }
    return text.left(width - 1);
}

storage::PartFile pollFile(const QString &folder)
{
    return {{folder.toStdString(), "poll.", ".csv", ""}, kHeader.toStdString()};
}

} // namespace

class tst_PartLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("owned");
        QTest::newRow("a run's first part") << "traffic-2026-12-31_18-17-53.log" << true;
        QTest::newRow("compressed") << "traffic-2026-12-31_18-17-53.log.gz" << true;
        QTest::newRow("another run in that second") << "traffic-2026-12-31_18-17-53-2.log" << true;
        QTest::newRow("a later part") << "traffic-2026-12-31_19-17-53.12.log.gz" << true;
        QTest::newRow("of both") << "traffic-2026-12-31_19-17-53-3.2.log" << true;
        QTest::newRow("the user's notes") << "traffic-notes.log" << false;
        QTest::newRow("a copy") << "traffic-2026-12-31_18-17-53.log.bak" << false;
        QTest::newRow("a compression under way")
            << "traffic-2026-12-31_18-17-53.log.gz.tmp" << false;
        QTest::newRow("the other file") << "values-2026-12-31_18-17-53.csv" << false;
        QTest::newRow("part 1 is never numbered") << "traffic-2026-12-31_18-17-53.1.log" << false;
        QTest::newRow("a number with a leading zero")
            << "traffic-2026-12-31_18-17-53.02.log" << false;
        QTest::newRow("a short time") << "traffic-2026-12-31_18-17.log" << false;
        QTest::newRow("letters for digits") << "traffic-2026-12-31_18-17-5x.log" << false;
    }

    // Which files of the folder are the log's own, and so may go when the limit is passed.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, owned);
        const storage::PartNames traffic{"/logs", "traffic-", ".log", ""};
        QCOMPARE(traffic.owns(name.toStdString()), owned);
        const storage::PartNames poll{"/logs", "poll.", ".csv", "poll.csv"};
        QVERIFY(poll.owns("poll.csv") && poll.owns("poll.csv.gz"));
        QVERIFY(poll.owns("poll.2026-12-31_19-17-53.2.csv"));
        QVERIFY(!poll.owns("poll.csv.old") && !poll.owns("other.csv"));
        QCOMPARE(QString::fromStdString(traffic.name("2026-12-31_19-17-53", 1, 3)),
                 QStringLiteral("traffic-2026-12-31_19-17-53.3.log"));
        QCOMPARE(QString::fromStdString(poll.name("2026-12-31_19-17-53", 1, 1)),
                 QStringLiteral("poll.csv"));
    }

    void rotation_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("a size limit in the middle of a line") << "size";
        QTest::newRow("a line longer than a part") << "long line";
        QTest::newRow("the hour during a burst") << "hour";
        QTest::newRow("the limit of all parts reached") << "limit";
        QTest::newRow("the folder removed") << "removed";
    }

    // Lines at 10 ms apart through the moment a new part begins; afterwards every line is in
    // exactly one part, whole, in order, and every part begins with the header; the closed parts
    // are compressed and read back with gzip, the current one plain.
    void rotation()
    {
        QFETCH(QString, moment);
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        TestFiles files;
        std::int64_t mono = 0;
        files.clock = [&mono] { return mono; };
        PartRules rules;
        rules.partBytes = 1000;  // ten lines and the header
        if (moment == "hour")
            rules.partBytes = 1'000'000;
        if (moment == "limit")
            rules.limitBytes = 2500;
        auto log = std::make_unique<PartLog>(files, rules, std::vector{pollFile(folder)});
        QVERIFY(log->open(kStart, mono));
        QVERIFY(QDir(folder).entryList({"foreign*"}).isEmpty());
        if (moment == "limit") {  // files of others in the folder, which are never removed
            for (const char *name :
                 {"notes.txt", "poll.draft.csv", "poll.2026-12-31_00-00-00.csv.bak"}) {
                QFile f(folder + "/" + name);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(5000, 'n'));
            }
        }
        QStringList written, expected;
        std::int64_t wall = kStart;
        if (moment == "hour")  // the burst begins just before the hour is up
            wall += 3600 * kSecond - 100'000'000;
        const auto write = [&](const QString &line) {
            log->write(0, line.toStdString(), wall, mono);
            log->service(mono, std::size_t(-1));
            written << line;
            wall += 10'000'000;
            mono += 10'000'000;
        };
        for (int i = 0; i < 60; ++i) {
            if (moment == "long line" && i == 12)
                write(lineText(i, 3000));
            else
                write(lineText(i));
            if (moment == "removed" && i == 29) {
                QVERIFY(QDir(folder).removeRecursively());
                wall += 5 * kSecond;
                expected.clear();
                written.clear();
            }
        }
        expected = written;
        const std::vector<PartEvent> events = log->takeEvents();
        log->close();
        log.reset();

        const QStringList parts = partsIn(folder);
        QVERIFY(parts.size() >= 2);
        for (int p = 0; p < parts.size() - 1; ++p)
            QVERIFY2(parts.at(p).endsWith(".csv.gz"), qPrintable(parts.at(p)));
        QVERIFY2(parts.last().endsWith(".csv"), qPrintable(parts.last()));
        QVERIFY(QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
        const QStringList lines = linesOfParts(parts);
        if (moment == "limit") {
            // The oldest parts went: what is left is the end of the lines, each once and whole.
            QVERIFY(lines.size() < expected.size());
            QCOMPARE(lines, expected.mid(expected.size() - lines.size()));
            int said = 0;
            for (const PartEvent &e : events)
                said += e.kind == PartEvent::LimitPassed;
            QCOMPARE(said, 1);
            quint64 kept = 0;
            for (const QString &part : parts)
                kept += QFileInfo(part).size();
            QVERIFY2(kept <= rules.limitBytes, qPrintable(QString::number(kept)));
            QCOMPARE(QDir(folder)
                         .entryList({"notes.txt", "poll.draft.csv", "*.bak"}, QDir::Files)
                         .size(),
                     3);
            return;
        }
        QCOMPARE(lines, expected);
        for (const QString &part : parts) {
            const qint64 size = contentOf(part).size();
            if (moment == "long line" && contentOf(part).contains(lineText(12, 3000).toUtf8()))
                QCOMPARE(size, kHeader.size() + 1 + 3000);  // alone in its part
            else
                QVERIFY2(size <= qint64(rules.partBytes), qPrintable(part));
        }
        if (moment == "hour") {
            // Ten lines before the hour in the first part, the rest in a part of the hour itself.
            QCOMPARE(parts.size(), 2);
            QCOMPARE(linesOfParts({parts.at(0)}), expected.mid(0, 10));
            QCOMPARE(parts.at(1), folder + "/poll.2026-12-31_19-17-53.2.csv");
        }
        if (moment == "removed") {
            // The folder made again, the log begun again there, named by the first line after.
            QCOMPARE(parts.first(), folder + "/poll.2026-12-31_18-17-58.csv.gz");
            QCOMPARE(events.size(), std::size_t(1));
            QCOMPARE(events.front().kind, PartEvent::Removed);
            QCOMPARE(QString::fromStdString(events.front().after.front()),
                     folder + "/poll.2026-12-31_18-17-58.csv");
        }
    }

    // The log driven as its thread drives it, on the test's clock: lines come in bursts and
    // gaps, and service() runs whenever the next line comes or nextSync() says. Every write
    // reaches the disk (fdatasync) within two seconds, and every part is synced before it is
    // closed at a rotation.
    void dataOnTheDiskWithinTwoSeconds()
    {
        QTemporaryDir dir;
        TestFiles files;
        std::int64_t mono = 0;
        files.clock = [&mono] { return mono; };
        PartRules rules;
        rules.partBytes = 2000;
        PartLog log(files, rules, {pollFile(dir.path())});
        QVERIFY(log.open(kStart, mono));
        // When each line comes: bursts of lines 5 ms apart, then silences of up to 7 s.
        std::vector<std::int64_t> times;
        std::int64_t t = 0;
        for (int burst = 0; burst < 12; ++burst) {
            for (int i = 0; i < 1 + burst * 3; ++i)
                times.push_back(t += 5'000'000);
            t += (burst % 4) * 2300'000'000LL + 300'000'000;
        }
        std::size_t next = 0;
        int line = 0;
        while (next < times.size() || log.nextSync()) {
            const auto due = log.nextSync();
            if (next < times.size() && (!due || times[next] <= *due)) {
                mono = times[next++];
                log.write(0, lineText(line++).toStdString(), kStart + mono, mono);
            } else {
                mono = *due;
            }
            log.service(mono, std::size_t(-1));
        }
        QCOMPARE(line, int(times.size()));
        QVERIFY(partsIn(dir.path()).size() > 3);
        // Every write is followed by a sync of its file within two seconds.
        int closes = 0;
        for (std::size_t i = 0; i < files.events.size(); ++i) {
            const TestFiles::Event &w = files.events[i];
            if (w.kind == TestFiles::Event::Close
                && QString::fromStdString(w.path).endsWith(".csv")) {
                ++closes;
                // A rotation: the part was synced since its last write, before it was closed.
                bool synced = false;
                for (std::size_t j = i; j-- > 0;) {
                    const TestFiles::Event &e = files.events[j];
                    if (e.path != w.path)
                        continue;
                    if (e.kind == TestFiles::Event::SyncData)
                        synced = true;
                    if (e.kind == TestFiles::Event::Write)
                        break;
                }
                QVERIFY2(synced, w.path.c_str());
            }
            if (w.kind != TestFiles::Event::Write
                || !QString::fromStdString(w.path).endsWith(".csv"))
                continue;
            bool synced = false;
            for (std::size_t j = i + 1; j < files.events.size() && !synced; ++j) {
                const TestFiles::Event &e = files.events[j];
                synced = e.path == w.path && e.kind == TestFiles::Event::SyncData
                    && e.at - w.at <= 2 * kSecond;
            }
            QVERIFY2(synced,
                     qPrintable(QStringLiteral("%1 at %2 ms")
                                    .arg(QString::fromStdString(w.path))
                                    .arg(w.at / 1000000)));
        }
        QVERIFY(closes >= 3);
        // No sync for nothing: fewer syncs than writes.
        QVERIFY(files.of(TestFiles::Event::SyncData).size()
                < files.of(TestFiles::Event::Write).size() / 2);
    }

    // The files of one log share their names: a run started in the same second as another
    // passes on to -2 for both; each file starts its own parts at its own size.
    void filesOfOneLogShareTheirNames()
    {
        QTemporaryDir dir;
        TestFiles files;
        const auto pair = [&dir] {
            return std::vector<storage::PartFile>{
                {{dir.path().toStdString(), "traffic-", ".log", ""}, ""},
                {{dir.path().toStdString(), "values-", ".csv", ""}, kHeader.toStdString()}};
        };
        PartRules rules;
        rules.partBytes = 1000;
        PartLog first(files, rules, pair());
        QVERIFY(first.open(kStart, 0));
        PartLog second(files, rules, pair());
        QVERIFY(second.open(kStart + 500'000'000, 0));
        QCOMPARE(QString::fromStdString(second.currentPath(0)),
                 dir.filePath("traffic-2026-12-31_18-17-53-2.log"));
        QCOMPARE(QString::fromStdString(second.currentPath(1)),
                 dir.filePath("values-2026-12-31_18-17-53-2.csv"));
        QStringList traffic, values;
        for (int i = 0; i < 25; ++i) {
            traffic << lineText(i);
            second.write(0, traffic.last().toStdString(), kStart + i * kSecond, 0);
            if (i % 5 == 0) {
                values << lineText(1000 + i);
                second.write(1, values.last().toStdString(), kStart + i * kSecond, 0);
            }
        }
        second.service(0, std::size_t(-1));
        second.close();
        // The second run's parts: all but the first run's one.
        const auto secondRun = [&first](QStringList parts, std::size_t file) {
            parts.removeOne(QString::fromStdString(first.currentPath(file)));
            return parts;
        };
        const QStringList trafficParts = secondRun(partsIn(dir.path(), "traffic-", ".log"), 0);
        QCOMPARE(trafficParts.size(), 3);
        QCOMPARE(trafficParts.at(1), dir.filePath("traffic-2026-12-31_18-18-03.2.log.gz"));
        QCOMPARE(linesOfParts(trafficParts, ""), traffic);
        const QStringList valuesParts = secondRun(partsIn(dir.path(), "values-", ".csv"), 1);
        QCOMPARE(valuesParts.size(), 1);
        QCOMPARE(linesOfParts(valuesParts), values);
        QVERIFY(first.takeEvents().empty() && second.takeEvents().empty());
    }

    // Closed before its closed parts are compressed: they stay plain, no temporary file is left.
    void closedWhileCompressing()
    {
        QTemporaryDir dir;
        TestFiles files;
        PartRules rules;
        rules.partBytes = 1000;
        PartLog log(files, rules, {pollFile(dir.path())});
        QVERIFY(log.open(kStart, 0));
        QStringList lines;
        for (int i = 0; i < 25; ++i) {
            lines << lineText(i);
            log.write(0, lines.last().toStdString(), kStart, 0);
        }
        log.service(0, 100);  // a part begun, not finished
        QVERIFY(log.compressing());
        log.close();
        const QStringList parts = partsIn(dir.path());
        QCOMPARE(parts.size(), 3);
        for (const QString &part : parts)
            QVERIFY2(part.endsWith(".csv"), qPrintable(part));
        QCOMPARE(linesOfParts(parts), lines);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // On its own thread: what is handed over is written in order, the parts rotate and are
    // compressed there, and the caller learns what happened from takeEvents().
    void onItsOwnThread()
    {
        QTemporaryDir dir;
        TestFiles files;
        PartRules rules;
        rules.partBytes = 20000;
        storage::BackgroundLog log(files, rules, {pollFile(dir.path() + "/sub")},
                                   storage::BackgroundLog::Mode::Thread);
        QVERIFY(log.open(kStart));
        QCOMPARE(QString::fromStdString(log.currentPath(0)),
                 dir.filePath("sub/poll.2026-12-31_18-17-53.csv"));
        QStringList lines;
        for (int i = 0; i < 2000; ++i) {
            lines << lineText(i);
            log.append(0, lines.last().toStdString(), kStart + i * 1'000'000);
        }
        log.flush();
        // Written by now: the current part holds the lines beyond the whole parts before it.
        const int perPart = (20000 - (kHeader.size() + 1)) / 95;
        QCOMPARE(QFileInfo(QString::fromStdString(log.currentPath(0))).size(),
                 kHeader.size() + 1 + 2000 % perPart * 95);
        log.close();
        log.append(0, "after the end", kStart);
        const QStringList parts = partsIn(dir.path() + "/sub");
        QCOMPARE(linesOfParts(parts), lines);
        QVERIFY(parts.size() >= 10);
        QVERIFY(!files.of(TestFiles::Event::SyncData).empty());
        QVERIFY(log.takeEvents().empty());
    }

    // A part that cannot be made is said once as an event; the next lines try again.
    void folderThatCannotBeMade()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("notes.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        TestFiles files;
        PartLog log(files, PartRules(), {pollFile(plain.fileName() + "/logs")});
        QVERIFY(!log.open(kStart, 0));
        log.write(0, "a line", kStart, 0);
        const std::vector<PartEvent> events = log.takeEvents();
        QCOMPARE(events.size(), std::size_t(2));
        QCOMPARE(events.front().kind, PartEvent::CannotWrite);
        QVERIFY(events.front().folder);
        QCOMPARE(QString::fromStdString(events.front().path), plain.fileName() + "/logs");
        QCOMPARE(events.front().error, ENOTDIR);
        QCOMPARE(QString::fromStdString(log.currentPath(0)),
                 plain.fileName() + "/logs/poll.2026-12-31_18-17-53.csv");
    }
};

QTEST_GUILESS_MAIN(tst_PartLog)
#include "tst_partlog.moc"
