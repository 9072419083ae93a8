#pragma once

#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionFrame>

#include <vector>

// The style of the window's lists and text boxes: the standard one, with the text field of a combo
// list running up to its arrow button, so that a short entry fits a narrow list as it was
// designed; and the panel of a text box drawn from a picture of it kept for its size, state and
// colours. A value box repaints at every poll reply whose value changed, and its rounded,
// smoothed frame is most of that paint; the picture is the same drawing, made once.
class WindowStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl part, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    // The picture of a text box's panel, and what the drawing depends on.
    struct Panel {
        QSize size;
        State state;
        QPalette palette;
        QPalette::ColorGroup group;  // of the palette in use
        Qt::LayoutDirection direction;
        int lineWidth;
        QStyleOptionFrame::FrameFeatures features;
        qreal ratio;  // device pixels a pixel
        QPixmap picture;

        bool sameAs(const Panel &other) const
        {
            return size == other.size && state == other.state && palette == other.palette
                && group == other.group && direction == other.direction
                && lineWidth == other.lineWidth && features == other.features
                && ratio == other.ratio;
        }
    };
    mutable std::vector<Panel> m_panels;  // the oldest first
};
