#include "app/statuslamp.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

StatusLamp::StatusLamp(QWidget *parent) : QWidget(parent) {}

void StatusLamp::addPicture(std::string_view name, const QPixmap &picture, const QRect &place)
{
    // Stretched once, as a label with scaled contents would at every paint.
    m_pictures.push_back({std::string(name),
                          picture.scaled(place.size(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation),
                          place});
    QRect covered;
    for (const Picture &p : m_pictures)
        covered |= p.place;
    setGeometry(covered);
}

void StatusLamp::choose(int index)
{
    if (index == m_chosen)
        return;
    m_chosen = index;
    update();
}

std::string_view StatusLamp::chosenName() const
{
    return m_chosen < 0 ? std::string_view() : m_pictures.at(std::size_t(m_chosen)).name;
}

// The tooltip belongs to the picture on show: beside a narrower picture there is none.
bool StatusLamp::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_chosen >= 0) {
        const QPoint at = static_cast<QHelpEvent *>(event)->pos() + pos();
        if (!m_pictures.at(std::size_t(m_chosen)).place.contains(at)) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return QWidget::event(event);
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    if (m_chosen < 0)
        return;
    const Picture &picture = m_pictures.at(std::size_t(m_chosen));
    QPainter painter(this);
    painter.drawPixmap(picture.place.topLeft() - pos(), picture.pixmap);
}
