// The decimation to pixel columns, as tables: a spike at each place in a block shows at every
// zoom; a missed poll and a stop break the line; the six series stay aligned where a poll is
// missed; a flat series is flat; and at every zoom the columns are what reading the polls one by
// one gives.
#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/trend/historymaker.h"
#include "trend/decimation.h"

using trend::Column;
using trend::Decimation;
using trend::History;
using trend::Time;

// A stretch of the polls' time, ms after the first poll, drawn `width` columns wide.
struct Zoom
{
    const char *name;
    Time from, to;
    int width;
};

Q_DECLARE_METATYPE(Zoom)

namespace {

constexpr int kPolls = 2000;
constexpr Time kLast = (kPolls - 1) * HistoryMaker::kPeriod;

const Zoom kZooms[] = {
    {"all in one column", 0, kLast, 1},
    {"all in 7 columns", 0, kLast, 7},
    {"all in 100 columns", 0, kLast, 100},
    {"all in 1600 columns", 0, kLast, 1600},
    {"a poll a column", 0, kPolls * HistoryMaker::kPeriod - 1, kPolls},
    {"two columns a poll", 0, kPolls * HistoryMaker::kPeriod - 1, 2 * kPolls},
    {"a block and a half a column", 0, kLast, kPolls / 96},
    {"the middle, across blocks", 37 * 50 + 13, 1500 * 50 + 7, 333},
};

// The column of time t, as its definition has it: the last column whose start is not after t,
// for t within the range; -1 outside it.
int columnOf(Time t, Time from, Time to, int width)
{
    if (t < from || t > to)
        return -1;
    const auto start = [&](Time c) { return from + (to - from) * c / width; };
    Time c = std::clamp<Time>((t - from) * width / std::max<Time>(to - from, 1), 0, width - 1);
    while (c > 0 && start(c) > t)
        --c;
    while (c + 1 < width && start(c + 1) <= t)
        ++c;
    return int(c);
}

Decimation decimated(const History &history, const Zoom &zoom)
{
    Decimation d;
    d.compute(history, HistoryMaker::kStart + zoom.from, HistoryMaker::kStart + zoom.to,
              zoom.width);
    return d;
}

std::int32_t stepsOf(int s, std::uint16_t word)
{
    return registers::displaySteps(s, word);
}

// What the columns are from reading every poll in turn: a value joins the one before unless a
// poll without one (missed, or not read) or a stop came between.
struct PollByPoll
{
    std::vector<std::vector<Column>> series;
    std::vector<bool> missed;
    std::vector<trend::Beyond> before, after;

    PollByPoll(const History &history, Time from, Time to, int width)
        : series(trend::kSeries, std::vector<Column>(std::size_t(width)))
        , missed(std::size_t(width))
        , before(trend::kSeries)
        , after(trend::kSeries)
    {
        struct Line
        {
            bool seen = false, broken = false;
            Time time = 0;
            std::int32_t value = 0;
        };
        std::vector<Line> lines(trend::kSeries);
        bool entered = false, left = false;
        for (std::size_t i = 0; i < history.size(); ++i) {
            const History::Poll &p = history.poll(i);
            const Time t = history.time(i);
            const int c = columnOf(t, from, to, width);
            if (c < 0 && t > to && !left) {
                left = true;
                for (int s = 0; s < trend::kSeries; ++s) {
                    const Line &line = lines[std::size_t(s)];
                    if (History::reads(p, s) && line.seen && !line.broken)
                        after[std::size_t(s)] = {true, t, stepsOf(s, p.words[std::size_t(s)])};
                }
            }
            if (c >= 0 && !entered) {
                entered = true;
                for (int s = 0; s < trend::kSeries; ++s) {
                    const Line &line = lines[std::size_t(s)];
                    if (line.seen && i > 0 && History::reads(history.poll(i - 1), s))
                        before[std::size_t(s)] = {!line.broken, line.time, line.value};
                }
            }
            if (c >= 0 && History::isMissed(p))
                missed[std::size_t(c)] = true;
            for (int s = 0; s < trend::kSeries; ++s) {
                Line &line = lines[std::size_t(s)];
                if (History::reads(p, s)) {
                    const std::int32_t v = stepsOf(s, p.words[std::size_t(s)]);
                    if (c >= 0) {
                        Column &col = series[std::size_t(s)][std::size_t(c)];
                        if (!col.data) {
                            col = {true, line.seen && !line.broken, v, v, v, v};
                        }
                        col.low = std::min(col.low, v);
                        col.high = std::max(col.high, v);
                        col.last = v;
                    }
                    line = {true, false, t, v};
                } else {
                    line.broken = true;
                }
                if (History::endsLine(p))
                    line.broken = true;
            }
        }
    }
};

QString columnText(const Column &c)
{
    return c.data ? QStringLiteral("%1..%2 first %3 last %4%5")
                        .arg(c.low)
                        .arg(c.high)
                        .arg(c.first)
                        .arg(c.last)
                        .arg(c.joins ? " joined" : "")
                  : QStringLiteral("empty");
}

} // namespace

class TestDecimation : public QObject
{
    Q_OBJECT

private slots:
    void spikeShowsAtEveryZoom_data();
    void spikeShowsAtEveryZoom();
    void gapBreaksTheLine_data();
    void gapBreaksTheLine();
    void seriesStayAlignedWhenAPollIsMissed_data();
    void seriesStayAlignedWhenAPollIsMissed();
    void flatSeriesIsFlat_data();
    void flatSeriesIsFlat();
    void columnsAreThePollsReadOneByOne_data();
    void columnsAreThePollsReadOneByOne();
    void nothingToDraw();
};

// Every place in the third block (polls 128 to 191), the first and the last poll, at every zoom.
void TestDecimation::spikeShowsAtEveryZoom_data()
{
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<int>("at");
    for (const Zoom &zoom : kZooms) {
        QList<int> places{0, kPolls - 1};
        for (int p = 0; p < History::kBlockPolls; ++p)
            places.append(2 * History::kBlockPolls + p);
        for (const int at : places)
            QTest::addRow("%s, poll %d", zoom.name, at) << zoom << at;
    }
}

// One poll of a flat series stands out, up in series 0 to 2 and down in 3 to 5: exactly its
// column shows it, at its time.
void TestDecimation::spikeShowsAtEveryZoom()
{
    QFETCH(Zoom, zoom);
    QFETCH(int, at);

    HistoryMaker maker;
    maker.polls = kPolls;
    const auto spike = [](int s) { return std::uint16_t(s < 3 ? 5000 : 65536 - 5000); };
    maker.word = [at, spike](int i, int s) { return i == at ? spike(s) : std::uint16_t(100); };
    const History history = maker.make();
    const Decimation d = decimated(history, zoom);

    const int expected = columnOf(HistoryMaker::timeOf(at) - HistoryMaker::kStart, zoom.from,
                                  zoom.to, zoom.width);
    for (int s = 0; s < trend::kSeries; ++s) {
        const std::int32_t peak = stepsOf(s, spike(s));
        QList<int> shown;
        for (int c = 0; c < d.width(); ++c) {
            const Column &col = d.series(s)[std::size_t(c)];
            if (col.data && (col.low == peak || col.high == peak))
                shown.append(c);
            else if (col.data)
                QVERIFY2(col.low == 100 && col.high == 100, qPrintable(columnText(col)));
        }
        QCOMPARE(shown, expected < 0 ? QList<int>{} : QList<int>{expected});
    }
}

void TestDecimation::gapBreaksTheLine_data()
{
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<bool>("stop");  // polling stopped after poll 700; else poll 700 missed
    for (const Zoom &zoom : kZooms) {
        QTest::addRow("%s, a missed poll", zoom.name) << zoom << false;
        QTest::addRow("%s, polling stopped", zoom.name) << zoom << true;
    }
}

// The line breaks at the missed poll or the stop and nowhere else; the missed poll's column is
// marked, at every zoom, and nothing else is.
void TestDecimation::gapBreaksTheLine()
{
    QFETCH(Zoom, zoom);
    QFETCH(bool, stop);

    constexpr int kAt = 700;
    HistoryMaker maker;
    maker.polls = kPolls;
    (stop ? maker.stops : maker.missed).insert(kAt);
    const History history = maker.make();
    const Decimation d = decimated(history, zoom);

    const auto column = [&zoom](int poll) {
        return columnOf(HistoryMaker::timeOf(poll) - HistoryMaker::kStart, zoom.from, zoom.to,
                        zoom.width);
    };
    // The line breaks between the last value before and the first after: where they lie in
    // columns of their own, the later column is not joined to the earlier.
    const int lastBefore = column(stop ? kAt : kAt - 1);
    const int firstAfter = column(kAt + 1);
    for (int c = 0; c < d.width(); ++c)
        QCOMPARE(d.missed(c), !stop && c == column(kAt));
    for (int s = 0; s < trend::kSeries; ++s) {
        bool any = false;
        for (int c = 0; c < d.width(); ++c) {
            const Column &col = d.series(s)[std::size_t(c)];
            if (!col.data)
                continue;
            const bool breaks = c == firstAfter && lastBefore >= 0 && lastBefore < c;
            if (any)
                QVERIFY2(col.joins == !breaks, qPrintable(QStringLiteral("column %1").arg(c)));
            any = true;
        }
    }
}

void TestDecimation::seriesStayAlignedWhenAPollIsMissed_data()
{
    QTest::addColumn<Zoom>("zoom");
    for (const Zoom &zoom : kZooms)
        QTest::addRow("%s", zoom.name) << zoom;
}

// Each series holds a value of its own at each poll, and poll 700 is missed: in every column
// each series shows the values of the same polls, those whose time lies in the column.
void TestDecimation::seriesStayAlignedWhenAPollIsMissed()
{
    QFETCH(Zoom, zoom);
    HistoryMaker maker;
    maker.polls = kPolls;
    maker.missed.insert(700);
    maker.word = [](int i, int s) { return std::uint16_t(1000 * s + i % 997); };
    const History history = maker.make();
    const Decimation d = decimated(history, zoom);

    // The polls of each column with a value, by their times.
    std::vector<std::vector<int>> inColumn(std::size_t(d.width()));
    for (int i = 0; i < kPolls; ++i) {
        const int c = columnOf(HistoryMaker::timeOf(i) - HistoryMaker::kStart, zoom.from, zoom.to,
                               zoom.width);
        if (c >= 0 && !maker.missed.count(i))
            inColumn[std::size_t(c)].push_back(i);
    }
    for (int c = 0; c < d.width(); ++c) {
        const std::vector<int> &polls = inColumn[std::size_t(c)];
        for (int s = 0; s < trend::kSeries; ++s) {
            const Column &col = d.series(s)[std::size_t(c)];
            QCOMPARE(col.data, !polls.empty());
            if (polls.empty())
                continue;
            std::vector<int> values;
            for (const int i : polls)
                values.push_back(maker.word(i, s));
            QCOMPARE(col.first, maker.word(polls.front(), s));
            QCOMPARE(col.last, maker.word(polls.back(), s));
            QCOMPARE(col.low, *std::min_element(values.begin(), values.end()));
            QCOMPARE(col.high, *std::max_element(values.begin(), values.end()));
        }
    }
}

void TestDecimation::flatSeriesIsFlat_data()
{
    QTest::addColumn<Zoom>("zoom");
    for (const Zoom &zoom : kZooms)
        QTest::addRow("%s", zoom.name) << zoom;
}

void TestDecimation::flatSeriesIsFlat()
{
    QFETCH(Zoom, zoom);
    HistoryMaker maker;
    maker.polls = kPolls;
    maker.word = [](int, int s) { return std::uint16_t(2000 + s); };
    const History history = maker.make();
    const Decimation d = decimated(history, zoom);
    for (int s = 0; s < trend::kSeries; ++s) {
        bool any = false;
        for (int c = 0; c < d.width(); ++c) {
            const Column &col = d.series(s)[std::size_t(c)];
            QVERIFY(!d.missed(c));
            if (!col.data)
                continue;
            QCOMPARE(col.low, 2000 + s);
            QCOMPARE(col.high, 2000 + s);
            // Joined to the value before, unless it is the first value of the history.
            QCOMPARE(col.joins, any || d.before(s).joins);
            any = true;
        }
        QVERIFY(any);
    }
}

void TestDecimation::columnsAreThePollsReadOneByOne_data()
{
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<unsigned>("seed");
    for (const Zoom &zoom : kZooms) {
        for (const unsigned seed : {1u, 2u, 3u})
            QTest::addRow("%s, seed %u", zoom.name, seed) << zoom << seed;
    }
}

// Random values with missed polls, stops and reads of three series here and there, and runs of
// them, at every zoom: the columns, the marks and the values beyond both ends are what reading
// every poll in turn gives.
void TestDecimation::columnsAreThePollsReadOneByOne()
{
    QFETCH(Zoom, zoom);
    QFETCH(unsigned, seed);

    std::mt19937 random(seed);
    HistoryMaker maker;
    maker.polls = kPolls;
    std::vector<std::uint16_t> words(std::size_t(kPolls) * trend::kSeries);
    for (auto &w : words)
        w = std::uint16_t(random());
    maker.word = [&words](int i, int s) { return words[std::size_t(i * trend::kSeries + s)]; };
    for (int i = 0; i < kPolls; ++i) {
        const unsigned roll = random() % 1000;
        if (roll < 8)
            maker.missed.insert(i);
        else if (roll < 12)
            maker.stops.insert(i);
        else if (roll < 16)
            maker.unread.insert(i);
    }
    for (int i = 1200; i < 1400; ++i)
        maker.missed.insert(i);  // a run of blocks without a value
    for (int i = 1500; i < 1700; ++i)
        maker.unread.insert(i);  // three series read for a while
    const History history = maker.make();
    const Decimation d = decimated(history, zoom);
    const PollByPoll expected(history, HistoryMaker::kStart + zoom.from,
                              HistoryMaker::kStart + zoom.to, zoom.width);

    QCOMPARE(d.width(), zoom.width);
    for (int c = 0; c < d.width(); ++c) {
        QCOMPARE(d.missed(c), bool(expected.missed[std::size_t(c)]));
        for (int s = 0; s < trend::kSeries; ++s) {
            const Column &got = d.series(s)[std::size_t(c)];
            const Column &want = expected.series[std::size_t(s)][std::size_t(c)];
            if (columnText(got) != columnText(want))
                QFAIL(qPrintable(QStringLiteral("series %1 column %2: %3, not %4")
                                     .arg(s)
                                     .arg(c)
                                     .arg(columnText(got), columnText(want))));
        }
    }
    for (int s = 0; s < trend::kSeries; ++s) {
        for (const auto &[got, want] : {std::pair{d.before(s), expected.before[std::size_t(s)]},
                                         std::pair{d.after(s), expected.after[std::size_t(s)]}}) {
            QCOMPARE(got.joins, want.joins);
            if (want.joins) {
                QCOMPARE(got.time, want.time);
                QCOMPARE(got.value, want.value);
            }
        }
    }
}

// An empty history gives empty columns; a range between two polls has none of its own, and the
// line crosses it from the poll before to the poll after.
void TestDecimation::nothingToDraw()
{
    Decimation d;
    d.compute(History(), 0, 1000, 10);
    QCOMPARE(d.width(), 10);
    HistoryMaker maker;
    maker.polls = 100;
    maker.word = [](int i, int) { return std::uint16_t(i); };
    const History history = maker.make();
    for (const auto &[from, to, after] :
         {std::tuple{HistoryMaker::timeOf(200), HistoryMaker::timeOf(300), false},
          std::tuple{HistoryMaker::timeOf(50) + 10, HistoryMaker::timeOf(51) - 10, true}}) {
        d.compute(history, from, to, 50);
        for (int c = 0; c < d.width(); ++c) {
            QVERIFY(!d.missed(c));
            for (int s = 0; s < trend::kSeries; ++s)
                QVERIFY(!d.series(s)[std::size_t(c)].data);
        }
        QVERIFY(d.before(0).joins);
        QCOMPARE(d.before(0).time, after ? HistoryMaker::timeOf(50) : HistoryMaker::timeOf(99));
        QCOMPARE(d.after(0).joins, after);
        if (after) {
            QCOMPARE(d.after(0).time, HistoryMaker::timeOf(51));
            QCOMPARE(d.after(0).value, 51);
        }
    }
}

QTEST_GUILESS_MAIN(TestDecimation)
#include "tst_decimation.moc"
