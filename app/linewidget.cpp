#include "app/linewidget.h"

#include <QPainter>

LineWidget::LineWidget(const QLine &ends, QWidget *container)
    : QWidget(container), m_ends(ends)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect box = QRect(ends.p1(), ends.p2()).normalized();
    setGeometry(box);
}

void LineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_ends.translated(-pos()));
}
