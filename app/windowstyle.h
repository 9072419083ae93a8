#pragma once

#include <QProxyStyle>

// The style of the window's lists: the standard one, with the text field of a combo list running
// up to its arrow button, so that a short entry fits a narrow list as it was designed.
class WindowStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl part, const QWidget *widget) const override;
};
