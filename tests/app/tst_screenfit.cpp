// Where the window goes on a screen's free area, as a table: the design of 822x728 with a frame
// of a 38 px title bar (or a 30 px one with 4 px borders), a scroll bar 16 px thick.
#include <QtTest>

#include "app/screenfit.h"

namespace {
// The client area alone; the frame comes on top of it.
const QSize kDesign(822, 728);
}

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
};

void TestScreenFit::placement_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<bool>("scrolled");

    const QMargins title(0, 38, 0, 0);
    const QMargins bordered(4, 30, 4, 4);
    // The client area is centred, not the framed window: (1920 - 822) / 2 = 549 and (1080 - 728) /
    // 2 = 176.
    QTest::newRow("roomy: centred as designed") << title << QRect(0, 0, 1920, 1080)
                                                << QRect(549, 176, 822, 728) << false;
    QTest::newRow("roomy, panel at the top") << title << QRect(0, 27, 1920, 1053)
                                             << QRect(549, 189, 822, 728) << false;
    // Centring would give a top of 20, which leaves no room for the 38 px title bar, so the window
    // moves down to 38 and ends at 766 of 768.
    QTest::newRow("just fits: moved down for the title bar")
        << title << QRect(0, 0, 1366, 768) << QRect(272, 38, 822, 728) << false;
    // 38 + 728 = 766 exceeds 765, so the height shrinks to 727. The vertical scroll bar then adds
    // its 16 px to the width: 822 + 16 = 838.
    QTest::newRow("one pixel short: scrolls") << title << QRect(0, 0, 1366, 765)
                                              << QRect(264, 38, 838, 727) << true;
    QTest::newRow("1366x768, 27 px top panel") << title << QRect(0, 27, 1366, 741)
                                               << QRect(264, 65, 838, 703) << true;
    // Both borders count in the height: 741 - 30 - 4 = 707.
    QTest::newRow("borders kept on the screen") << bordered << QRect(0, 0, 1366, 741)
                                                << QRect(264, 30, 838, 707) << true;
    QTest::newRow("too narrow and too low") << title << QRect(0, 0, 800, 600)
                                            << QRect(0, 38, 800, 562) << true;
    // The mirror case: the width is cut to 800 and the horizontal scroll bar raises the height to
    // 728 + 16 = 744.
    QTest::newRow("too narrow only") << title << QRect(0, 0, 800, 1080)
                                     << QRect(0, 168, 800, 744) << true;
    // Positions include the screen's own offset: 1920 + 264 = 2184.
    QTest::newRow("second screen to the right") << title << QRect(1920, 0, 1366, 741)
                                                << QRect(2184, 38, 838, 703) << true;
}

void TestScreenFit::placement()
{
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, client);
    QFETCH(bool, scrolled);

    const WindowPlacement placement = placeWindow(kDesign, frame, available, 16);
    QCOMPARE(placement.client, client);
    QCOMPARE(placement.scrolled, scrolled);
    // Holds for every row, whatever its numbers: the window with its frame stays within the free
    // area.
    QVERIFY(available.contains(placement.client.marginsAdded(frame)));
}

QTEST_GUILESS_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
