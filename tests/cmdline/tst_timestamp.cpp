#include <QTest>

#include <cstdlib>
#include <ctime>

#include "cmdline/timestamp.h"

// The time stamps of the command line's trace, files and monitor lines, and of the simulator's log.
class tst_Timestamp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone an hour east of UTC without summer time, whatever the machine's own.
        qputenv("TZ", "<+01>-1");
        tzset();
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("wallNs");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("localMs");
        QTest::addColumn<QString>("timeOfDay");
        // 2026-12-31 09:42:07 UTC
        const qint64 s = 1798710127;
        QTest::newRow("fraction")
            << s * 1000000000 + 123456789 << "2026-12-31T09:42:07.123456Z"
            << "2026-12-31T10:42:07+0100" << "2026-12-31T10:42:07.123+0100" << "10:42:07.123456";
        QTest::newRow("a whole second")
            << s * 1000000000 << "2026-12-31T09:42:07.000000Z" << "2026-12-31T10:42:07+0100"
            << "2026-12-31T10:42:07.000+0100" << "10:42:07.000000";
        QTest::newRow("the last nanosecond is cut, not rounded")
            << s * 1000000000 + 999999999 << "2026-12-31T09:42:07.999999Z"
            << "2026-12-31T10:42:07+0100" << "2026-12-31T10:42:07.999+0100" << "10:42:07.999999";
        QTest::newRow("the local date turns before UTC's")
            << qint64(1798759800) * 1000000000 + 5000 << "2026-12-31T23:30:00.000005Z"
            << "2027-01-01T00:30:00+0100" << "2027-01-01T00:30:00.000+0100" << "00:30:00.000005";
    }

    void texts()
    {
        QFETCH(qint64, wallNs);
        QFETCH(QString, utc);
        QFETCH(QString, local);
        QFETCH(QString, localMs);
        QFETCH(QString, timeOfDay);
        QCOMPARE(QString::fromStdString(cmdline::utcDateTime(wallNs)), utc);
        QCOMPARE(QString::fromStdString(cmdline::localDateTime(wallNs, false)), local);
        QCOMPARE(QString::fromStdString(cmdline::localDateTime(wallNs, true)), localMs);
        QCOMPARE(QString::fromStdString(cmdline::localTimeOfDay(wallNs)), timeOfDay);
        // The name of a file started then: the local second, with no character a file name
        // cannot hold.
        QCOMPARE(QString::fromStdString(cmdline::localFileTime(wallNs)),
                 local.left(19).replace(u'T', u'_').replace(u':', u'-'));
    }

    void clocks()
    {
        const std::int64_t mono = cmdline::monoNs();
        QVERIFY(cmdline::monoNs() >= mono);
        const std::int64_t wall = cmdline::wallNs();
        QVERIFY(std::abs(wall / 1000000000 - std::int64_t(std::time(nullptr))) <= 1);
    }
};

QTEST_APPLESS_MAIN(tst_Timestamp)
#include "tst_timestamp.moc"
