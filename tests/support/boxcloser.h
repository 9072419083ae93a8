#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/messagetext.h"

// A modal message box as it was seen while open, its texts as the technician reads them.
struct SeenBox {
    QString title;
    QString text;
    QString informative;
    bool informativeShown = false;  // its second line visible in the box itself
    int icon = -1;
    QStringList buttons;            // the buttons' texts
    bool modal = false;
};

// Closes the modal message boxes from a timer once they are open, and keeps what they showed.
class BoxCloser
{
public:
    BoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;  // not open yet
            SeenBox seen;
            seen.title = box->windowTitle();
            seen.text = messagetext::readable(box->text());
            seen.informative = messagetext::readable(box->informativeText());
            const auto *line =
                box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            seen.informativeShown =
                line && line->isVisible() && line->text() == box->informativeText();
            seen.icon = int(box->icon());
            for (QAbstractButton *button : box->buttons())
                seen.buttons.append(button->text());
            seen.modal = box->isModal();
            boxes.append(seen);
            box->done(QMessageBox::Ok);
        });
        m_timer.start(0);
    }

    QList<SeenBox> boxes;

private:
    QTimer m_timer;
};
