// The history of the polls: 16 bytes a poll, missed ones too, stops for nothing, the blocks an
// eighth at most; times as fed (never going back), found again by time; the bounds of each block.
#include <QtTest>

#include <algorithm>
#include <vector>

#include "registers/registermap.h"
#include "trend/history.h"

using trend::History;
using trend::Measurement;
using trend::Time;

namespace {

constexpr Time kStart = 1'800'000'000'000;

Measurement allSix(std::uint16_t word)
{
    Measurement m;
    for (int s = 0; s < trend::kSeries; ++s)
        m.set(s, word);
    return m;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void aDayIsBounded();
    void timesAsFed_data();
    void timesAsFed();
    void findsPollsByTime_data();
    void findsPollsByTime();
    void stopEndsTheLastPoll();
    void nothingReadIsNotKept();
    void blockBoundsAreTheShownValues();
};

// A day of polls every 50 ms, one in 20 missed and polling stopped and started every hour: 16
// bytes a poll, and the blocks an eighth of that at most.
void TestHistory::aDayIsBounded()
{
    constexpr int kPolls = 24 * 3600 * 20;
    History history;
    for (int i = 0; i < kPolls; ++i) {
        if (i % 20 == 19)
            history.missed(kStart + Time(i) * 50);
        else
            history.measured(kStart + Time(i) * 50, allSix(std::uint16_t(i)));
        if (i % 72000 == 71999)
            history.stopped();
    }
    QCOMPARE(history.size(), std::size_t(kPolls));
    const std::size_t blocks = history.blockCount() * sizeof(History::Block);
    QCOMPARE(history.bytes() - blocks, std::size_t(kPolls) * 16);
    QVERIFY2(blocks * 8 <= std::size_t(kPolls) * 16,
             qPrintable(QStringLiteral("blocks %1 bytes").arg(blocks)));
    QCOMPARE(history.time(kPolls - 1), kStart + Time(kPolls - 1) * 50);
    QVERIFY(History::isMissed(history.poll(kPolls - 1)));
    QVERIFY(History::endsLine(history.poll(71999)));
    QVERIFY(!History::endsLine(history.poll(72000)));
}

void TestHistory::timesAsFed_data()
{
    QTest::addColumn<QList<qint64>>("fed");       // ms after kStart
    QTest::addColumn<QList<qint64>>("kept");
    QTest::addColumn<QList<int>>("blockStarts");  // the first poll of each block

    const qint64 longest = History::kLongestBlock;
    QTest::newRow("in order") << QList<qint64>{0, 50, 100} << QList<qint64>{0, 50, 100}
                              << QList<int>{0};
    QTest::newRow("the clock set back") << QList<qint64>{0, 50, 20, 100}
                                        << QList<qint64>{0, 50, 50, 100} << QList<int>{0};
    QTest::newRow("the longest a block spans")
        << QList<qint64>{0, longest} << QList<qint64>{0, longest} << QList<int>{0};
    QTest::newRow("longer: a block of its own")
        << QList<qint64>{0, 10, longest + 1, longest + 2}
        << QList<qint64>{0, 10, longest + 1, longest + 2} << QList<int>{0, 2};
    QList<qint64> many;
    for (int i = 0; i < 130; ++i)
        many.append(i * 1000);
    QTest::newRow("64 polls a block") << many << many << QList<int>{0, 64, 128};
}

void TestHistory::timesAsFed()
{
    QFETCH(QList<qint64>, fed);
    QFETCH(QList<qint64>, kept);
    QFETCH(QList<int>, blockStarts);

    History history;
    for (int i = 0; i < fed.size(); ++i) {
        if (i % 2)
            history.missed(kStart + fed[i]);
        else
            history.measured(kStart + fed[i], allSix(std::uint16_t(i)));
    }
    QList<qint64> times;
    for (std::size_t i = 0; i < history.size(); ++i)
        times.append(history.time(i) - kStart);
    QCOMPARE(times, kept);
    QList<int> starts;
    for (std::size_t b = 0; b < history.blockCount(); ++b)
        starts.append(int(history.block(b).first));
    QCOMPARE(starts, blockStarts);
    for (std::size_t i = 0; i < history.size(); ++i) {
        const History::Block &b = history.block(history.blockOf(i));
        QVERIFY(b.first <= i && i < b.first + b.count);
    }
    QCOMPARE(history.lastTime() - kStart, kept.last());
}

void TestHistory::findsPollsByTime_data()
{
    QTest::addColumn<qint64>("t");
    QTest::addColumn<int>("atOrAfter");
    QTest::addColumn<int>("after");
    // Polls at 0, 100, 100, 200, ..., 10000 (the third at the same time as the second), in
    // two blocks.
    QTest::newRow("before the first") << qint64(-5) << 0 << 0;
    QTest::newRow("at the first") << qint64(0) << 0 << 1;
    QTest::newRow("between") << qint64(50) << 1 << 1;
    QTest::newRow("at two at once") << qint64(100) << 1 << 3;
    QTest::newRow("a block's first") << qint64(6300) << 64 << 65;
    QTest::newRow("just before a block's first") << qint64(6299) << 64 << 64;
    QTest::newRow("at the last") << qint64(10000) << 101 << 102;
    QTest::newRow("after the last") << qint64(20000) << 102 << 102;
}

void TestHistory::findsPollsByTime()
{
    QFETCH(qint64, t);
    QFETCH(int, atOrAfter);
    QFETCH(int, after);

    History history;
    history.measured(kStart, allSix(1));
    for (int i = 1; i <= 100; ++i) {
        history.measured(kStart + 100 * i, allSix(1));
        if (i == 1)
            history.missed(kStart + 100);
    }
    QCOMPARE(history.size(), std::size_t(102));
    QCOMPARE(history.firstAtOrAfter(kStart + t), std::size_t(atOrAfter));
    QCOMPARE(history.firstAfter(kStart + t), std::size_t(after));
    QCOMPARE(History().firstAtOrAfter(kStart), std::size_t(0));
}

// A stop marks the poll before it, once, and costs no poll.
void TestHistory::stopEndsTheLastPoll()
{
    History history;
    history.stopped();
    QCOMPARE(history.size(), std::size_t(0));
    QCOMPARE(history.changes(), std::uint64_t(0));
    history.measured(kStart, allSix(5));
    history.missed(kStart + 50);
    history.stopped();
    const std::uint64_t changes = history.changes();
    history.stopped();
    QCOMPARE(history.changes(), changes);
    QCOMPARE(history.size(), std::size_t(2));
    QVERIFY(!History::endsLine(history.poll(0)));
    QVERIFY(History::endsLine(history.poll(1)));
    QVERIFY(History::isMissed(history.poll(1)));
    QVERIFY(history.block(0).marks & History::Block::kEnds);
    QVERIFY(history.block(0).marks & History::Block::kMissed);
    QVERIFY(!history.block(0).unbroken(0));
}

// A poll that read none of the six (a read of the settings alone) is no poll of the trend.
void TestHistory::nothingReadIsNotKept()
{
    History history;
    history.measured(kStart, Measurement{});
    QCOMPARE(history.size(), std::size_t(0));
    Measurement two;
    two.set(1, 7);
    two.set(4, 9);
    history.measured(kStart, two);
    QCOMPARE(history.size(), std::size_t(1));
    for (int s = 0; s < trend::kSeries; ++s)
        QCOMPARE(History::reads(history.poll(0), s), s == 1 || s == 4);
    QCOMPARE(history.block(0).someRead, std::uint8_t(0x12));
    QCOMPARE(history.block(0).allRead, std::uint8_t(0x12));
}

// A block's bounds are those of the values as the boxes show them: words above a rule's
// threshold negative, 0xFFFF zero; the series it does not read leave them alone.
void TestHistory::blockBoundsAreTheShownValues()
{
    const std::vector<std::uint16_t> words{2000, 20001, 0xFFFF, 65000, 15};
    History history;
    for (std::size_t i = 0; i < words.size(); ++i)
        history.measured(kStart + Time(i), allSix(words[i]));
    Measurement one;
    one.set(2, 40000);
    history.measured(kStart + 10, one);
    const History::Block &b = history.block(0);
    for (int s = 0; s < trend::kSeries; ++s) {
        std::vector<int> shown;
        for (const std::uint16_t w : words)
            shown.push_back(registers::displaySteps(s, w));
        if (s == 2)
            shown.push_back(40000);
        QCOMPARE(b.low[std::size_t(s)], *std::min_element(shown.begin(), shown.end()));
        QCOMPARE(b.high[std::size_t(s)], *std::max_element(shown.begin(), shown.end()));
        QCOMPARE(b.unbroken(s), s == 2);
    }
    QCOMPARE(b.low[0], 20001 - 65536);  // negative above 20000
    QCOMPARE(b.high[2], 65000);         // whole numbers: never negative
    QCOMPARE(b.low[3], 65000 - 65536);  // negative above 32768
    QCOMPARE(b.low[5], 0);              // 0xFFFF as zero
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
