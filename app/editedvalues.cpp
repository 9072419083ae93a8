#include "app/editedvalues.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

EditedValues::EditedValues(const Boxes &boxes, QObject *parent) : QObject(parent), m_boxes(boxes)
{
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        // Only what the technician types: texts the window sets itself raise no textEdited.
        connect(m_boxes[r], &QLineEdit::textEdited, this, [this, r] { startEditing(r); });
        m_boxes[r]->installEventFilter(this);
    }
}

void EditedValues::holdWhilePressed(QAbstractButton *button, int row)
{
    connect(button, &QAbstractButton::pressed, this, [this, row] { m_pressed[row] = true; });
    // The click, when there is one, comes right after the release; the hold ends once it has
    // been taken.
    connect(button, &QAbstractButton::released, this, [this, row] {
        QTimer::singleShot(0, this, [this, row] { m_pressed[row] = false; });
    });
}

void EditedValues::markEdited(int row)
{
    mark(row, true);
}

void EditedValues::releaseIfShows(int row, const QString &written)
{
    if (m_edited[row] && m_boxes[row]->text() == written)
        release(row);
}

bool EditedValues::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            if (watched != m_boxes[r] || !m_edited[r])
                continue;
            release(r);
            if (m_shown[r])
                m_boxes[r]->setText(*m_shown[r]);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Editing one box gives every other edited box back to the polls.
void EditedValues::startEditing(int row)
{
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        if (r != row && m_edited[r])
            release(r);
    }
    mark(row, true);
}

void EditedValues::release(int row)
{
    mark(row, false);
}

void EditedValues::mark(int row, bool edited)
{
    if (m_edited[row] == edited)
        return;
    m_edited[row] = edited;
    QLineEdit *box = m_boxes[row];
    if (edited) {
        QFont italic = box->font();
        italic.setItalic(true);
        box->setFont(italic);
    } else {
        box->setFont(QFont());  // the window's font again, as before the edit
    }
    box->setToolTip(edited ? QCoreApplication::translate(
                                 "EditedValues", "已修改：轮询不再改写此框，按 Esc 恢复。")
                           : QString());
}
