#pragma once

#include <QLine>
#include <QWidget>

// A straight line between two points of its container, drawn one pixel wide in black.
class LineWidget final : public QWidget
{
    Q_OBJECT

public:
    // The ends are in the container's pixels; the widget covers the rectangle between them.
    LineWidget(const QLine &ends, QWidget *container);

    QLine ends() const { return m_ends; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine m_ends;
};
