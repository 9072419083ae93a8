#pragma once

#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionFrame>

#include <functional>
#include <vector>

// The style of the window's lists and text boxes: the standard one, with the text field of a combo
// list running up to its arrow button, so that a short entry fits a narrow list as it was
// designed; and the panel of a text box, and a scroll bar, drawn from a picture of them kept for
// what their drawing depends on. A value box repaints at every poll reply whose value changed, the
// receive box's scroll bar at every reply, and their rounded, smoothed, shaded drawing is most of
// that paint; the picture is the same drawing, made once.
class WindowStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl part, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

private:
    // A picture, and what the drawing depends on: the option's common part and the details of its
    // kind.
    struct Picture {
        QSize size;
        State state;
        QPalette palette;
        QPalette::ColorGroup group;  // of the palette in use
        Qt::LayoutDirection direction;
        qreal ratio;  // device pixels a pixel
        std::vector<qint64> details;
        QPixmap pixmap;

        bool sameAs(const Picture &other) const
        {
            return size == other.size && state == other.state && palette == other.palette
                && group == other.group && direction == other.direction
                && ratio == other.ratio && details == other.details;
        }
    };

    // Whether a picture may stand for the drawing: whole pixels, no other painter state.
    static bool drawnAsPicture(const QStyleOption *option, const QPainter *painter);
    // Draws the picture for `option` and `details`, made by `draw` (given the option's rect moved
    // to the origin) when there is none yet.
    void drawPicture(const QStyleOption *option, QPainter *painter, std::vector<qint64> details,
                     const std::function<void(QPainter *, const QRect &)> &draw) const;

    mutable std::vector<Picture> m_pictures;  // the oldest first
};
