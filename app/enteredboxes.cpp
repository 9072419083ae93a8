#include "app/enteredboxes.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Whether focus that comes for `reason` is the technician going into the box.
bool goesIn(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
        || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Whether focus that goes for `reason` stays in the window: not to another window or a dialog.
bool staysInWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

EnteredBoxes::EnteredBoxes(Left left, QObject *parent) : QObject(parent), m_left(std::move(left))
{
}

void EnteredBoxes::watch(QLineEdit *box)
{
    m_boxes[box] = {};
    box->installEventFilter(this);
    // Only what the technician types: texts the window sets itself raise no textEdited.
    connect(box, &QLineEdit::textEdited, this, [this, box] { m_boxes[box].edited = true; });
}

bool EnteredBoxes::entered(const QLineEdit *box) const
{
    const auto it = m_boxes.find(box);
    return it != m_boxes.end() && it->second.entered;
}

bool EnteredBoxes::eventFilter(QObject *watched, QEvent *event)
{
    const auto it = m_boxes.find(watched);
    if (it != m_boxes.end()) {
        State &state = it->second;
        if (event->type() == QEvent::FocusIn
            && goesIn(static_cast<QFocusEvent *>(event)->reason()) && !state.entered) {
            state = {true, false};
        } else if (event->type() == QEvent::FocusOut && state.entered
                   && staysInWindow(static_cast<QFocusEvent *>(event)->reason())) {
            const bool edited = state.edited;
            state = {};
            m_left(static_cast<QLineEdit *>(watched), edited);
        }
    }
    return QObject::eventFilter(watched, event);
}
