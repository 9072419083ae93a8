#include "app/messagebox.h"

#include <QLabel>

#include "app/messagetext.h"

using messagetext::keptWhole;
using messagetext::PathBreaks;

MessageBox::MessageBox(Icon icon, const QString &title, const QString &text,
                       const QString &informative, QWidget *parent)
    : QMessageBox(icon, title, keptWhole(text, PathBreaks::None), QMessageBox::Ok, parent),
      m_text(text),
      m_informative(informative)
{
    if (!informative.isEmpty())
        setInformativeText(keptWhole(informative, PathBreaks::None));
}

// Qt has sized the box by then: as wide as its texts' widest words need, up to its limit for the
// screen. A text whose word is wider still gets its paths' breaks, and the box is sized again.
void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    if (tooNarrow("qt_msgbox_label"))
        setText(keptWhole(m_text, PathBreaks::AtSlashes));
    if (!m_informative.isEmpty() && tooNarrow("qt_msgbox_informativelabel"))
        setInformativeText(keptWhole(m_informative, PathBreaks::AtSlashes));
}

bool MessageBox::tooNarrow(const char *labelName) const
{
    const auto *label = findChild<QLabel *>(QString::fromLatin1(labelName));
    return label && label->wordWrap() && label->minimumSizeHint().width() > label->width();
}
