// The trend window of the real tool on the board simulator: opened by "趋势图" and by Ctrl+T, it
// follows cyclic polling, holds still when paused or zoomed, follows again, keeps its history
// when closed, and ends its line where polling stopped; its history is the polls that reached the
// simulator, and its CSV of a span holds the values the session log wrote for the same polls.
// Closing the main window ends the tool with the trend window open.
#include <QtTest>

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QWheelEvent>

#include "app/trendplot.h"
#include "app/trendwindow.h"
#include "tests/support/files.h"
#include "tests/support/simprocess.h"
#include "tests/support/toolrig.h"

namespace {

constexpr int kWait = 10000;

// A CSV row split into its fields; the rows here quote nothing.
QStringList fields(const QString &row)
{
    return row.split(u',');
}

// A time stamp as both files write it ("2027-01-15T10:20:30.123456+08:00", local time), in ms
// since the epoch.
qint64 msOf(const QString &stamp)
{
    return QDateTime::fromString(stamp.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        .toMSecsSinceEpoch();
}

} // namespace

class TestTrend : public QObject
{
    Q_OBJECT

private slots:
    void followsPollingOfTheRealTool();

private:
    void compareWithSessionLog(ToolRig &rig, TrendWindow &window, const QString &csv);
};

void TestTrend::followsPollingOfTheRealTool()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--fault"), QStringLiteral("bad-crc"),
                       QStringLiteral("--every"), QStringLiteral("7")}));
    QTemporaryDir dir;
    ToolRig rig(sim.link(), dir.filePath(QStringLiteral("logs")));
    const trend::History &history = rig.tool().trend().history();

    // Opened by its button.
    QVERIFY(!rig.tool().trendWindow());
    QVERIFY(rig.click("cmdTrend"));
    TrendWindow *window = rig.tool().trendWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isModal());
    auto button = [window](const char *name) {
        return window->findChild<QPushButton *>(QLatin1String(name));
    };
    const auto range = [window, &history] { return window->viewport().range(history); };

    // Following cyclic polling.
    QVERIFY(rig.type("txtTimerSet", QStringLiteral("200")));
    QVERIFY(rig.click("cmdOneM"));
    QVERIFY(QTest::qWaitFor([&] { return history.size() >= 12; }, kWait));
    QVERIFY(window->viewport().following());
    QCOMPARE(range().to, history.lastTime());

    // Paused: it holds still while polls come.
    QTest::mouseClick(button("trendPause"), Qt::LeftButton);
    const trend::Viewport::Range paused = range();
    const std::size_t atPause = history.size();
    QVERIFY(QTest::qWaitFor([&] { return history.size() >= atPause + 4; }, kWait));
    QCOMPARE(range().from, paused.from);
    QCOMPARE(range().to, paused.to);

    // Zoomed with the wheel: held, shorter.
    TrendPlot &plot = window->plot();
    const QPoint middle = plot.valueArea(2).center();
    QWheelEvent wheel(middle, plot.mapToGlobal(middle), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &wheel);
    QVERIFY(range().to - range().from < paused.to - paused.from);
    const trend::Viewport::Range zoomed = range();
    const std::size_t atZoom = history.size();
    QVERIFY(QTest::qWaitFor([&] { return history.size() >= atZoom + 2; }, kWait));
    QCOMPARE(range().to, zoomed.to);

    // "跟随": back with the newest poll.
    QTest::mouseClick(button("trendFollow"), Qt::LeftButton);
    const std::size_t atFollow = history.size();
    QVERIFY(QTest::qWaitFor([&] { return history.size() >= atFollow + 2; }, kWait));
    QVERIFY(window->viewport().following());
    QCOMPARE(range().to, history.lastTime());

    // Closed, the history goes on; Ctrl+T shows the same window again.
    window->close();
    QVERIFY(!window->isVisible());
    const std::size_t atClose = history.size();
    QVERIFY(QTest::qWaitFor([&] { return history.size() >= atClose + 3; }, kWait));
    rig.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window()));
    QTest::keyClick(&rig.window(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(rig.tool().trendWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(range().to, history.lastTime());

    // Stopped: once the last reply is in, the line ends at the last poll.
    QVERIFY(rig.click("cmdStopOnce"));
    QVERIFY(QTest::qWaitFor(
        [&] { return trend::History::endsLine(history.poll(history.size() - 1)); }, kWait));
    const QStringList requests = sim.requests();
    QCOMPARE(history.size(), std::size_t(requests.size()));
    std::size_t missed = 0;
    for (std::size_t i = 0; i < history.size(); ++i)
        missed += trend::History::isMissed(history.poll(i)) ? 1 : 0;
    QCOMPARE(missed, history.size() / 7);  // every 7th reply with a bad CRC

    // Exported, all of it and a stretch held.
    auto *span = window->findChild<QComboBox *>(QStringLiteral("trendSpan"));
    span->setCurrentIndex(3);
    emit span->activated(3);
    compareWithSessionLog(rig, *window, dir.filePath(QStringLiteral("all.csv")));
    const QRect area = plot.valueArea(0);
    QTest::mousePress(&plot, Qt::RightButton, {},
                      QPoint(area.left() + area.width() / 4, area.top()));
    QTest::mouseMove(&plot, QPoint(area.left() + area.width() * 3 / 4, area.bottom()));
    QTest::mouseRelease(&plot, Qt::RightButton, {},
                        QPoint(area.left() + area.width() * 3 / 4, area.bottom()));
    QVERIFY(!window->viewport().following());
    compareWithSessionLog(rig, *window, dir.filePath(QStringLiteral("held.csv")));

    const QString picture = dir.filePath(QStringLiteral("held.png"));
    window->setFileChooser([&](const QString &, const QString &, const QString &) {
        return picture;
    });
    QTest::mouseClick(button("trendExportPicture"), Qt::LeftButton);
    QImage image;
    QVERIFY(image.load(picture, "PNG"));
    QCOMPARE(image.size(), plot.size());
    QVERIFY(rig.messages().isEmpty());

    // Closing the main window ends the tool's event loop, the trend window open beside it.
    QVERIFY(window->isVisible());
    constexpr int kStillRunning = 7;
    QTimer::singleShot(0, &rig.window(), [&rig] { rig.window().close(); });
    QTimer::singleShot(kWait, qApp, [] { QCoreApplication::exit(kStillRunning); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

// The span shown exported as CSV: its polls with values are the session log's rows of the same
// span, in order, with the same six values and times within a few milliseconds; its other rows
// are polls without a believed reply, of which the log has no row.
void TestTrend::compareWithSessionLog(ToolRig &rig, TrendWindow &window, const QString &csv)
{
    QStringList complaints;
    window.setFileChooser([&csv](const QString &, const QString &, const QString &) {
        return csv;
    });
    window.setComplaint([&complaints](const QString &text) { complaints.append(text); });
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("trendExportCsv")),
                      Qt::LeftButton);
    QCOMPARE(complaints, QStringList());
    const QStringList exported = linesOf(csv);
    QCOMPARE(exported.value(0), QStringLiteral("time,air_temperature,air_humidity,irradiance,"
                                               "soil_temperature,soil_moisture,co2"));
    QList<QStringList> withValues;
    int without = 0;
    for (const QString &row : exported.mid(1)) {
        const QStringList f = fields(row);
        QCOMPARE(f.size(), 7);
        if (f.mid(1) == QStringList(6, QString()))
            ++without;
        else
            withValues.append(f);
    }
    QVERIFY(withValues.size() >= 3);

    const qint64 first = msOf(withValues.first()[0]) - 20;
    const qint64 last = msOf(withValues.last()[0]) + 20;
    rig.tool().log()->flush();
    QList<QStringList> logged;
    for (const QString &row : linesOf(rig.tool().log()->valuesPath()).mid(1)) {
        const QStringList f = fields(row);
        if (msOf(f[0]) >= first && msOf(f[0]) <= last)
            logged.append(f);
    }
    QCOMPARE(withValues.size(), logged.size());
    for (qsizetype i = 0; i < logged.size(); ++i) {
        QCOMPARE(withValues[i].mid(1), logged[i].mid(1, 6));
        QVERIFY2(qAbs(msOf(withValues[i][0]) - msOf(logged[i][0])) <= 20,
                 qPrintable(withValues[i][0] + u' ' + logged[i][0]));
    }
    const trend::Viewport::Range range = window.viewport().range(rig.tool().trend().history());
    const trend::History &history = rig.tool().trend().history();
    QCOMPARE(std::size_t(exported.size() - 1),
             history.firstAfter(range.to) - history.firstAtOrAfter(range.from));
    QVERIFY(without <= int(exported.size() - 1) / 7 + 1);
}

QTEST_MAIN(TestTrend)
#include "tst_trend.moc"
