#include "app/windowstyle.h"

#include <QPainter>
#include <QStyleOptionComplex>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

constexpr int kArrowWidth = 16;  // the arrow button of a combo list
constexpr int kFrameWidth = 2;
constexpr std::size_t kMaxPictures = 64;  // the window's boxes in their states, and room to spare

} // namespace

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                  SubControl part, const QWidget *widget) const
{
    if (control == CC_ComboBox && part == SC_ComboBoxEditField) {
        const QRect box = option->rect;
        const QRect field(box.left() + kFrameWidth, box.top() + kFrameWidth,
                          box.width() - kArrowWidth - 2 * kFrameWidth,
                          box.height() - 2 * kFrameWidth);
        return visualRect(option->direction, box, field);
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

bool WindowStyle::drawnAsPicture(const QStyleOption *option, const QPainter *painter)
{
    return !option->rect.isEmpty() && painter->transform().type() <= QTransform::TxTranslate
        && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

void WindowStyle::drawPicture(const QStyleOption *option, QPainter *painter,
                              std::vector<qint64> details,
                              const std::function<void(QPainter *, const QRect &)> &draw) const
{
    const Picture wanted{option->rect.size(),
                         option->state,
                         option->palette,
                         option->palette.currentColorGroup(),
                         option->direction,
                         painter->device()->devicePixelRatio(),
                         std::move(details),
                         {}};
    auto it = std::find_if(m_pictures.begin(), m_pictures.end(),
                           [&wanted](const Picture &p) { return p.sameAs(wanted); });
    if (it == m_pictures.end()) {
        if (m_pictures.size() >= kMaxPictures)
            m_pictures.erase(m_pictures.begin());
        Picture made = wanted;
        made.pixmap = QPixmap(option->rect.size() * made.ratio);
        made.pixmap.setDevicePixelRatio(made.ratio);
        made.pixmap.fill(Qt::transparent);
        QPainter drawing(&made.pixmap);
        draw(&drawing, QRect(QPoint(0, 0), option->rect.size()));
        drawing.end();
        it = m_pictures.insert(m_pictures.end(), std::move(made));
    }
    painter->drawPixmap(option->rect.topLeft(), it->pixmap);
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_PanelLineEdit || !frame || !drawnAsPicture(option, painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    drawPicture(option, painter, {element, frame->lineWidth, qint64(frame->features)},
                [&](QPainter *drawing, const QRect &rect) {
                    QStyleOptionFrame atOrigin = *frame;
                    atOrigin.rect = rect;
                    QProxyStyle::drawPrimitive(element, &atOrigin, drawing, widget);
                });
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !drawnAsPicture(option, painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawPicture(option, painter,
                {control, bar->orientation, bar->minimum, bar->maximum, bar->sliderPosition,
                 bar->sliderValue, bar->singleStep, bar->pageStep, bar->upsideDown,
                 qint64(bar->subControls), qint64(bar->activeSubControls)},
                [&](QPainter *drawing, const QRect &rect) {
                    QStyleOptionSlider atOrigin = *bar;
                    atOrigin.rect = rect;
                    QProxyStyle::drawComplexControl(control, &atOrigin, drawing, widget);
                });
}
