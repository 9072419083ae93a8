// The marks of the axes: round value steps no finer than the values' last digit, and round
// steps of the local clock.
#include <QtTest>

#include "trend/ticks.h"

using trend::Time;

// Each slot runs once per row of its _data twin, and the rows carry the whole expected answer, so
// a change to how steps are chosen shows up as the named rows that no longer fit.
class TestTicks : public QObject
{
    Q_OBJECT

private slots:
    void valueTicks_data();
    void valueTicks();
    void timeTicks_data();
    void timeTicks();
};

// In each row the step is the smallest of 1, 2 or 5 times a power of ten that is no less than
// finest nor than (high - low) / (most - 1). For "halves" that is 1.8 / 4 = 0.45, so 0.5, with
// marks at 21.5, 22, 22.5 and 23.
void TestTicks::valueTicks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("most");
    QTest::addColumn<double>("finest");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("decimals");
    QTest::newRow("temperatures") << 21.3 << 24.9 << 5 << 0.01 << 22.0 << 1.0 << 3 << 0;
    QTest::newRow("halves") << 21.3 << 23.1 << 5 << 0.01 << 21.5 << 0.5 << 4 << 1;
    QTest::newRow("hundredths") << 20.001 << 20.07 << 5 << 0.01 << 20.02 << 0.02 << 3 << 2;
    // No multiple of 0.01 lies between 20.001 and 20.003, so no mark is expected and first goes
    // unchecked.
    QTest::newRow("no finer than the values") << 20.001 << 20.003 << 5 << 0.01 << 20.01
                                              << 0.01 << 0 << 2;
    QTest::newRow("whole numbers") << 0.0 << 4.0 << 10 << 1.0 << 0.0 << 1.0 << 5 << 0;
    QTest::newRow("ppm") << 380.0 << 1720.0 << 6 << 1.0 << 500.0 << 500.0 << 3 << 0;
    // A step of 100 would give only four marks here, but 443.35 / 4 is about 110.8, which rounds
    // up to 200.
    QTest::newRow("below zero") << -455.35 << -12.0 << 5 << 0.01 << -400.0 << 200.0 << 2 << 0;
    QTest::newRow("flat") << 7.0 << 7.0 << 5 << 0.01 << 7.0 << 0.01 << 1 << 2;
}

void TestTicks::valueTicks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, most);
    QFETCH(double, finest);
    QFETCH(double, first);
    QFETCH(double, step);
    QFETCH(int, count);
    QFETCH(int, decimals);

    const trend::ValueTicks ticks = trend::valueTicks(low, high, most, finest);
    QCOMPARE(ticks.step, step);
    QCOMPARE(ticks.count, count);
    QCOMPARE(ticks.decimals, decimals);
    // The tolerance is absolute because QCOMPARE's relative one is of no use where 0 is expected.
    if (count > 0)
        QVERIFY(qAbs(ticks.first - first) < 1e-9);
    QVERIFY(ticks.count <= most);
    for (int i = 0; i < ticks.count; ++i)
        QVERIFY(ticks.at(i) >= low - 1e-9 && ticks.at(i) <= high + 1e-9);
}

void TestTicks::timeTicks_data()
{
    QTest::addColumn<qint64>("from");  // ms after local midnight
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("most");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("first");  // ms after local midnight
    QTest::addColumn<int>("count");
    QTest::newRow("a minute, 8 marks") << qint64(3'000) << qint64(63'000) << 8
                                       << qint64(10'000) << qint64(10'000) << 6;
    QTest::newRow("ten minutes") << qint64(61'000) << qint64(661'000) << 8 << qint64(120'000)
                                 << qint64(120'000) << 5;
    QTest::newRow("an hour") << qint64(0) << qint64(3600'000) << 6 << qint64(900'000)
                             << qint64(0) << 5;
    QTest::newRow("a second") << qint64(100) << qint64(1100) << 6 << qint64(200) << qint64(200)
                              << 5;
    // Marks every 12 hours would be four, one over the limit, so the step becomes a day.
    QTest::newRow("two days: at local midnight") << qint64(3600'000) << qint64(2 * 86400'000 + 1)
                                                 << 3 << qint64(86400'000) << qint64(86400'000)
                                                 << 2;
}

// At UTC+8: the marks fall on the local clock's round times.
void TestTicks::timeTicks()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, most);
    QFETCH(qint64, step);
    QFETCH(qint64, first);
    QFETCH(int, count);

    constexpr Time kOffset = 8 * 3600'000;
    // The division drops the time of day in UTC; taking off the offset then gives midnight at
    // UTC+8, which is 16:00 UTC. Marks aligned to UTC days would miss it by 8 hours.
    constexpr Time kMidnight = 1'800'000'000'000 / 86400'000 * 86400'000 - kOffset;
    const trend::TimeTicks ticks =
        trend::timeTicks(kMidnight + from, kMidnight + to, most, kOffset);
    QCOMPARE(ticks.step, step);
    // Must come before front(): every row expects at least one mark, so an empty list fails and
    // returns here.
    QCOMPARE(int(ticks.times.size()), count);
    QCOMPARE(ticks.times.front() - kMidnight, first);
    QVERIFY(int(ticks.times.size()) <= most);
}

QTEST_GUILESS_MAIN(TestTicks)
#include "tst_ticks.moc"
