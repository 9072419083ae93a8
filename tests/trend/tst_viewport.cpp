// The stretch of time shown: it follows the newest poll over the span chosen, and holds still
// when paused, zoomed or panned until it follows again.
#include <QtTest>

#include "trend/viewport.h"

using trend::History;
using trend::Time;
using trend::Viewport;
using Span = trend::Viewport::Span;

// Lets QTest carry a Span in a data column. It has to stand at global scope, outside the unnamed
// namespace, because it specializes a Qt template.
Q_DECLARE_METATYPE(trend::Viewport::Span)

namespace {

constexpr Time kStart = 1'800'000'000'000;

// Polls every 100 ms for `seconds` seconds.
History polled(int seconds)
{
    History history;
    trend::Measurement m;
    // One series is enough, but it is needed: a measurement that read nothing is not kept by the
    // history.
    m.set(0, 1);
    // Both ends count, so the last poll is exactly `seconds` after the first: polled(10) makes 101
    // polls, polled(0) just one at kStart.
    for (int i = 0; i <= seconds * 10; ++i)
        history.measured(kStart + 100 * i, m);
    return history;
}

void pollOn(History &history, int seconds)
{
    trend::Measurement m;
    m.set(0, 1);
    // Taken before the loop, as each poll added moves lastTime() on. Starting at 1 keeps the old
    // last poll from being repeated, and 3 seconds add 30 polls.
    const Time last = history.lastTime();
    for (int i = 1; i <= seconds * 10; ++i)
        history.measured(last + 100 * i, m);
}

} // namespace

class TestViewport : public QObject
{
    Q_OBJECT

private slots:
    void followsTheNewestPoll_data();
    void followsTheNewestPoll();
    void holdsStillUntilItFollows();
    void zoomKeepsThePointerWhereItIs_data();
    void zoomKeepsThePointerWhereItIs();
    void spanChosenWhileHeld();
};

void TestViewport::followsTheNewestPoll_data()
{
    QTest::addColumn<Span>("span");
    QTest::addColumn<int>("seconds");  // of polls
    QTest::addColumn<qint64>("from");  // ms after the first poll
    QTest::addColumn<qint64>("to");
    QTest::newRow("1 min of 2 h") << Span::Minute << 7200 << qint64(7140'000) << qint64(7200'000);
    QTest::newRow("10 min of 2 h") << Span::TenMinutes << 7200 << qint64(6600'000)
                                   << qint64(7200'000);
    QTest::newRow("1 h of 2 h") << Span::Hour << 7200 << qint64(3600'000) << qint64(7200'000);
    QTest::newRow("all of 2 h") << Span::All << 7200 << qint64(0) << qint64(7200'000);
    // The range keeps its full minute even with too few polls to fill it: 10'000 - 60'000 =
    // -50'000, before the first poll.
    QTest::newRow("1 min of 10 s: empty on the left") << Span::Minute << 10 << qint64(-50'000)
                                                     << qint64(10'000);
    // A single poll spans no time, so the range is widened to kShortest, backwards from the poll.
    QTest::newRow("all of one poll: the shortest") << Span::All << 0
                                                   << qint64(-Viewport::kShortest) << qint64(0);
}

void TestViewport::followsTheNewestPoll()
{
    QFETCH(Span, span);
    QFETCH(int, seconds);
    QFETCH(qint64, from);
    QFETCH(qint64, to);

    History history = polled(seconds);
    Viewport view;
    QVERIFY(view.following());
    view.setSpan(span, history);
    QVERIFY(view.following());
    QCOMPARE(view.range(history).from - kStart, from);
    QCOMPARE(view.range(history).to - kStart, to);
    pollOn(history, 5);
    // Only the end is compared, since the start moves along with a fixed span but not with "all",
    // which begins at the first poll.
    QCOMPARE(view.range(history).to - kStart, to + 5000);
}

// Paused, zoomed or panned, it stays where it is while polls come; following, it moves on.
void TestViewport::holdsStillUntilItFollows()
{
    History history = polled(100);
    // The cases share one history, which grows by 3 seconds with each call, so the expected ends
    // come from lastTime() and not from constants. A failed check returns from the lambda only;
    // the remaining cases still run.
    const auto held = [&history](const char *what, const std::function<void(Viewport &)> &act) {
        Viewport view;
        view.setSpan(Span::Minute, history);
        act(view);
        QVERIFY2(!view.following(), what);
        const Viewport::Range before = view.range(history);
        pollOn(history, 3);
        QCOMPARE(view.range(history).from, before.from);
        QCOMPARE(view.range(history).to, before.to);
        view.follow();
        QCOMPARE(view.range(history).to, history.lastTime());
        // The full minute is back even after a zoom to 30 or 8 seconds: holding another range does
        // not change the span chosen before.
        QCOMPARE(view.range(history).to - view.range(history).from, Time(60'000));
    };
    held("paused", [&history](Viewport &v) { v.hold(history); });
    held("zoomed in", [&history](Viewport &v) { v.zoom(history, history.lastTime(), 0.5); });
    held("zoomed to a rectangle", [](Viewport &v) { v.zoomTo(kStart + 1000, kStart + 9000); });
    held("panned", [&history](Viewport &v) { v.pan(history, -20'000); });

    Viewport view;
    view.setSpan(Span::Minute, history);
    // A pan shifts both ends alike: negative is towards older polls, and the length stays a
    // minute.
    view.pan(history, -20'000);
    QCOMPARE(view.range(history).to, history.lastTime() - 20'000);
    QCOMPARE(view.range(history).to - view.range(history).from, Time(60'000));
}

// The range starts as a minute, so the length after is 60'000 times the factor, kept within the
// two limits: 0.1 gives 6'000, while 1e-9 would give less than a millisecond and stops at
// kShortest.
void TestViewport::zoomKeepsThePointerWhereItIs_data()
{
    QTest::addColumn<double>("share");   // where the pointer is across the range
    QTest::addColumn<double>("factor");
    QTest::addColumn<qint64>("length");  // of the range after
    QTest::newRow("in at the middle") << 0.5 << 0.5 << qint64(30'000);
    QTest::newRow("out at the left") << 0.0 << 2.0 << qint64(120'000);
    QTest::newRow("in at a quarter") << 0.25 << 0.1 << qint64(6'000);
    QTest::newRow("no further in than the shortest")
        << 0.75 << 1e-9 << qint64(Viewport::kShortest);
    QTest::newRow("no further out than the longest") << 0.5 << 1e9 << qint64(Viewport::kLongest);
}

void TestViewport::zoomKeepsThePointerWhereItIs()
{
    QFETCH(double, share);
    QFETCH(double, factor);
    QFETCH(qint64, length);

    const History history = polled(100);
    Viewport view;
    view.setSpan(Span::Minute, history);
    const Viewport::Range before = view.range(history);
    // The time under the pointer. At share 0.25 of the range 40'000 to 100'000 after kStart it is
    // 55'000; zoomed to 6'000 long, the range must start near 53'500 to keep a quarter of itself
    // to the left.
    const Time at = before.from + Time(share * double(before.to - before.from));
    view.zoom(history, at, factor);
    const Viewport::Range after = view.range(history);
    QCOMPARE(after.to - after.from, length);
    const double shareAfter = double(at - after.from) / double(after.to - after.from);
    // Times are whole milliseconds, so the share can shift a little by rounding, most visibly in a
    // short range.
    QVERIFY2(qAbs(shareAfter - share) < 0.01, qPrintable(QString::number(shareAfter)));
}

// A span chosen while held is held, ending where the range ends; "all" shows every poll.
void TestViewport::spanChosenWhileHeld()
{
    const History history = polled(7200);
    Viewport view;
    // Zooming to a rectangle is what makes the view held here; the ten seconds shown end well
    // before the last poll, which tells "ends where the range ends" from "ends at the newest
    // poll".
    view.zoomTo(kStart + 1000'000, kStart + 1010'000);
    view.setSpan(Span::Hour, history);
    QVERIFY(!view.following());
    QCOMPARE(view.range(history).to, kStart + 1010'000);
    // This start lies 2590 seconds before the first poll: a held span is not cut to the polls
    // there are.
    QCOMPARE(view.range(history).from, kStart + 1010'000 - 3600'000);
    view.setSpan(Span::All, history);
    // With "all" the held end at 1010 seconds is given up, and the range covers the full 7200.
    QCOMPARE(view.range(history).from, history.firstTime());
    QCOMPARE(view.range(history).to, history.lastTime());
    QCOMPARE(view.span(), Span::All);
}

QTEST_GUILESS_MAIN(TestViewport)
#include "tst_viewport.moc"
