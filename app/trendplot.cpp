/*
 * Draws the trend and turns mouse input into changes of what it shows. A paint or an export enters
 * draw, which lays out the strips, refreshes the decimation if it is stale, then paints strips,
 * time axis, cursor and drag rectangle, later ones over earlier ones. The mouse handlers paint
 * nothing: they change the shared viewport or the values set for a strip, then ask for a repaint.
 * xOf and valuesOf read the decimation last made, while timeAt reads the viewport's current range,
 * so decimate has to run before the first two are used for a new picture.
 */
#include "app/trendplot.h"

#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/windowtext.h"
#include "registers/registermap.h"
#include "trend/ticks.h"

namespace {

using trend::Time;

// The colour of each strip's line.
const QColor kLineColours[trend::kSeries] = {
    QColor(192, 57, 43), QColor(36, 113, 163), QColor(183, 149, 11),
    QColor(125, 60, 152), QColor(30, 132, 73), QColor(81, 90, 90),
};
const QColor kBackground(255, 255, 255);
const QColor kBorder(160, 160, 160);
const QColor kGrid(232, 232, 232);
const QColor kMissed(255, 200, 200);  // a column with a poll that got no believed reply
// Also the outline of the drag rectangle and the text of the cursor's boxes.
const QColor kCursor(0, 0, 128);

constexpr int kGap = 4;        // between strips
constexpr int kRight = 12;     // room right of the strips
constexpr int kPadding = 2;    // above and below a strip's values
constexpr double kWheelZoom = 0.8;  // a notch of the wheel up: the range this much as long
constexpr int kLeastDrag = 4;  // pixels: a rectangle smaller than this zooms nothing that way

// Display steps in one unit of series s. Strips work in steps, and the value marks are worked out
// in units, so drawStrip converts with this both ways.
int perUnit(int s)
{
    return registers::stepsPerUnit(registers::registerInfo(s).rule);
}

QString caption(int s)
{
    const registers::RegisterInfo &info = registers::registerInfo(s);
    return QStringLiteral("%1 (%2)").arg(translated("Registers", info.caption),
                                         translated("Registers", info.unit));
}

// A mark's time in local time, as fine as the step between marks needs.
QString timeLabel(Time t, Time step)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(t);
    // A step of 500 ms needs the milliseconds, one of 5 s the seconds, one of 10 minutes only
    // hours and minutes; from a whole day on, the date alone tells the marks apart.
    if (step < 1000)
        return local.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (step < 60 * 1000)
        return local.toString(QStringLiteral("HH:mm:ss"));
    if (step < 24 * 3600 * 1000)
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("MM-dd"));
}

} // namespace

// Both the history and the viewport are kept as references, so they must outlive the widget.
TrendPlot::TrendPlot(const trend::History &history, trend::Viewport &viewport, QWidget *parent)
    : QWidget(parent), m_history(history), m_viewport(viewport)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor line
    // could not follow a hovering pointer.
    setMouseTracking(true);
    // Qt then leaves the old pixels in place before a paint, which is why draw fills its whole
    // area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 300);
    setFocusPolicy(Qt::ClickFocus);
}

// Works from a size passed in, not the widget's own, so that an export can be laid out at another
// size. The left column is as wide as the longest value label expected, plus 10 pixels.
TrendPlot::Geometry TrendPlot::geometryFor(QSize size) const
{
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance(QStringLiteral("-00000.00")) + 10;
    const int axis = metrics.height() + 8;
    Geometry g;
    g.strips = QRect(left, kGap, std::max(size.width() - left - kRight, 1),
                     std::max(size.height() - kGap - axis, trend::kSeries * 3));
    g.axis = QRect(g.strips.left(), g.strips.bottom() + 1, g.strips.width(), axis);
    // The five gaps come off before the division: 320 pixels give (320 - 20) / 6 = 50 a strip,
    // with tops 54 apart. Pixels left over by the division stay empty below the last strip.
    const int height = (g.strips.height() - (trend::kSeries - 1) * kGap) / trend::kSeries;
    const int caption = metrics.height();
    for (int s = 0; s < trend::kSeries; ++s) {
        const QRect strip(g.strips.left(), g.strips.top() + s * (height + kGap), g.strips.width(),
                          height);
        // All strips share left edge and width, so code that needs only the horizontal placing
        // reads values[0].
        g.strip[std::size_t(s)] = strip;
        // Inside the strip's border, below its caption.
        g.values[std::size_t(s)] =
            strip.adjusted(1, std::min(caption, height / 2) + kPadding, -1, -kPadding);
    }
    return g;
}

QRect TrendPlot::valueArea(int s) const
{
    return geometryFor(size()).values[std::size_t(s)];
}

QColor TrendPlot::lineColour(int s)
{
    return kLineColours[s];
}

QColor TrendPlot::missedColour()
{
    return kMissed;
}

// The decimation for the range shown at the width of the strips, made again only when one of
// them or the history changed.
void TrendPlot::decimate(const Geometry &g)
{
    // The range is read afresh for each picture, because it can depend on the history as well as
    // on the viewport.
    const trend::Viewport::Range range = m_viewport.range(m_history);
    const int width = g.values[0].width();
    if (m_decimatedChanges == m_history.changes() && m_decimatedWidth == width
        && m_decimatedRange.from == range.from && m_decimatedRange.to == range.to)
        return;
    m_decimation.compute(m_history, range.from, range.to, width);
    m_decimatedChanges = m_history.changes();
    m_decimatedWidth = width;
    m_decimatedRange = range;
}

// The values strip s spans: as a rectangle set them, else those shown with a margin; with none
// shown, those beyond the range that the line runs across it between.
TrendPlot::Values TrendPlot::valuesOf(int s) const
{
    // A range set by a rectangle is returned as it is, without a margin, until fitValues clears
    // it.
    if (const auto &set = m_setValues[std::size_t(s)])
        return *set;
    double low = 0, high = 0;
    bool any = false;
    const auto take = [&](double least, double most) {
        low = any ? std::min(low, least) : least;
        high = any ? std::max(high, most) : most;
        any = true;
    };
    for (const trend::Column &c : m_decimation.series(s)) {
        if (c.data)
            take(c.low, c.high);
    }
    const trend::Beyond &before = m_decimation.before(s), &after = m_decimation.after(s);
    if (!any && before.joins && after.joins) {
        take(before.value, before.value);
        take(after.value, after.value);
    }
    // Nothing to fit: the strip spans one unit from zero, which keeps the span that yOf divides by
    // from being empty.
    if (!any)
        return {0, double(perUnit(s))};
    // 8 percent each way, but at least 5 steps: 200 to 300 becomes 192 to 308, and a flat line at
    // 250 becomes 245 to 255 instead of a span of zero.
    const double margin = std::max((high - low) * 0.08, 5.0);
    return {low - margin, high + margin};
}

// The result is fractional and may lie outside the strips, since ticks and values beyond the range
// are placed with it too. Callers floor it to get a pixel column.
double TrendPlot::xOf(const Geometry &g, Time t) const
{
    const double span = double(m_decimation.to() - m_decimation.from());
    return g.values[0].left() + double(t - m_decimation.from()) / span * g.values[0].width();
}

// The way back from a pixel to a time. With the area starting at 80 and 400 wide, over a range of
// 60 s, x = 180 is a quarter of the way, so 15 s after the start.
Time TrendPlot::timeAt(const Geometry &g, double x) const
{
    const trend::Viewport::Range range = m_viewport.range(m_history);
    const double share = (x - g.values[0].left()) / std::max(g.values[0].width(), 1);
    return range.from + Time(std::llround(share * double(range.to - range.from)));
}

int TrendPlot::stripAt(const Geometry &g, QPoint at) const
{
    for (int s = 0; s < trend::kSeries; ++s) {
        // Each strip takes in the gap beneath it, so a press between two strips counts for the
        // upper one and no row between them is left without a strip.
        if (g.strip[std::size_t(s)].adjusted(0, 0, 0, kGap).contains(at))
            return s;
    }
    return -1;
}

void TrendPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, size(), true);
}

void TrendPlot::draw(QPainter &painter, QSize size, bool cursor)
{
    const Geometry g = geometryFor(size);
    // Must come before the strips and the axis, which place everything by the decimation.
    decimate(g);
    painter.fillRect(QRect(QPoint(0, 0), size), palette().window());
    painter.setFont(font());
    const trend::Viewport::Range range = m_viewport.range(m_history);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(range.from);
    const int labelWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00:00:00.000"));
    // As many marks as fit with 24 pixels between the widest labels, but at least 2 are asked for.
    // The local offset from UTC, taken at the start of the range, is turned from seconds into
    // milliseconds: two hours are 7200000.
    const trend::TimeTicks ticks =
        trend::timeTicks(range.from, range.to, std::max(g.axis.width() / (labelWidth + 24), 2),
                         Time(start.offsetFromUtc()) * 1000);
    for (int s = 0; s < trend::kSeries; ++s)
        drawStrip(painter, g, s, ticks.times);
    drawTimeAxis(painter, g, ticks.times, ticks.step);
    if (m_history.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(g.strips, Qt::AlignCenter, tr("尚无数据"));
    }
    if (cursor)
        drawCursor(painter, g);
    if (m_drag == Drag::Rectangle && m_pointer) {
        painter.setPen(QPen(kCursor, 1, Qt::DashLine));
        painter.setBrush(QColor(0, 0, 128, 24));
        painter.drawRect(QRect(m_pressed, *m_pointer).normalized());
    }
}

void TrendPlot::drawStrip(QPainter &painter, const Geometry &g, int s,
                          const std::vector<Time> &ticks)
{
    const QRect strip = g.strip[std::size_t(s)];
    const QRect area = g.values[std::size_t(s)];
    const QFontMetrics metrics(font());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(strip, kBackground);
    // The background of the values, the same in every strip: a row with the time marks' grid
    // lines and the columns of missed polls over them, laid down row after row (copied, which is
    // much faster than drawing as many lines).
    const int width = m_decimation.width();
    // The first strip drawn rebuilds the row and the others find it current. A repaint that only
    // moves the cursor line reuses it as well.
    if (m_backgroundRow.width() != width || m_backgroundChanges != m_decimatedChanges
        || m_backgroundRange.from != m_decimatedRange.from
        || m_backgroundRange.to != m_decimatedRange.to) {
        m_backgroundRow = QImage(width, 1, QImage::Format_RGB32);
        auto *pixels = reinterpret_cast<QRgb *>(m_backgroundRow.scanLine(0));
        for (int c = 0; c < width; ++c)
            pixels[c] = kBackground.rgb();
        for (const Time t : ticks) {
            const int c = int(std::floor(xOf(g, t))) - area.left();
            if (c >= 0 && c < width)
                pixels[c] = kGrid.rgb();
        }
        // After the grid lines, so that a missed poll's column stays marked even where a time mark
        // falls on it.
        for (int c = 0; c < width; ++c) {
            if (m_decimation.missed(c))
                pixels[c] = kMissed.rgb();
        }
        m_backgroundChanges = m_decimatedChanges;
        m_backgroundRange = m_decimatedRange;
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        painter.drawImage(area.left(), y, m_backgroundRow);

    // The value marks' grid lines.
    const Values values = valuesOf(s);
    const double unit = perUnit(s);
    const int most = std::max(area.height() / metrics.height(), 2);
    // Marks are worked out in units: at 10 steps a unit, 192 to 308 steps go in as 19.2 to 30.8,
    // with 0.1 for one step. Each mark is multiplied by the unit again before yOf places it.
    const trend::ValueTicks marks =
        trend::valueTicks(values.low / unit, values.high / unit, most, 1.0 / unit);
    // The least value falls on the middle of the bottom row and the greatest on the middle of the
    // top row: in rows 100 to 129, they land at 129.5 and 100.5, and flooring gives rows 129 and
    // 100.
    const auto yOf = [&area, &values](double steps) {
        return area.bottom() + 0.5
            - (steps - values.low) / (values.high - values.low) * (area.height() - 1);
    };
    painter.setPen(kGrid);
    for (int i = 0; i < marks.count; ++i) {
        const int y = int(std::floor(yOf(marks.at(i) * unit)));
        painter.drawLine(area.left(), y, area.right(), y);
    }

    QVector<QLine> lines;
    // A column adds at most two lines, its join and its height; the rest is for the line that
    // leaves the range.
    lines.reserve(2 * width + 2);

    // The line: each column's values from least to greatest, joined to the value before where
    // the line runs on; a value joined to nothing either way is a dot. In whole pixels, which
    // the painter draws fastest; a join to a value beyond the range is cut at its edge.
    const auto row = [&yOf](double steps) { return int(std::floor(yOf(steps))); };
    // Finds where the line from an inside point to a value beyond the range meets the column just
    // outside the area. From x = 100 to a value at 1100 with the edge at 300, the share is 0.2, so
    // y moves a fifth of the way. A share of 1 or more means the value lies no farther than the
    // edge, and its own point serves; points less than a pixel apart count as 1, to avoid dividing
    // by almost nothing.
    const auto beyond = [&](const trend::Beyond &b, QPoint inside) {
        const double x = xOf(g, b.time), y = yOf(b.value);
        const double edge = x < inside.x() ? area.left() - 1 : area.right() + 1;
        const double share =
            std::fabs(x - inside.x()) < 1 ? 1 : (edge - inside.x()) / (x - inside.x());
        if (share >= 1)
            return QPoint(int(std::floor(x)), int(std::floor(y)));
        return QPoint(int(edge), int(std::floor(inside.y() + share * (y - inside.y()))));
    };
    const std::vector<trend::Column> &columns = m_decimation.series(s);
    const trend::Beyond &before = m_decimation.before(s);
    const trend::Beyond &after = m_decimation.after(s);
    QVector<QPoint> dots;
    std::optional<QPoint> previous;  // where the last value so far is
    bool lone = false;  // the last value so far is joined to nothing before it and has no height
    for (int c = 0; c < width; ++c) {
        const trend::Column &column = columns[std::size_t(c)];
        if (!column.data)
            continue;
        const int x = area.left() + c;
        const QPoint first(x, row(column.first));
        // Only the first column with data can start from the value before the range; later ones
        // have a previous point of their own.
        if (column.joins && !previous && before.joins)
            previous = beyond(before, first);
        // The join arrives at the column's first value and, by the end of the loop, leaves from
        // its last, so the line keeps the order of time. Where the line is broken, the point
        // before it becomes a dot if nothing else has drawn it.
        if (column.joins && previous)
            lines.append(QLine(*previous, first));
        else if (lone)
            dots.append(*previous);
        const int high = row(column.high), low = row(column.low);
        // Rows count downwards, so the least value has the larger row number.
        if (low > high)
            lines.append(QLine(x, high, x, low));
        // Has to stand before previous moves to this column: afterwards the test would take a
        // column that joins nothing drawn for a joined one.
        lone = !(column.joins && previous) && low == high;
        previous = QPoint(x, row(column.last));
    }
    // Settles the last point, which no later column can do: it runs on to the value after the
    // range, or ends as a dot if it is still alone.
    if (after.joins && previous)
        lines.append(QLine(*previous, beyond(after, *previous)));
    else if (lone)
        dots.append(*previous);
    if (!previous && before.joins && after.joins) {
        // No value in the range: the line crosses it from the value before to the value after.
        const QPoint left(int(std::floor(xOf(g, before.time))), row(before.value));
        const QPoint right(int(std::floor(xOf(g, after.time))), row(after.value));
        const double span = right.x() - left.x();
        const auto at = [&](int x) {
            const double y = left.y() + (x - left.x()) / span * (right.y() - left.y());
            return QPoint(x, int(std::floor(y)));
        };
        lines.append(QLine(at(area.left() - 1), at(area.right() + 1)));
    }

    painter.save();
    // A range set by a rectangle can leave values above or below the area; the clip keeps their
    // lines off the caption and the neighbouring strips.
    painter.setClipRect(area);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. The dots get a 3 pixel
    // square instead, as a single pixel would hardly show.
    painter.setPen(QPen(kLineColours[s], 0));
    painter.drawLines(lines);
    painter.setPen(QPen(kLineColours[s], 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(dots);
    painter.restore();

    painter.setPen(kBorder);
    // Stays in force after the strip: the cursor's boxes are outlined with drawRect over their
    // text background, and a brush would fill them again.
    painter.setBrush(Qt::NoBrush);
    // With a one pixel pen, drawRect covers one pixel more than the rectangle each way, hence the
    // smaller one.
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop, caption(s));
    for (int i = 0; i < marks.count; ++i) {
        const int y = int(yOf(marks.at(i) * unit));
        // Labels end 6 pixels left of the strips, centred on their grid line; they lie outside the
        // value area, so they are drawn after the clip is lifted.
        const QRect label(0, y - metrics.height() / 2, g.strips.left() - 6, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(marks.at(i), 'f', marks.decimals));
    }
}

void TrendPlot::drawTimeAxis(QPainter &painter, const Geometry &g, const std::vector<Time> &ticks,
                             Time step)
{
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    for (const Time t : ticks) {
        const QString label = timeLabel(t, step);
        const int w = metrics.horizontalAdvance(label);
        // Centred under its mark, but pushed inwards at either end so that the text is not cut off
        // by the picture's edge.
        const int x = std::clamp(int(xOf(g, t)) - w / 2, 0, g.axis.right() + kRight - w);
        painter.drawLine(QPointF(std::floor(xOf(g, t)) + 0.5, g.axis.top()),
                         QPointF(std::floor(xOf(g, t)) + 0.5, g.axis.top() + 3));
        painter.drawText(QRect(x, g.axis.top() + 3, w, metrics.height()), Qt::AlignCenter, label);
    }
}

// No poll during a drag, so the cursor line disappears while the technician pans or draws a
// rectangle.
std::optional<std::size_t> TrendPlot::cursorPoll() const
{
    if (!m_pointer || m_drag != Drag::None || m_history.empty())
        return std::nullopt;
    const Geometry g = geometryFor(size());
    if (!g.strips.contains(*m_pointer))
        return std::nullopt;
    const trend::Viewport::Range range = m_viewport.range(m_history);
    const Time t = timeAt(g, m_pointer->x());
    const std::size_t after = m_history.firstAtOrAfter(t);
    std::optional<std::size_t> nearest;
    // The nearest poll is one of the two around the pointer's time. When after is 0, after - 1
    // wraps to the largest size_t, and the check against the size drops it.
    for (const std::size_t i : {after - 1, after}) {
        if (i >= m_history.size() || m_history.time(i) < range.from
            || m_history.time(i) > range.to)
            continue;
        // With polls at 1000 and 2000 ms, a pointer at 1400 picks the first. At exactly 1500 the
        // strict comparison keeps the earlier one.
        if (!nearest
            || std::llabs(m_history.time(i) - t) < std::llabs(m_history.time(*nearest) - t))
            nearest = i;
    }
    return nearest;
}

// Either empty or one text more than there are strips: the time is at 0 and strip s at s + 1,
// which drawCursor counts on.
QStringList TrendPlot::cursorTexts() const
{
    const std::optional<std::size_t> poll = cursorPoll();
    if (!poll)
        return {};
    const trend::History::Poll &p = m_history.poll(*poll);
    QStringList texts{QDateTime::fromMSecsSinceEpoch(m_history.time(*poll))
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))};
    for (int s = 0; s < trend::kSeries; ++s) {
        if (trend::History::reads(p, s)) {
            const registers::RegisterInfo &info = registers::registerInfo(s);
            texts.append(QStringLiteral("%1 %2").arg(
                QString::fromStdString(registers::displayText(s, p.words[std::size_t(s)])),
                translated("Registers", info.unit)));
        } else {
            texts.append(trend::History::isMissed(p) ? tr("无回复") : tr("未读"));
        }
    }
    return texts;
}

void TrendPlot::drawCursor(QPainter &painter, const Geometry &g)
{
    const std::optional<std::size_t> poll = cursorPoll();
    if (!poll)
        return;
    const QStringList texts = cursorTexts();
    const double x = std::floor(xOf(g, m_history.time(*poll))) + 0.5;
    const QFontMetrics metrics(font());
    painter.setPen(QPen(kCursor, 1));
    painter.drawLine(QPointF(x, g.strips.top()), QPointF(x, g.strips.bottom()));
    const auto box = [&painter, &metrics, x](const QString &text, const QRect &within, int y) {
        const int w = metrics.horizontalAdvance(text) + 8;
        // Right of the line if the box fits there, else left of it. With the line at 300.5 and a
        // box 60 wide, a strip ending at 380 gives a left edge of 304, one ending at 350 gives
        // 236.
        const int left = x + 4 + w <= within.right() ? int(x) + 4 : int(x) - 4 - w;
        const QRect r(std::max(left, within.left()), y, w, metrics.height() + 2);
        painter.fillRect(r, QColor(255, 255, 224));
        painter.setPen(kCursor);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.drawText(r, Qt::AlignCenter, text);
    };
    for (int s = 0; s < trend::kSeries; ++s)
        box(texts[s + 1], g.strip[std::size_t(s)], g.strip[std::size_t(s)].top() + 1);
    // Drawn after the time axis, so the poll's time covers the labels beneath it.
    box(texts[0], QRect(0, 0, width(), height()), g.axis.top() + 1);
}

// Leaves the time range alone and does not emit viewChanged.
void TrendPlot::fitValues()
{
    m_setValues.fill(std::nullopt);
    update();
}

bool TrendPlot::valuesFitted() const
{
    return std::none_of(m_setValues.begin(), m_setValues.end(),
                        [](const std::optional<Values> &v) { return v.has_value(); });
}

void TrendPlot::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for a usual notch. Finer devices send parts of it, and the power below
    // handles them: one notch up shortens the range to 0.8, half a notch to about 0.89, and one
    // notch down lengthens it to 1.25.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    const Geometry g = geometryFor(size());
    // Over the value labels or the right margin, the zoom is centred on the nearest edge of the
    // strips.
    const double x = std::clamp(event->position().x(), double(g.values[0].left()),
                                double(g.values[0].right()));
    m_viewport.zoom(m_history, timeAt(g, x), std::pow(kWheelZoom, notches));
    event->accept();
    update();
    emit viewChanged();
}

void TrendPlot::mousePressEvent(QMouseEvent *event)
{
    const bool rectangle = event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    if (!rectangle && event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag = rectangle ? Drag::Rectangle : Drag::Pan;
    m_pressed = event->position().toPoint();
    m_pointer = m_pressed;
    // A pan is measured against the range as it was at the press, so rounding does not add up from
    // move to move, and new polls do not shift the range under the pointer.
    m_pressedRange = m_viewport.range(m_history);
    event->accept();
    update();
}

void TrendPlot::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
    if (m_drag == Drag::Pan) {
        const Geometry g = geometryFor(size());
        const double perPixel =
            double(m_pressedRange.to - m_pressedRange.from) / std::max(g.values[0].width(), 1);
        // With 60 s over 400 pixels, a pixel is 150 ms: 20 pixels to the right move the range 3 s
        // back, and the line follows the pointer.
        const Time by = Time(std::llround((m_pointer->x() - m_pressed.x()) * perPixel));
        // A press without sideways movement does not take a following viewport off the newest
        // polls. Once it no longer follows, going back to the starting point must still restore
        // the range.
        if (by != 0 || !m_viewport.following()) {
            m_viewport.zoomTo(m_pressedRange.from - by, m_pressedRange.to - by);
            emit viewChanged();
        }
    }
    update();
}

void TrendPlot::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag ends before anything else is done, so the next paint shows the cursor line again. A
    // pan needs nothing more here, as the moves have already applied it.
    const Drag drag = std::exchange(m_drag, Drag::None);
    m_pointer = event->position().toPoint();
    if (drag == Drag::Rectangle) {
        const Geometry g = geometryFor(size());
        const QRect r = QRect(m_pressed, *m_pointer).normalized();
        bool zoomed = false;
        // Width and height are judged apart: a flat, wide rectangle zooms only the time, and a
        // narrow, tall one only the values.
        if (r.width() >= kLeastDrag) {
            m_viewport.zoomTo(timeAt(g, r.left()), timeAt(g, r.right()));
            zoomed = true;
        }
        // The strip is the one pressed in, even if the rectangle reaches over others.
        const int s = stripAt(g, m_pressed);
        if (s >= 0 && r.height() >= kLeastDrag) {
            const QRect area = g.values[std::size_t(s)];
            // The zoom above is not painted yet and the decimation is still the last one drawn, so
            // these are the values the technician saw while drawing the rectangle.
            const Values now = valuesOf(s);
            // The reverse of yOf for whole rows: in rows 100 to 129 spanning 0 to 290, row 119 is
            // 10 / 29 of the way up, so 100. Rows outside the area give values beyond the present
            // span.
            const auto valueAt = [&area, &now](int y) {
                return now.low
                    + double(area.bottom() - y) / std::max(area.height() - 1, 1)
                    * (now.high - now.low);
            };
            m_setValues[std::size_t(s)] = Values{valueAt(r.bottom()), valueAt(r.top())};
            // Needed only when the time was not zoomed; otherwise zoomTo has already given the
            // viewport its range.
            if (!zoomed)
                m_viewport.hold(m_history);
            zoomed = true;
        }
        if (zoomed)
            emit viewChanged();
    }
    event->accept();
    update();
}

void TrendPlot::leaveEvent(QEvent *)
{
    // A drag may go on outside the widget, so its pointer is kept; otherwise clearing it takes the
    // cursor line away.
    if (m_drag == Drag::None)
        m_pointer.reset();
    update();
}
