#include "app/windowstyle.h"

#include <QPainter>
#include <QStyleOptionComplex>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr int kArrowWidth = 16;  // the arrow button of a combo list
constexpr int kFrameWidth = 2;
constexpr std::size_t kMaxPanels = 64;  // the window's boxes in their states, with room to spare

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

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // Only where a picture is the same as the drawing: whole pixels, no other painter state.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Panel panel{option->rect.size(),
                      option->state,
                      option->palette,
                      option->palette.currentColorGroup(),
                      option->direction,
                      frame->lineWidth,
                      frame->features,
                      painter->device()->devicePixelRatio(),
                      {}};
    auto it = std::find_if(m_panels.begin(), m_panels.end(),
                           [&panel](const Panel &p) { return p.sameAs(panel); });
    if (it == m_panels.end()) {
        if (m_panels.size() >= kMaxPanels)
            m_panels.erase(m_panels.begin());
        Panel drawn = panel;
        drawn.picture = QPixmap(option->rect.size() * panel.ratio);
        drawn.picture.setDevicePixelRatio(panel.ratio);
        drawn.picture.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect = QRect(QPoint(0, 0), option->rect.size());
        QPainter drawing(&drawn.picture);
        QProxyStyle::drawPrimitive(element, &atOrigin, &drawing, widget);
        drawing.end();
        it = m_panels.insert(m_panels.end(), std::move(drawn));
    }
    painter->drawPixmap(option->rect.topLeft(), it->picture);
}
