// The window in English fits: at the window's fonts and 96 dpi, every visible text of a label, a
// button, a frame's title, a list's entry or a check box fits its control wherever the Chinese
// text does, and a label stands clear of the box beside it as its Chinese caption does; an English
// text too long for its control is shown in a short form, its full text the control's tooltip,
// with one form of abbreviation throughout the value grid. The Chinese texts are measured and
// reported, not changed.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <limits>
#include <map>
#include <memory>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "tests/app/englishwindow.h"

namespace {

// One text of a control: the room it has and the room it takes, in pixels.
struct Measure {
    QString text;
    QString tip;  // the control's tooltip
    QSize taken;
    QSize room;

    bool fitsAcross() const { return taken.width() <= room.width(); }
    bool fitsDown() const { return taken.height() <= room.height(); }
};

// Whether the English text fits wherever the Chinese one does: as wide as its room where the
// Chinese text is, and no taller than its room or the Chinese text (the grid's captions are a
// pixel lower than a line of the window's font).
bool fitsLikeChinese(const Measure &english, const Measure &chinese)
{
    return (english.fitsAcross() || !chinese.fitsAcross())
        && english.taken.height() <= std::max(english.room.height(), chinese.taken.height());
}

// Controls by name; a list's entries by the list's name and "[i]".
using Measures = std::map<QString, Measure>;

// FrameBox draws its title from 7 px in, with a blank pixel on each side; as much is kept clear
// on the right.
constexpr int kFrameTitleInset = 7 + 1;

QSize taken(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, int(lines.size()) * metrics.height()};
}

// The part of `room` (in the control's coordinates) inside its container, where it can be seen.
QSize seen(const QWidget *control, QRect room)
{
    const QWidget *container = control->parentWidget();
    if (!container)
        return room.size();
    room.translate(control->pos());
    return room.intersected(container->rect()).size();
}

// Whether the control can be seen: shown, and some of it inside its container.
bool visible(const QWidget *control, const QWidget *window)
{
    return control->isVisibleTo(window) && !seen(control, control->rect()).isEmpty();
}

Measures measure(const frmMain &window)
{
    Measures measures;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!visible(w, &window))
            continue;
        const QFontMetrics metrics(w->font());
        const auto add = [&](const QString &key, const QString &text, const QRect &room) {
            if (!text.isEmpty())
                measures[key] = {text, w->toolTip(), taken(metrics, text), seen(w, room)};
        };
        if (auto *label = qobject_cast<QLabel *>(w)) {
            add(w->objectName(), label->text(), label->contentsRect());
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            add(w->objectName(), box->text(),
                box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            add(w->objectName(), button->text(),
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            add(w->objectName(), frame->title(),
                QRect(kFrameTitleInset, 0, frame->width() - 2 * kFrameTitleInset,
                      metrics.height()));
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const QRect field = list->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i)
                add(QStringLiteral("%1[%2]").arg(w->objectName()).arg(i), list->itemText(i), field);
        }
    }
    return measures;
}

std::unique_ptr<frmMain> shownWindow()
{
    auto window = std::make_unique<frmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}

QString row(const QString &control, const Measure &m)
{
    return QStringLiteral("%1 | %2 | %3x%4 in %5x%6%7")
        .arg(control, -22)
        .arg(m.text, -32)
        .arg(m.taken.width())
        .arg(m.taken.height())
        .arg(m.room.width())
        .arg(m.room.height())
        .arg(m.fitsAcross() ? m.fitsDown() ? QString() : QStringLiteral("  too tall")
                            : QStringLiteral("  TOO WIDE"));
}

// The box a label names: the nearest text box or list right of the label's start on its line, in
// the same container; none for a label without one.
QWidget *boxOf(const QLabel *label)
{
    QWidget *box = nullptr;
    for (QWidget *w : label->parentWidget()->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
        if (!field || !w->isVisibleTo(label->window()) || w->x() <= label->x()
            || w->y() > label->geometry().bottom() || w->geometry().bottom() < label->y())
            continue;
        if (!box || w->x() < box->x())
            box = w;
    }
    return box;
}

// The last column of the label's text as drawn, in the label's coordinates: the last one with a
// pixel an eighth of the way or more from the background (the label's most common colour) to the
// text's colour; -1 for none. A faint edge of a glyph counts, as it reads as touching.
int inkRight(const QLabel *label)
{
    const QImage image = const_cast<QLabel *>(label)->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    const QColor text = label->palette().color(
        label->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const int least = std::max(1, std::abs(qGray(background) - qGray(text.rgb())) / 8);
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) >= least)
                return x;
        }
    }
    return -1;
}

// The clear pixels between each label's text and its box, by the label's name; negative where the
// text runs under the box. Labels without a box are left out.
std::map<QString, int> gapsToBoxes(const frmMain &window)
{
    std::map<QString, int> gaps;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!visible(label, &window) || label->text().isEmpty())
            continue;
        if (const QWidget *box = boxOf(label))
            gaps[label->objectName()] = box->x() - (label->x() + inkRight(label) + 1);
    }
    return gaps;
}

// The words of a text, split at blanks.
QStringList wordsOf(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

class TestEnglishFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void measuresWhatTheWindowShows();
    void englishFitsWhereChineseDoes();
    void shortFormsCarryTheFullText();
    void addressLineReadsAroundItsBox();
    void labelsStandClearOfTheirBoxes();
    void oneFormOfAbbreviation();
    void everyEnglishTextHasItsGlyphs();

private:
    Measures m_chinese;
    std::map<QString, int> m_chineseGaps;
};

void TestEnglishFit::initTestCase()
{
    qApp->setFont(appearance::windowFont());
    QVERIFY(!Catalogue::english().translations.isEmpty());
    speak(i18n::Language::Chinese);
    const auto chinese = shownWindow();
    m_chinese = measure(*chinese);
    m_chineseGaps = gapsToBoxes(*chinese);
    qInfo("The Chinese texts (control | text | taken in room, pixels):");
    for (const auto &[control, m] : m_chinese)
        qInfo("%s", qPrintable(row(control, m)));
}

void TestEnglishFit::cleanup()
{
    speak(i18n::Language::Chinese);
}

// The measure can fail: what the window shows is what is measured, a text too wide for its
// control is seen, and a control outside its container or hidden is left out.
void TestEnglishFit::measuresWhatTheWindowShows()
{
    auto window = shownWindow();
    QCOMPARE(m_chinese.size(), measure(*window).size());
    QVERIFY(m_chinese.count(QStringLiteral("Frame5")));
    QVERIFY(m_chinese.count(QStringLiteral("cmdCom")));
    QVERIFY(m_chinese.count(QStringLiteral("Combo3[0]")));
    QVERIFY(m_chinese.count(QStringLiteral("lblDanWei(2)")));
    QVERIFY(!m_chinese.count(QStringLiteral("Label2(0)")));  // hidden
    QVERIFY(!m_chinese.count(QStringLiteral("Label2(1)")));  // beyond Frame3's right edge
    QVERIFY(!m_chinese.count(QStringLiteral("cmdSet(4)")));  // hidden

    auto *button = qobject_cast<QPushButton *>(window->control("cmdCom"));
    QVERIFY(button);
    const Measure before = measure(*window).at(QStringLiteral("cmdCom"));
    QVERIFY(before.fitsAcross() && before.fitsDown());
    button->setText(QStringLiteral("打开串口打开串口"));
    const Measure after = measure(*window).at(QStringLiteral("cmdCom"));
    QVERIFY(!after.fitsAcross());
    QVERIFY(!fitsLikeChinese(after, before));
    button->setText(QStringLiteral("打开\n串口"));
    QVERIFY(!fitsLikeChinese(measure(*window).at(QStringLiteral("cmdCom")), before));
}

void TestEnglishFit::englishFitsWhereChineseDoes()
{
    speak(i18n::Language::English);
    const Measures english = measure(*shownWindow());
    QCOMPARE(english.size(), m_chinese.size());

    QStringList faults;
    qInfo("The English texts (control | text | taken in room, pixels):");
    for (const auto &[control, m] : english) {
        qInfo("%s", qPrintable(row(control, m)));
        const auto chinese = m_chinese.find(control);
        if (chinese == m_chinese.end())
            faults.append(control + QStringLiteral(": not in the Chinese window"));
        else if (!fitsLikeChinese(m, chinese->second))
            faults.append(row(control, m));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A control with a short form has the catalogue's full text as its tooltip, and the full text
// would not have fitted it, or the short form abbreviates only as the short forms that were needed
// do (a caption shortened to read as its neighbours); every short form of the catalogue is shown.
// The Chinese window has no such tooltips.
void TestEnglishFit::shortFormsCarryTheFullText()
{
    const Catalogue &catalogue = Catalogue::english();
    QSet<QString> unseen;  // the sources with a short form
    for (auto it = catalogue.translations.begin(); it != catalogue.translations.end(); ++it) {
        if (it.key().first == u"Short")
            unseen.insert(it.key().second);
    }
    QVERIFY(!unseen.isEmpty());

    speak(i18n::Language::English);
    auto window = shownWindow();
    int shortened = 0;
    QList<Measure> needed, alike;  // the short forms whose full text does not fit, and the others
    for (const auto &[control, m] : measure(*window)) {
        if (m.tip.isEmpty())
            continue;
        ++shortened;
        // The source whose short form the control shows, and whose full text is the tooltip.
        QString source;
        for (const QString &s : std::as_const(unseen)) {
            const QString full = catalogue.translation(QStringLiteral("Layout"), s)
                + catalogue.translation(QStringLiteral("Registers"), s);
            if (catalogue.translation(QStringLiteral("Short"), s) == m.text && full == m.tip)
                source = s;
        }
        QVERIFY2(!source.isEmpty(), qPrintable(control + ": " + m.text + " / " + m.tip));
        unseen.remove(source);
        const QWidget *w = window->findChild<QWidget *>(control);
        QVERIFY(w);
        Measure whole = m;
        whole.taken = taken(QFontMetrics(w->font()), m.tip);
        (whole.fitsAcross() ? alike : needed).append(m);
    }
    QVERIFY2(unseen.isEmpty(), qPrintable(QStringList(unseen.values()).join(u' ')));
    QCOMPARE(shortened, 32);
    // The abbreviations the needed short forms brought: their words that their full texts lack.
    QSet<QString> abbreviations;
    for (const Measure &m : std::as_const(needed)) {
        const QStringList full = wordsOf(m.tip);
        for (const QString &word : wordsOf(m.text)) {
            if (!full.contains(word))
                abbreviations.insert(word);
        }
    }
    QCOMPARE(needed.size(), 25);
    for (const Measure &m : std::as_const(alike)) {
        const QStringList full = wordsOf(m.tip);
        for (const QString &word : wordsOf(m.text))
            QVERIFY2(full.contains(word) || abbreviations.contains(word),
                     qPrintable(m.text + ": " + word + " shortens a text that fits"));
    }

    for (const auto &[control, m] : m_chinese)
        QVERIFY2(m.tip.isEmpty(), qPrintable(control + ": " + m.tip));
}

// As in Chinese: the line's first word ends before the old address's box, its second begins
// after it.
void TestEnglishFit::addressLineReadsAroundItsBox()
{
    speak(i18n::Language::English);
    auto window = shownWindow();
    auto *label = qobject_cast<QLabel *>(window->control("Label2", 7));
    QWidget *oldAddress = window->control("txtSetID", 0);
    QVERIFY(label && oldAddress);
    const QString text = label->text();
    const qsizetype firstEnd = text.indexOf(u' ');
    const qsizetype secondStart = text.lastIndexOf(u' ') + 1;
    QVERIFY(firstEnd > 0 && secondStart > firstEnd);
    const QFontMetrics metrics(label->font());
    const int left = label->contentsRect().left() + label->x();
    QVERIFY(left + metrics.horizontalAdvance(text.left(firstEnd)) <= oldAddress->x());
    QVERIFY(left + metrics.horizontalAdvance(text.left(secondStart))
            >= oldAddress->geometry().right());
}

// A label stands clear of the box beside it where its Chinese caption does: as far as the
// Chinese caption, or as far as the tightest Chinese caption that stands clear of its box where
// the English needs more of the room ("Function" ran into the function code's box; "功 能 码"
// keeps a pixel clear). The measure sees a text that runs into its box.
void TestEnglishFit::labelsStandClearOfTheirBoxes()
{
    int tightest = std::numeric_limits<int>::max();
    for (const auto &[control, gap] : m_chineseGaps) {
        if (gap > 0)
            tightest = std::min(tightest, gap);
    }
    QVERIFY(m_chineseGaps.size() >= 30);
    QCOMPARE(m_chineseGaps.at(QStringLiteral("Label8(3)")), 1);
    QCOMPARE(tightest, 1);
    {
        auto window = shownWindow();
        auto *function = qobject_cast<QLabel *>(window->control("Label8", 3));
        QVERIFY(function);
        function->setText(QStringLiteral("Function"));
        QCOMPARE(gapsToBoxes(*window).at(QStringLiteral("Label8(3)")), 0);
    }

    speak(i18n::Language::English);
    const std::map<QString, int> english = gapsToBoxes(*shownWindow());
    QCOMPARE(english.size(), m_chineseGaps.size());
    QStringList faults;
    for (const auto &[control, gap] : english) {
        const int chinese = m_chineseGaps.at(control);
        const int least = std::min(chinese, tightest);
        qInfo("%s: %d px clear of its box (Chinese %d)", qPrintable(control), gap, chinese);
        if (gap < least)
            faults.append(
                QStringLiteral("%1: %2 px, at least %3").arg(control).arg(gap).arg(least));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The value grid's captions abbreviate alike: a word of the full texts is shown in one form in
// every caption that holds it ("minimum" as "min." in every row or in none; "Soil T" beside
// "Soil M", never "Soil moisture"), and a word is abbreviated one way only. A short form and its
// full text are compared word by word where they have as many words.
void TestEnglishFit::oneFormOfAbbreviation()
{
    speak(i18n::Language::English);
    auto window = shownWindow();
    std::map<QString, QSet<QString>> forms;  // a word of the full texts -> the forms shown
    int compared = 0;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const bool caption = label->objectName().startsWith(QLatin1String("lblDanWei"));
        if (!caption || !visible(label, window.get()))
            continue;
        const QString full = label->toolTip().isEmpty() ? label->text() : label->toolTip();
        const QStringList shownWords = wordsOf(label->text());
        const QStringList fullWords = wordsOf(full);
        if (shownWords.size() != fullWords.size())
            continue;
        ++compared;
        for (qsizetype i = 0; i < fullWords.size(); ++i)
            forms[fullWords.at(i).toLower()].insert(shownWords.at(i));
    }
    QVERIFY(compared >= 24);
    QStringList faults;
    for (const auto &[word, shown] : forms) {
        if (shown.size() > 1)
            faults.append(word + QStringLiteral(": ") + QStringList(shown.values()).join(u' '));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(forms.at(QStringLiteral("minimum")), QSet<QString>{QStringLiteral("min.")});
}

// No English character falls back to a box, in the control's font or one Qt substitutes.
void TestEnglishFit::everyEnglishTextHasItsGlyphs()
{
    speak(i18n::Language::English);
    auto window = shownWindow();
    for (const auto &[control, m] : measure(*window)) {
        const QWidget *w = window->findChild<QWidget *>(control.section(u'[', 0, 0));
        QVERIFY(w);
        const QFontMetrics metrics(w->font());
        for (const char32_t c : m.text.toUcs4())
            QVERIFY2(c == U' ' || metrics.inFontUcs4(c), qPrintable(control + ": " + m.text));
    }
}

QTEST_MAIN(TestEnglishFit)
#include "tst_englishfit.moc"
