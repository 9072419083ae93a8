#include "app/framebox.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCaptionLeft = 7;     // where the caption's gap in the border begins
constexpr int kCaptionPadding = 1;  // blank on each side of the caption
const QColor kShadow(128, 128, 128);
const QColor kHighlight(255, 255, 255);

} // namespace

FrameBox::FrameBox(const QString &caption, QWidget *container) : QGroupBox(caption, container) {}

void FrameBox::paintEvent(QPaintEvent *event)
{
    const QFontMetrics metrics(font());
    const bool captioned = !title().isEmpty();
    const int top = captioned ? metrics.height() / 2 : 0;

    // The etched border: a dark line with a light one just inside and below it.
    const QRect border = rect().adjusted(0, top, -2, -2);
    // A box in the frame that changes repaints the frame beneath it alone, and neither the border
    // nor the caption reaches there; drawing them, clipped away, was most of that paint.
    QRect untouched = border.adjusted(3, 3, -1, -1);
    if (captioned)
        untouched.setTop(std::max(untouched.top(), metrics.height()));
    if (untouched.contains(event->region().boundingRect()))
        return;
    QPainter painter(this);
    painter.setPen(kShadow);
    painter.drawRect(border);
    painter.setPen(kHighlight);
    painter.drawRect(border.translated(1, 1));

    if (captioned) {
        const QRect caption(kCaptionLeft, 0,
                            metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                            metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
}
