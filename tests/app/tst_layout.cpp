// The window as it was designed: size and title bar, places of the controls, their looks, the
// value grid, the controls never seen, the status lamps, and glyphs for every caption.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QScreen>

#include <memory>

#include "app/frmmain.h"
#include "registers/registermap.h"

using transactions::Lamp;

// Builds a real frmMain and compares what its widgets report with literal expected values. Qt Test
// runs init() and cleanup() around every test function and around every data row, so each check
// starts on a freshly shown window and may resize it or switch its lamp without disturbing the
// next. Controls are reached through widget() by name and array index; labels without a convenient
// index are found by position through labelsAt(), which ties the grid tests to the y of the row's
// value box.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientSizeAndTitleBar();
    void opensCentred();
    void resizingMovesNothing();
    // Qt Test pairs this slot with placement() by the _data suffix and runs placement() once per
    // row; look_data() and look() work the same way.
    void placement_data();
    void placement();
    void look_data();
    void look();
    void gridRowsFollowRegisterMap();
    void hiddenButtonsAndGreyedCaptions();
    void rangeHintsAreNeverSeen();
    void oneLampAtOnePlace();
    void addressLineReadsAroundItsBox();
    void everyCaptionHasItsGlyphs();
    void trendButtonTakesFreeRoomAsSingleDoes();

private:
    QWidget *widget(const char *name, int index = layout::kNotArray) const;
    QList<QLabel *> labelsAt(int x, int y) const;  // in Frame3, x exact, y within 2 pixels

    std::unique_ptr<frmMain> m_window;
};

void TestLayout::init()
{
    // The window is shown and exposed before a test body starts, because isVisible() and the
    // grabbed pixels depend on a shown window. If the wait fails, Qt Test does not run the test
    // function.
    m_window = std::make_unique<frmMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestLayout::cleanup()
{
    // Destroys the window now rather than at the next init(), so two windows never exist side by
    // side and no widget pointer may be kept between tests.
    m_window.reset();
}

// Returns null for an unknown control after a warning that names it, so a failing QVERIFY in the
// caller can be traced to the name and index asked for.
QWidget *TestLayout::widget(const char *name, int index) const
{
    QWidget *w = m_window->control(name, index);
    if (!w)
        qWarning("no control %s(%d)", name, index);
    return w;
}

// Finds labels by place because a label's array index does not follow its row. Asked for (272,
// 48), it accepts x = 272 only and y from 46 to 50; an empty list means that nothing is there.
QList<QLabel *> TestLayout::labelsAt(int x, int y) const
{
    QList<QLabel *> found;
    // Positions are relative to the parent, so labels nested in an inner frame such as Frame1 must
    // be left out: their coordinates would be compared in the wrong system.
    for (QLabel *label : widget("Frame3")->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->x() == x && qAbs(label->y() - y) <= 2)
            found.append(label);
    }
    return found;
}

void TestLayout::clientSizeAndTitleBar()
{
    // QWidget::size() leaves out the title bar and borders, so this is the client area alone.
    QCOMPARE(m_window->size(), QSize(822, 728));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("VR2750K一体式看板工具软件"));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // actualSize() gives an empty size for a null icon and may give less than asked when the
    // images are smaller, so equality shows that the icon can fill 32x32.
    QCOMPARE(m_window->windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
}

void TestLayout::opensCentred()
{
    m_window->centreOnScreen();
    const QPoint middle = m_window->screen()->availableGeometry().center();
    // The allowance is one pixel for x and y together. QRect::center() rounds to whole pixels: an
    // 822 pixel wide window has its middle at left + 410, not 410.5.
    QVERIFY((m_window->geometry().center() - middle).manhattanLength() <= 1);
}

void TestLayout::resizingMovesNothing()
{
    // The search is recursive, so controls inside nested frames are compared too. The list is
    // taken once, and before[i] belongs to all[i] throughout.
    const QList<QWidget *> all = m_window->findChildren<QWidget *>();
    QList<QRect> before;
    for (const QWidget *w : all)
        before.append(w->geometry());

    // One size is larger and one smaller than the designed 822x728, so both stretching and
    // squeezing would show up.
    for (const QSize size : {QSize(1100, 900), QSize(400, 300)}) {
        m_window->resize(size);
        // Proves that the resize took effect. With a minimum or fixed size in the way, the
        // comparisons below would pass without testing anything.
        QCOMPARE(m_window->size(), size);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i]->geometry(), before[i]);
    }
}

// A few controls of each container, in pixels as drawn (twips / 15).
void TestLayout::placement_data()
{
    // The order and types of these columns must match the stream in the lambda below and the
    // QFETCH calls in placement().
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("pixels");

    const int no = layout::kNotArray;
    const auto row = [](const char *tag, const char *container, const char *name, int index,
                        QRect pixels) {
        QTest::newRow(tag) << container << name << index << pixels;
    };
    row("Frame5", "frmMain", "Frame5", no, {8, 8, 161, 441});
    row("Frame12", "frmMain", "Frame12", no, {8, 464, 161, 257});
    row("Frame3", "frmMain", "Frame3", no, {176, 64, 641, 657});
    row("Combo1", "Frame5", "Combo1", no, {72, 16, 57, 20});
    row("txtState", "Frame5", "txtState", no, {8, 272, 145, 97});
    row("lblCounter", "Frame5", "lblCounter", no, {88, 400, 65, 17});
    row("Picture2", "Frame5", "Picture2", no, {40, 144, 60, 17});
    row("imgConnected", "Picture2", "imgConnected", no, {24, 0, 16, 16});
    // Shares its place with imgConnected but is one pixel narrower. Both names lead to the same
    // widget, as oneLampAtOnePlace() checks, and the one pixel tolerance in placement() lets both
    // rows pass.
    row("imgNotConnected", "Picture2", "imgNotConnected", no, {24, 0, 15, 16});
    row("txtSetID(0)", "Frame12", "txtSetID", 0, {56, 24, 29, 18});
    row("txtSetID(1)", "Frame12", "txtSetID", 1, {48, 56, 37, 18});
    row("cmdReadAdd", "Frame12", "cmdReadAdd", no, {24, 112, 81, 25});
    row("Label8(3)", "Frame10", "Label8", 3, {104, 24, 57, 17});
    row("txtDataLength", "Frame10", "txtDataLength", no, {336, 24, 33, 18});
    row("txtValue(1)", "Frame3", "txtValue", 1, {200, 48, 67, 18});
    // Index 3 of lblDanWei stands in row 1: the indices of this array are not row numbers.
    row("unit of row 1", "Frame3", "lblDanWei", 3, {272, 48, 41, 17});
    row("Label4(20), row 13", "Frame3", "Label4", 20, {40, 346, 17, 17});
    row("cmdSet(13), row 19", "Frame3", "cmdSet", 13, {272, 488, 57, 18});
    row("cmdStopOnce", "Frame3", "cmdStopOnce", no, {392, 616, 57, 25});
    row("cmdTrend, below txtTimerSet", "Frame3", "cmdTrend", no, {472, 120, 65, 25});
    // Starts 24 pixels left of its parent's edge and runs to x = 632, so a negative x is expected
    // here.
    row("Line2 from left of Frame3", "Frame3", "Line2", no, {-24, 608, 657, 1});
    row("Frame1", "Frame3", "Frame1", no, {336, 232, 297, 161});
    row("Label14(0)", "Frame1", "Label14", 0, {144, 72, 145, 17});
    row("cmdReset(0)", "Frame1", "cmdReset", 0, {192, 128, 81, 25});
}

void TestLayout::placement()
{
    QFETCH(QString, container);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, pixels);

    QWidget *w = widget(qPrintable(name), index);
    QVERIFY(w);
    // The expected x and y count from the parent's corner, so they mean something only once the
    // parent is known to be the right one.
    QCOMPARE(w->parentWidget()->objectName(), container);
    const QRect g = w->geometry();
    // Each of the four values may be off by one pixel, which leaves room for rounding from twips.
    // The message prints the actual rectangle, since QVERIFY2 alone would not show it.
    QVERIFY2(qAbs(g.x() - pixels.x()) <= 1 && qAbs(g.y() - pixels.y()) <= 1
                 && qAbs(g.width() - pixels.width()) <= 1
                 && qAbs(g.height() - pixels.height()) <= 1,
             qPrintable(QStringLiteral("at %1,%2 %3x%4")
                            .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
}

void TestLayout::look_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("textColour");
    QTest::addColumn<bool>("greyBackground");
    QTest::addColumn<bool>("unitFont");

    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    const QColor navy(0, 0, 128);
    const int no = layout::kNotArray;
    // The run of spaces inside this caption leaves room for the old-address box, and the trailing
    // spaces count in the comparison too. addressLineReadsAroundItsBox() measures the same text.
    QTest::newRow("address line") << "Label2" << 7 << QStringLiteral("将地址      修改为  ")
                                  << black << true << false;
    QTest::newRow("navy hint") << "Label14" << 0 << QStringLiteral("比如20度时，此值为107.79")
                               << navy << true << false;
    QTest::newRow("unit of row 0") << "lblDanWei" << 0 << QStringLiteral("℃") << red << false
                                   << true;
    QTest::newRow("unit of row 5") << "lblDanWei" << 25 << QStringLiteral("ppm") << red << false
                                   << true;
    // A member of the same array as the two units above, yet expected in black and in the window's
    // font: the look goes with the label's role, not with its array.
    QTest::newRow("caption of row 8") << "lblDanWei" << 4 << QStringLiteral("土壤温度系数")
                                      << black << false << false;
    QTest::newRow("row number 13") << "Label4" << 20 << QStringLiteral("13") << black << true
                                   << false;
    QTest::newRow("range hint") << "Label2" << 1 << QStringLiteral("值范围为：-10.00到10.00")
                                << red << true << false;
    QTest::newRow("counter") << "lblErrCounter" << no << QStringLiteral("0") << black << true
                             << false;
}

void TestLayout::look()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QColor, textColour);
    QFETCH(bool, greyBackground);
    QFETCH(bool, unitFont);

    auto *label = qobject_cast<QLabel *>(widget(qPrintable(name), index));
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // The Active group is named explicitly, so the result does not depend on whether the window
    // has focus or the label is disabled.
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), textColour);
    // A label that does not fill its background lets its parent show through, so its own Window
    // colour matters only when filling is on.
    QCOMPARE(label->autoFillBackground(), greyBackground);
    if (greyBackground)
        QCOMPARE(label->palette().color(QPalette::Window), QColor(224, 224, 224));

    const QFont font = label->font();
    if (unitFont) {
        // family() returns the name that was requested, while QFontInfo below returns the font
        // really used. Where Arial is not installed, Liberation Sans is accepted in its place.
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSizeF(), 10.5);
        QVERIFY(QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(font).family()));
    } else {
        QCOMPARE(font, m_window->font());
        QCOMPARE(font.pointSizeF(), 9.0);
    }
}

// Each row shows its number, the register's caption beside the value box, and the unit or the
// write button after it.
void TestLayout::gridRowsFollowRegisterMap()
{
    const auto &map = registers::registerMap();
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        QWidget *value = widget("txtValue", r);
        QVERIFY(value);
        // The value box sets the height of the row; number, caption and unit are then looked up in
        // their columns at x = 40, 72 and 272.
        const int y = value->y();

        const QList<QLabel *> numbers = labelsAt(40, y);
        // Exactly one label is required, so a missing label and a second one lying on top of it
        // both fail.
        QCOMPARE(numbers.size(), 1);
        QCOMPARE(numbers[0]->text(), QString::number(r));

        const QList<QLabel *> captions = labelsAt(72, y);
        QCOMPARE(captions.size(), 1);
        // The length is passed along with the pointer, so the conversion does not rely on a
        // terminating zero.
        QCOMPARE(captions[0]->text(), QString::fromUtf8(map[r].caption.data(),
                                                        qsizetype(map[r].caption.size())));
        // right() is the last pixel inside the label, so "less than" means that caption and box do
        // not overlap.
        QVERIFY(captions[0]->geometry().right() < value->x());

        const QList<QLabel *> units = labelsAt(272, y);
        // Rows before kFirstSetting carry a unit. From there on the same column must hold no
        // label, because the write button takes its place.
        if (r < registers::kFirstSetting) {
            QCOMPARE(units.size(), 1);
            QCOMPARE(units[0]->text(),
                     QString::fromUtf8(map[r].unit.data(), qsizetype(map[r].unit.size())));
        } else {
            QVERIFY(units.isEmpty());
            // Write buttons are numbered from row 6 on: row 19 has cmdSet(13), as in the placement
            // table.
            auto *button = qobject_cast<QAbstractButton *>(widget("cmdSet", r - 6));
            QVERIFY(button);
            QVERIFY(qAbs(button->y() - y) <= 3);
            QCOMPARE(button->text(), QStringLiteral("设置"));
        }
    }
}

void TestLayout::hiddenButtonsAndGreyedCaptions()
{
    for (int k = 0; k < registers::kSettingCount; ++k) {
        // With the row = k + 6 numbering used above, these are the buttons of rows 10 and 14.
        const bool hidden = k == 4 || k == 8;
        QCOMPARE(widget("cmdSet", k)->isVisible(), !hidden);
    }
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        // Rows 10 and 14 are greyed along with their hidden buttons. Row 19 is greyed too,
        // although its button, k = 13, is not among the hidden ones. The value boxes stay visible
        // in all rows.
        const bool greyed = r == 10 || r == 14 || r == 19;
        const QList<QLabel *> captions = labelsAt(72, widget("txtValue", r)->y());
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions[0]->isEnabled(), !greyed);
        QVERIFY(widget("txtValue", r)->isVisible());
    }
}

void TestLayout::rangeHintsAreNeverSeen()
{
    QWidget *frame3 = widget("Frame3");
    QCOMPARE(qobject_cast<QGroupBox *>(frame3)->title(), QString());
    int hidden = 0;
    for (const int index : {0, 1, 2, 4, 6}) {
        QWidget *hint = widget("Label2", index);
        QVERIFY(hint);
        // The hint's geometry can be compared with frame3->rect() only if Frame3 is its direct
        // parent.
        QCOMPARE(hint->parentWidget(), frame3);
        // A hint may go unseen in two ways: it is hidden, or it is shown but lies wholly outside
        // the frame, which clips it.
        QVERIFY(!hint->isVisible() || !frame3->rect().intersects(hint->geometry()));
        hidden += hint->isVisible() ? 0 : 1;
    }
    // Of the five hints, three are hidden and the other two lie outside the frame; the exact count
    // fixes which way is used how often.
    QCOMPARE(hidden, 3);
}

// One lamp at one place: whichever picture is chosen, it alone is seen there, each picture at its
// own size, with nothing of another picture around it.
void TestLayout::oneLampAtOnePlace()
{
    struct Picture {
        Lamp lamp;
        const char *name;
        const char *file;
        QRect place;  // in Picture2
    };
    const QList<Picture> pictures = {
        {Lamp::imgConnected, "imgConnected", "lamp-green.png", {24, 0, 16, 16}},
        {Lamp::ImgYellow, "ImgYellow", "lamp-yellow.png", {24, 0, 16, 16}},
        {Lamp::imgNotConnected, "imgNotConnected", "lamp-red.png", {24, 0, 15, 16}},
    };
    QWidget *picture = widget("Picture2");
    QWidget *lamp = widget("imgConnected");
    QVERIFY(lamp);
    for (const Picture &p : pictures) {
        // All three picture names must resolve to one widget, so there is never a second lamp
        // underneath.
        QCOMPARE(widget(p.name), lamp);
        // The files are all 16x16, so the red picture, with its place 15 pixels wide, is squeezed
        // by one column when drawn.
        QCOMPARE(QPixmap(QStringLiteral(":/images/") + p.file).size(), QSize(16, 16));
    }
    QCOMPARE(lamp->pos(), QPoint(24, 0));
    QCOMPARE(lamp->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    QCOMPARE(m_window->lampShown(), std::string_view("imgConnected"));  // green at start

    const QColor grey = picture->palette().color(QPalette::Window);
    for (const Picture &p : pictures) {
        m_window->showLamp(p.lamp);
        QCOMPARE(m_window->lampShown(), std::string_view(p.name));
        QVERIFY(lamp->isVisible());
        // The point (31, 8) lies inside both the 16 and the 15 pixel wide place, so childAt() must
        // find the lamp whichever picture is chosen.
        QCOMPARE(picture->childAt(QPoint(31, 8)), lamp);

        // What is seen: the chosen picture stretched to its place, the background beside it.
        const QImage seen = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Scaled here the same way as the drawn lamp is expected to be, and kept with its alpha
        // channel so that the loop can tell opaque pixels from translucent ones.
        const QImage expected = QPixmap(QStringLiteral(":/images/") + p.file)
                                    .scaled(p.place.size(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < p.place.height(); ++y) {
            for (int x = 0; x < p.place.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                // Translucent pixels are blended with the background on screen and would not equal
                // the file's colour, so only fully opaque ones are compared.
                if (qAlpha(want) == 255)
                    QCOMPARE(seen.pixel(p.place.x() + x, y), want);
            }
        }
        for (int y = 0; y < 16; ++y) {
            // For the red lamp right() is 38, so column 39 must show plain background, not a
            // remnant of a wider picture. For the 16 pixel wide ones the loop starts at 40 and
            // checks nothing.
            for (int x = p.place.right() + 1; x < 40; ++x)
                QCOMPARE(QColor(seen.pixel(x, y)), grey);
        }
    }
}

// The caption's first word ends before the old-address box and its second begins after it.
void TestLayout::addressLineReadsAroundItsBox()
{
    auto *label = qobject_cast<QLabel *>(widget("Label2", 7));
    QWidget *oldAddress = widget("txtSetID", 0);
    QWidget *newAddress = widget("txtSetID", 1);
    QVERIFY(label && oldAddress && newAddress);
    const QFontMetrics metrics(label->font());
    // Turns the label's inner left edge into its parent's coordinates, the system in which the
    // boxes' positions are given.
    const int left = label->contentsRect().left() + label->x();
    // With the box at x = 56 and 29 pixels wide, the first word must end by 56 and the second may
    // not begin before 84.
    QVERIFY(left + metrics.horizontalAdvance(QStringLiteral("将地址")) <= oldAddress->x());
    QVERIFY(left + metrics.horizontalAdvance(QStringLiteral("将地址      "))
            >= oldAddress->geometry().right());
    // The whole caption, trailing spaces included, must fit the label, or its end would be cut
    // off.
    QVERIFY(left + metrics.horizontalAdvance(label->text()) <= label->geometry().right());
    QVERIFY(newAddress->y() > oldAddress->geometry().bottom());
}

// No caption character falls back to a box: the font of its control, or a font Qt substitutes
// for it, has a glyph; the window's CJK font itself has every glyph of the window's texts.
void TestLayout::everyCaptionHasItsGlyphs()
{
    QList<QPair<QWidget *, QString>> texts;
    // Gathers the text of nested controls too, including all entries of a combo box and not just
    // the one selected.
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            texts.append({w, label->text()});
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts.append({w, button->text()});
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            texts.append({w, frame->title()});
        else if (auto *box = qobject_cast<QLineEdit *>(w))
            texts.append({w, box->text()});
        else if (auto *list = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts.append({w, list->itemText(i)});
        }
    }
    // Guards against an empty or nearly empty collection, with which the loop below would pass
    // without checking much.
    QVERIFY(texts.size() > 100);

    const QFont windowFont = m_window->font();
    // The font really used must be the first family asked for; otherwise the glyph check would
    // examine a substitute.
    QCOMPARE(QFontInfo(windowFont).family(), windowFont.families().value(0));
    // QRawFont stands for one physical font without substitution, so it can show whether the
    // window's font itself holds a character.
    const QRawFont raw = QRawFont::fromFont(windowFont);
    for (const auto &[w, text] : texts) {
        const QFontMetrics metrics(w->font());
        // Split into whole code points, so a character stored as a surrogate pair is looked up
        // once and not as two halves.
        for (const char32_t c : text.toUcs4()) {
            if (c == U' ')
                continue;
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(w->objectName() + ": " + text));
            // Controls with a font of their own, such as the Arial units, may take glyphs from a
            // substitute; the stricter check applies only to those using the window's font.
            if (w->font() == windowFont)
                QVERIFY2(raw.supportsCharacter(c), qPrintable(w->objectName() + ": " + text));
        }
    }
    // The check can fail: a private-use character has a glyph in no installed font.
    QVERIFY(!QFontMetrics(windowFont).inFontUcs4(U'\uE000'));
}

// The trend button lies in the free room right of the measurement rows, below the interval box,
// covering no other control, and is a button as "单次" is: its size, font and look.
void TestLayout::trendButtonTakesFreeRoomAsSingleDoes()
{
    auto *trend = qobject_cast<QAbstractButton *>(widget("cmdTrend"));
    auto *single = qobject_cast<QAbstractButton *>(widget("comDoOnce"));
    QVERIFY(trend && single);
    QCOMPARE(trend->text(), QStringLiteral("趋势图"));
    QCOMPARE(trend->size(), single->size());
    QCOMPARE(trend->font(), single->font());
    QCOMPARE(trend->style(), single->style());
    QCOMPARE(trend->palette(), single->palette());
    QVERIFY(trend->isVisibleTo(m_window.get()) && trend->isEnabled());

    const QWidget *interval = widget("txtTimerSet");
    QVERIFY(trend->y() > interval->geometry().bottom());
    // The right edges line up: the placement table puts the button at x = 472 with a width of 65,
    // so its last pixel is 536.
    QCOMPARE(trend->geometry().right(), interval->geometry().right());
    for (const QWidget *other : widget("Frame3")->findChildren<QWidget *>(
             Qt::FindDirectChildrenOnly)) {
        // The button would intersect itself, and hidden controls take up no visible room, so both
        // are left out. Rectangles that merely touch do not count as intersecting.
        if (other != trend && other->isVisibleTo(m_window.get()))
            QVERIFY2(!other->geometry().intersects(trend->geometry()),
                     qPrintable(other->objectName()));
    }
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
