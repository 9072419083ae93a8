#include "app/editedvalues.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

EditedValues::EditedValues(const Boxes &boxes, BackToPolls backToPolls, QObject *parent)
    : QObject(parent), m_boxes(boxes), m_backToPolls(std::move(backToPolls))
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

void EditedValues::markUnconfirmed(int row, const QString &written, const QString &why)
{
    if (m_boxes[row]->text() != written)
        return;  // typed over, or given back to the polls: the box is no longer the write's
    m_unconfirmed[row] = why;
    mark(row, true);
    showTip(row);
}

bool EditedValues::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            if (watched != m_boxes[r] || !m_edited[r])
                continue;
            release(r);
            m_backToPolls(r);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Editing one box gives every other edited box back to the polls, but for the writes not
// confirmed; the box edited is a new edit, whatever its write was before.
void EditedValues::startEditing(int row)
{
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        if (r != row && m_edited[r] && m_unconfirmed[r].isEmpty())
            release(r);
    }
    m_unconfirmed[row].clear();
    mark(row, true);
    showTip(row);
}

void EditedValues::release(int row)
{
    m_unconfirmed[row].clear();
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
    showTip(row);
}

void EditedValues::showTip(int row)
{
    QString tip;
    if (!m_unconfirmed[row].isEmpty())
        tip = QCoreApplication::translate(
                  "EditedValues", "写入 %1 未得到确认（%2）。轮询不再改写此框，按 Esc 恢复。")
                  .arg(m_boxes[row]->text(), m_unconfirmed[row]);
    else if (m_edited[row])
        tip = QCoreApplication::translate("EditedValues",
                                          "已修改：轮询不再改写此框，按 Esc 恢复。");
    if (m_boxes[row]->toolTip() != tip)
        m_boxes[row]->setToolTip(tip);
}
