#include "app/windowstyle.h"

#include <QStyleOptionComplex>

namespace {

constexpr int kArrowWidth = 16;  // the arrow button of a combo list
constexpr int kFrameWidth = 2;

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
