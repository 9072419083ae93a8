// The trend window on a history fed through its seam: it follows the newest poll over the span
// chosen and holds still when paused, zoomed with the wheel or a rectangle, or panned, until
// "跟随"; the cursor reads the poll under the pointer; a spike and a missed poll are drawn at
// every zoom; the span shown is exported as CSV and as a PNG picture.
#include <QtTest>

#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <set>

#include "app/sessionlog.h"
#include "app/trendplot.h"
#include "app/trendrecorder.h"
#include "app/trendwindow.h"

using trend::Time;

namespace {

constexpr Time kStart = 1'800'000'000'000;
constexpr Time kPeriod = 100;

// Counts the paint events of a widget.
class Paints final : public QObject
{
public:
    explicit Paints(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The trend window shown on a recorder the test feeds, its file dialogs and complaints replaced.
struct Shown
{
    TrendRecorder recorder;
    TrendWindow window{recorder};
    QString chosen;  // the file the dialog gives
    QStringList complaints;
    int polls = 0;
    // Series s of poll i holds word(i, s); the polls in `missed` get no reply, those in
    // `partial` read registers 0 to 2 alone.
    std::function<std::uint16_t(int, int)> word = [](int i, int s) {
        return std::uint16_t(2000 + 10 * s + i % 50);
    };
    std::set<int> missed, partial;

    Shown()
    {
        window.setFileChooser([this](const QString &, const QString &, const QString &) {
            return chosen;
        });
        window.setComplaint([this](const QString &text) { complaints.append(text); });
        window.resize(1000, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static Time timeOf(int i) { return kStart + kPeriod * i; }
    // n more polls, 100 ms apart.
    void poll(int n)
    {
        for (int k = 0; k < n; ++k, ++polls) {
            if (missed.count(polls)) {
                recorder.missed(timeOf(polls));
                continue;
            }
            trend::Measurement m;
            for (int s = 0; s < (partial.count(polls) ? 3 : trend::kSeries); ++s)
                m.set(s, word(polls, s));
            recorder.measured(timeOf(polls), m);
        }
        QCoreApplication::processEvents();
    }
    TrendPlot &plot() { return window.plot(); }
    QPushButton *button(const char *name) const
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }
    trend::Viewport::Range range() const
    {
        return window.viewport().range(recorder.history());
    }
    void chooseSpan(int index)
    {
        auto *span = window.findChild<QComboBox *>(QStringLiteral("trendSpan"));
        span->setCurrentIndex(index);
        emit span->activated(index);
    }
    // The x of time t in the plot.
    double xOf(Time t) const
    {
        const QRect area = window.plot().valueArea(0);
        const trend::Viewport::Range r = range();
        return area.left() + double(t - r.from) / double(r.to - r.from) * area.width();
    }
    Time timeAt(int x) const
    {
        const QRect area = window.plot().valueArea(0);
        const trend::Viewport::Range r = range();
        return r.from + Time(double(x - area.left()) / area.width() * double(r.to - r.from));
    }
    void wheel(QPoint at, int notches)
    {
        QWheelEvent event(at, plot().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot(), &event);
    }
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to)
    {
        QTest::mousePress(&plot(), button, modifiers, from);
        QTest::mouseMove(&plot(), (from + to) / 2);
        QTest::mouseMove(&plot(), to);
        QTest::mouseRelease(&plot(), button, modifiers, to);
    }
    QStringList lines(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
};

// Whether the picture has a pixel of `colour` in column x (give or take one) between y0 and y1.
bool drawnAt(const QImage &image, int x, int y0, int y1, const QColor &colour)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int y = y0; y <= y1; ++y) {
            if (x + dx >= 0 && x + dx < image.width() && image.pixelColor(x + dx, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestTrendWindow : public QObject
{
    Q_OBJECT

private slots:
    void followsTheNewestPoll();
    void pausedItHoldsStillUntilFollow();
    void pollsFasterThanAFrameDrawItOnceAFrame_data();
    void pollsFasterThanAFrameDrawItOnceAFrame();
    void wheelZoomsTheTimeAxis_data();
    void wheelZoomsTheTimeAxis();
    void dragPans();
    void rectangleZoomsTimeAndValues_data();
    void rectangleZoomsTimeAndValues();
    void cursorReadsThePollUnderThePointer_data();
    void cursorReadsThePollUnderThePointer();
    void spikeIsDrawnAtEveryZoom_data();
    void spikeIsDrawnAtEveryZoom();
    void missedPollIsMarkedInEveryStrip();
    void csvOfTheSpanShown();
    void pictureOfTheSpanShown();
    void exportThatFailsSaysSo();
};

// Following, the window shows the span chosen up to the newest poll and is drawn again as polls
// come.
void TestTrendWindow::followsTheNewestPoll()
{
    Shown shown;
    shown.poll(1200);
    shown.chooseSpan(0);  // 1 min
    QCOMPARE(shown.range().to, Shown::timeOf(1199));
    QCOMPARE(shown.range().to - shown.range().from, Time(60'000));
    QVERIFY(shown.window.viewport().following());
    QVERIFY(!shown.button("trendPause")->isHidden() && shown.button("trendPause")->isEnabled());
    QVERIFY(!shown.button("trendFollow")->isEnabled());

    QCoreApplication::processEvents();
    auto *frame = shown.window.findChild<QTimer *>(QStringLiteral("trendFrame"));
    QVERIFY(QTest::qWaitFor([frame] { return !frame->isActive(); }, 2000));
    Paints paints(&shown.plot());
    shown.poll(10);
    QCOMPARE(shown.range().to, Shown::timeOf(1209));
    QCOMPARE(paints.count, 1);

    shown.chooseSpan(3);  // all
    QCOMPARE(shown.range().from, Shown::timeOf(0));
    QCOMPARE(shown.range().to, Shown::timeOf(1209));
}

// "暂停" holds the range still, and polls after it draw nothing; "跟随" goes back to the newest.
void TestTrendWindow::pausedItHoldsStillUntilFollow()
{
    Shown shown;
    shown.poll(600);
    shown.chooseSpan(0);
    const trend::Viewport::Range before = shown.range();
    QTest::mouseClick(shown.button("trendPause"), Qt::LeftButton);
    QVERIFY(!shown.window.viewport().following());
    QVERIFY(!shown.button("trendPause")->isEnabled());
    QVERIFY(shown.button("trendFollow")->isEnabled());
    QCOMPARE(shown.window.findChild<QLabel *>(QStringLiteral("trendState"))->text(),
             QStringLiteral("已暂停"));

    Paints paints(&shown.plot());
    shown.poll(50);
    QCOMPARE(shown.range().from, before.from);
    QCOMPARE(shown.range().to, before.to);
    QCOMPARE(paints.count, 0);

    QTest::mouseClick(shown.button("trendFollow"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(shown.window.viewport().following());
    QCOMPARE(shown.range().to, Shown::timeOf(649));
    QVERIFY(paints.count > 0);
}

void TestTrendWindow::pollsFasterThanAFrameDrawItOnceAFrame_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("frame");  // ms: the time a pixel stands for, within 100 ms and 1 s
    QTest::newRow("1 min: 100 ms") << 0 << 100;
    QTest::newRow("10 min: a pixel's time") << 1 << 0;
    QTest::newRow("1 h: 1 s") << 2 << 1000;
}

// Following, a poll after a quiet while draws the picture at once; polls within the frame after
// it are drawn together at its end.
void TestTrendWindow::pollsFasterThanAFrameDrawItOnceAFrame()
{
    QFETCH(int, span);
    QFETCH(int, frame);

    Shown shown;
    shown.poll(100);
    shown.chooseSpan(span);
    auto *timer = shown.window.findChild<QTimer *>(QStringLiteral("trendFrame"));
    QVERIFY(timer);
    QVERIFY(QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000));
    Paints paints(&shown.plot());
    shown.poll(1);
    QCOMPARE(paints.count, 1);
    QVERIFY(timer->isActive());
    const trend::Viewport::Range range = shown.range();
    const int perPixel = int((range.to - range.from) / shown.plot().valueArea(0).width());
    QCOMPARE(timer->interval(), frame ? frame : perPixel);
    shown.poll(3);
    QCOMPARE(paints.count, 1);
    QVERIFY(QTest::qWaitFor([&paints] { return paints.count == 2; }, 2000));
}

void TestTrendWindow::wheelZoomsTheTimeAxis_data()
{
    QTest::addColumn<int>("notches");  // up: in
    QTest::addColumn<double>("share");  // of the strips' width, where the pointer is
    QTest::newRow("a notch in at the middle") << 1 << 0.5;
    QTest::newRow("three in near the left") << 3 << 0.1;
    QTest::newRow("two out near the right") << -2 << 0.9;
}

// The wheel over the strips zooms the time axis around the pointer and holds the range.
void TestTrendWindow::wheelZoomsTheTimeAxis()
{
    QFETCH(int, notches);
    QFETCH(double, share);

    Shown shown;
    shown.poll(1200);
    shown.chooseSpan(0);
    const QRect area = shown.plot().valueArea(2);
    const QPoint at(area.left() + int(share * area.width()), area.center().y());
    const Time under = shown.timeAt(at.x());
    const Time length = shown.range().to - shown.range().from;
    shown.wheel(at, notches);
    QVERIFY(!shown.window.viewport().following());
    const double expected = double(length) * std::pow(0.8, notches);
    QVERIFY(qAbs(double(shown.range().to - shown.range().from) - expected) < 2);
    QVERIFY2(qAbs(shown.timeAt(at.x()) - under) <= length / area.width(),
             qPrintable(QString::number(shown.timeAt(at.x()) - under)));
    QVERIFY(shown.button("trendFollow")->isEnabled());
    shown.poll(20);
    QVERIFY(qAbs(shown.timeAt(at.x()) - under) <= length / area.width());
}

// A drag with the left button moves the time under it with the pointer.
void TestTrendWindow::dragPans()
{
    Shown shown;
    shown.poll(1200);
    shown.chooseSpan(0);
    const QRect area = shown.plot().valueArea(1);
    const QPoint from(area.left() + 400, area.center().y());
    const Time under = shown.timeAt(from.x());
    shown.drag(Qt::LeftButton, Qt::NoModifier, from, from + QPoint(150, 10));
    QVERIFY(!shown.window.viewport().following());
    QVERIFY(qAbs(shown.timeAt(from.x() + 150) - under) <= 60'000 / area.width() + 1);
    QCOMPARE(shown.range().to - shown.range().from, Time(60'000));
}

void TestTrendWindow::rectangleZoomsTimeAndValues_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("right button") << Qt::RightButton << Qt::KeyboardModifiers();
    QTest::newRow("left button with Ctrl") << Qt::LeftButton
                                           << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// A rectangle dragged over strip 3 shows its stretch of time, and strip 3 the values it spans;
// "跟随" fits the values again.
void TestTrendWindow::rectangleZoomsTimeAndValues()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Shown shown;
    shown.poll(1200);
    shown.chooseSpan(0);
    const QRect area = shown.plot().valueArea(3);
    const QPoint from(area.left() + 200, area.top() + 10);
    const QPoint to(area.left() + 500, area.bottom() - 10);
    const Time start = shown.timeAt(from.x()), end = shown.timeAt(to.x());
    shown.drag(button, modifiers, from, to);
    QVERIFY(!shown.window.viewport().following());
    QVERIFY(qAbs(shown.range().from - start) <= 100);
    QVERIFY(qAbs(shown.range().to - end) <= 100);
    QVERIFY(!shown.plot().valuesFitted());

    QTest::mouseClick(shown.button("trendFollow"), Qt::LeftButton);
    QVERIFY(shown.window.viewport().following());
    QVERIFY(shown.plot().valuesFitted());
}

void TestTrendWindow::cursorReadsThePollUnderThePointer_data()
{
    QTest::addColumn<int>("poll");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("a poll with its six values")
        << 1150
        << QStringList{"20.00 ℃", "20.10 %Rh", "2020 W/M2", "20.30 ℃", "20.40 %", "2050 ppm"};
    QTest::newRow("a missed poll") << 1160 << QStringList(6, QStringLiteral("无回复"));
    QTest::newRow("a read of three registers")
        << 1170 << QStringList{"20.20 ℃", "20.30 %Rh", "2040 W/M2", "未读", "未读", "未读"};
}

// The cursor line stands on the poll nearest the pointer: its time, and its value in each strip.
void TestTrendWindow::cursorReadsThePollUnderThePointer()
{
    QFETCH(int, poll);
    QFETCH(QStringList, values);

    Shown shown;
    shown.missed.insert(1160);
    shown.partial.insert(1170);
    shown.poll(1200);
    shown.chooseSpan(0);
    const QRect area = shown.plot().valueArea(4);
    // Zoomed in to about 10 pixels a poll, a quarter of the way towards the next poll: still
    // nearest this one.
    shown.wheel(QPoint(int(shown.xOf(Shown::timeOf(poll))), area.center().y()), 8);
    const int x = int(std::lround(shown.xOf(Shown::timeOf(poll) + kPeriod / 4)));
    QTest::mouseMove(&shown.plot(), QPoint(x, area.center().y()));
    QCOMPARE(shown.plot().cursorPoll(), std::optional<std::size_t>(poll));
    const QString time = QDateTime::fromMSecsSinceEpoch(Shown::timeOf(poll))
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QCOMPARE(shown.plot().cursorTexts(), QStringList{time} + values);
}

void TestTrendWindow::spikeIsDrawnAtEveryZoom_data()
{
    QTest::addColumn<int>("span");   // the span chosen: 0 1 min, ..., 3 all
    QTest::addColumn<int>("width");  // of the window
    QTest::addColumn<int>("spike");  // the poll that stands out
    for (const int width : {1000, 600}) {
        for (const int span : {0, 1, 3}) {
            // The last poll, one block's first and last, and one between.
            for (const int spike : {17999, 17984, 17983, 17777}) {
                QTest::addRow("span %d, %d px wide, poll %d", span, width, spike)
                    << span << width << spike;
            }
        }
    }
}

// Two hours of a flat series with a single poll standing out: its column reaches the top of the
// strip, and no column further than a pixel away does.
void TestTrendWindow::spikeIsDrawnAtEveryZoom()
{
    QFETCH(int, span);
    QFETCH(int, width);
    QFETCH(int, spike);

    Shown shown;
    shown.word = [spike](int i, int) { return std::uint16_t(i == spike ? 3000 : 2000); };
    shown.window.resize(width, 600);
    shown.poll(18000);
    shown.chooseSpan(span);
    QCoreApplication::processEvents();
    const QImage image = shown.plot().grab().toImage();
    const QColor line = TrendPlot::lineColour(0);
    const QRect area = shown.plot().valueArea(0);
    const int top = area.top() + area.height() / 4;  // the spike's third of the strip
    // Its column: the last one for the last poll, at the range's end.
    const int x = std::min(int(shown.xOf(Shown::timeOf(spike))), area.right());
    QVERIFY(drawnAt(image, x, area.top(), top, line));
    for (int other = area.left(); other <= area.right(); ++other) {
        if (qAbs(other - x) > 2 && drawnAt(image, other, area.top(), top, line))
            QFAIL(qPrintable(
                QStringLiteral("drawn high at %1, the spike at %2").arg(other).arg(x)));
    }
}

// A missed poll marks its column in all six strips alike, over the time marks' grid lines: poll
// 1100 lies on a time mark (a whole 10 s).
void TestTrendWindow::missedPollIsMarkedInEveryStrip()
{
    Shown shown;
    shown.missed.insert(1100);
    shown.poll(1200);
    shown.chooseSpan(0);
    const QImage image = shown.plot().grab().toImage();
    const int x = int(shown.xOf(Shown::timeOf(1100)));
    for (int s = 0; s < trend::kSeries; ++s) {
        const QRect area = shown.plot().valueArea(s);
        QVERIFY(drawnAt(image, x, area.top(), area.bottom(), TrendPlot::missedColour()));
        QVERIFY(!drawnAt(image, x - 20, area.top(), area.bottom(), TrendPlot::missedColour()));
    }
}

// The CSV holds the polls of the span shown, one row a poll: the time as the session log writes
// it and the values as the value boxes show them; a missed poll's values and the registers a
// poll did not read are empty.
void TestTrendWindow::csvOfTheSpanShown()
{
    QTemporaryDir dir;
    Shown shown;
    shown.missed.insert(150);
    shown.partial.insert(160);
    shown.poll(400);
    shown.window.findChild<TrendPlot *>();
    shown.chooseSpan(0);
    QTest::mouseClick(shown.button("trendPause"), Qt::LeftButton);
    // From poll 100 to poll 199: a rectangle's stretch of time, held.
    const QRect area = shown.plot().valueArea(0);
    shown.drag(Qt::RightButton, Qt::NoModifier,
               QPoint(int(std::ceil(shown.xOf(Shown::timeOf(100) - 50))), area.center().y()),
               QPoint(int(shown.xOf(Shown::timeOf(199) + 50)), area.center().y()));
    shown.chosen = dir.filePath(QStringLiteral("span.csv"));
    QTest::mouseClick(shown.button("trendExportCsv"), Qt::LeftButton);
    QVERIFY(shown.complaints.isEmpty());

    const QStringList rows = shown.lines(shown.chosen);
    QCOMPARE(rows.value(0), QStringLiteral("time,air_temperature,air_humidity,irradiance,"
                                           "soil_temperature,soil_moisture,co2"));
    QCOMPARE(rows.size(), 1 + 100);
    for (int i = 100; i < 200; ++i) {
        QStringList expected{logTimeStamp(std::chrono::system_clock::time_point(
            std::chrono::milliseconds(Shown::timeOf(i))))};
        for (int s = 0; s < trend::kSeries; ++s) {
            const bool has = i != 150 && (i != 160 || s < 3);
            expected.append(has ? QString::fromStdString(
                                      registers::displayText(s, shown.word(i, s)))
                                : QString());
        }
        QCOMPARE(rows[i - 99], expected.join(u','));
    }
}

// The picture is the strips as the window shows them, each with its line.
void TestTrendWindow::pictureOfTheSpanShown()
{
    QTemporaryDir dir;
    Shown shown;
    shown.poll(600);
    shown.chosen = dir.filePath(QStringLiteral("span.png"));
    QTest::mouseClick(shown.button("trendExportPicture"), Qt::LeftButton);
    QVERIFY(shown.complaints.isEmpty());
    QImage picture;
    QVERIFY(picture.load(shown.chosen, "PNG"));
    QCOMPARE(picture.size(), shown.plot().size());
    for (int s = 0; s < trend::kSeries; ++s) {
        const QRect area = shown.plot().valueArea(s);
        bool drawn = false;
        for (int x = area.left(); x <= area.right() && !drawn; ++x)
            drawn = drawnAt(picture, x, area.top(), area.bottom(), TrendPlot::lineColour(s));
        QVERIFY2(drawn, qPrintable(QString::number(s)));
    }
}

void TestTrendWindow::exportThatFailsSaysSo()
{
    Shown shown;
    shown.poll(10);
    shown.chosen = QStringLiteral("/nonexistent folder/span.csv");
    QTest::mouseClick(shown.button("trendExportCsv"), Qt::LeftButton);
    QCOMPARE(shown.complaints.size(), 1);
    QVERIFY2(shown.complaints[0].contains(shown.chosen), qPrintable(shown.complaints[0]));
    shown.chosen.clear();  // the dialog cancelled: nothing said
    QTest::mouseClick(shown.button("trendExportPicture"), Qt::LeftButton);
    QCOMPARE(shown.complaints.size(), 1);
}

QTEST_MAIN(TestTrendWindow)
#include "tst_trendwindow.moc"
