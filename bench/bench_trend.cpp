// The trend window's resident memory after a day of history: the whole tool, its window and the
// trend window shown (on the display in DISPLAY), the trend showing all of it, fed through the
// trend's seam with a day of polls every 50 ms (one in 20 without a reply, polling stopped and
// started every hour), not with a day of polling. The window is let draw itself every 10,000
// polls, as polls come; at the end the resident memory and the history's bytes are written:
//   bench_trend --out RESULTS --prefix KEY [--polls 1728000]
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "app/appearance.h"
#include "app/tool.h"
#include "app/trendwindow.h"
#include "bench/support.h"
#include "i18n/language.h"
#include "serial/settingsfile.h"

namespace {

constexpr int kSettleMs = 500;
constexpr int kDrawEvery = 10'000;  // polls
constexpr int kStopEvery = 72'000;  // polls: an hour at 50 ms
constexpr trend::Time kStart = 1'800'000'000'000;

// The event loop for `ms` milliseconds: the windows mapped, drawn, drawn again.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Words that wander as readings do: each series within its own band.
trend::Measurement reading(int i)
{
    trend::Measurement m;
    for (int s = 0; s < trend::kSeries; ++s) {
        const int wander = (i / 13 + 977 * s) % 800;
        m.set(s, std::uint16_t(2000 + 100 * s + (wander < 400 ? wander : 800 - wander)));
    }
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setFont(appearance::windowFont());
    (void)i18n::installLanguage(app, i18n::Language::Chinese);
    Options options;
    if (!options.parse(app.arguments().mid(1)) || !options.require({"out", "prefix"}))
        return 2;
    const int polls = int(options.number(QStringLiteral("polls"), 24 * 3600 * 20));
    const Results results(options.text(QStringLiteral("out")));
    const QString prefix = options.text(QStringLiteral("prefix")) + u'.';

    Tool tool(serial::Ports(serial::portSettings(serial::readSettingsFile())));
    tool.start();
    qobject_cast<QAbstractButton *>(tool.window().control("cmdTrend"))->click();
    TrendWindow *window = tool.trendWindow();
    if (!window) {
        std::fprintf(stderr, "bench_trend: the trend window did not open\n");
        return 1;
    }
    auto *span = window->findChild<QComboBox *>(QStringLiteral("trendSpan"));
    span->setCurrentIndex(span->count() - 1);  // all of it
    emit span->activated(span->count() - 1);
    runFor(kSettleMs);
    const long before = procstat::selfRssKiB().value_or(0);

    QElapsedTimer fed;
    fed.start();
    trend::PollFeed &feed = tool.trendFeed();
    for (int i = 0; i < polls; ++i) {
        const trend::Time t = kStart + trend::Time(i) * 50;
        if (i % 20 == 19)
            feed.missed(t);
        else
            feed.measured(t, reading(i));
        if (i % kStopEvery == kStopEvery - 1)
            feed.stopped();
        if (i % kDrawEvery == kDrawEvery - 1)
            QCoreApplication::processEvents();
    }
    const double feedMs = double(fed.nsecsElapsed()) / 1e6;
    runFor(kSettleMs);
    const trend::History &history = tool.trend().history();
    const std::optional<long> rss = procstat::selfRssKiB();
    const std::optional<long> anon = procstat::selfRssKiB("RssAnon");
    if (!rss || !anon || history.size() != std::size_t(polls) || !window->isVisible()) {
        std::fprintf(stderr, "bench_trend: %zu polls kept of %d\n", history.size(), polls);
        return 1;
    }
    const bool ok = results.add(prefix + QStringLiteral("polls"), polls)
        && results.add(prefix + QStringLiteral("history_bytes"), double(history.bytes()))
        && results.add(prefix + QStringLiteral("rss_before_kib"), double(before))
        && results.add(prefix + QStringLiteral("rss_kib"), double(*rss))
        && results.add(prefix + QStringLiteral("rss_anon_kib"), double(*anon))
        && results.add(prefix + QStringLiteral("feed_ms"), feedMs);
    std::printf("%d polls: history %.1f MiB, resident %.1f MiB (before %.1f MiB), fed in %.0f "
                "ms\n",
                polls, double(history.bytes()) / 1048576.0, double(*rss) / 1024.0,
                double(before) / 1024.0, feedMs);
    return ok ? 0 : 1;
}
