#pragma once

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "trend/decimation.h"
#include "trend/viewport.h"

class QPainter;

// The six strips of the trend, one per measurement, stacked on one time axis and drawn with
// QPainter from the history's decimation: each strip with its caption and unit, its value axis
// and its line, broken where a poll got no believed reply (marked across all six strips) or
// polling stopped; the time axis below. The wheel zooms the time axis around the pointer, a drag
// pans, a drag with the right button (or with Ctrl) zooms to its rectangle: its time, and the
// values of the strip it starts in. The cursor line stands on the poll nearest the pointer and
// shows its time and its six values.
class TrendPlot final : public QWidget
{
    Q_OBJECT

public:
    TrendPlot(const trend::History &history, trend::Viewport &viewport,
              QWidget *parent = nullptr);

    // Draws the strips over `size`: the paint event's picture, and the picture exported.
    // `cursor`: with the cursor line and its readings.
    void draw(QPainter &painter, QSize size, bool cursor);

    // Every strip's values fitted to the values shown again, after a rectangle set some.
    void fitValues();
    bool valuesFitted() const;

    // The poll the cursor line stands on, if the pointer is over the strips and a poll is shown.
    std::optional<std::size_t> cursorPoll() const;
    // The cursor's reading: the poll's time, then its value in each strip as the value box shows
    // it with the unit ("无回复" for a missed poll, "未读" for a series it did not read).
    QStringList cursorTexts() const;

    // Where strip s draws its values within the widget.
    QRect valueArea(int s) const;

    // The colour of strip s's line, and of the columns with a poll that got no believed reply.
    static QColor lineColour(int s);
    static QColor missedColour();

signals:
    // The technician zoomed or panned.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Geometry
    {
        QRect strips;                       // where the six strips lie, across the value areas
        std::array<QRect, trend::kSeries> strip;  // a strip: its caption row, its value area
        std::array<QRect, trend::kSeries> values;
        QRect axis;                         // the time axis's labels
    };
    struct Values  // the values a strip spans, in the steps of its display rule
    {
        double low = 0;
        double high = 1;
    };
    enum class Drag { None, Pan, Rectangle };

    Geometry geometryFor(QSize size) const;
    void decimate(const Geometry &g);
    Values valuesOf(int s) const;
    void drawStrip(QPainter &painter, const Geometry &g, int s,
                   const std::vector<trend::Time> &ticks);
    void drawTimeAxis(QPainter &painter, const Geometry &g, const std::vector<trend::Time> &ticks,
                      trend::Time step);
    void drawCursor(QPainter &painter, const Geometry &g);
    double xOf(const Geometry &g, trend::Time t) const;
    trend::Time timeAt(const Geometry &g, double x) const;
    int stripAt(const Geometry &g, QPoint at) const;

    const trend::History &m_history;
    trend::Viewport &m_viewport;
    trend::Decimation m_decimation;
    // What the decimation was made for.
    std::uint64_t m_decimatedChanges = ~std::uint64_t(0);
    trend::Viewport::Range m_decimatedRange;
    int m_decimatedWidth = -1;
    std::array<std::optional<Values>, trend::kSeries> m_setValues;  // by a rectangle
    // A row of a strip's background with its time marks and the columns of missed polls, for
    // the decimation made.
    QImage m_backgroundRow;
    std::uint64_t m_backgroundChanges = ~std::uint64_t(0);
    trend::Viewport::Range m_backgroundRange;

    std::optional<QPoint> m_pointer;
    Drag m_drag = Drag::None;
    QPoint m_pressed;
    trend::Viewport::Range m_pressedRange;
};
