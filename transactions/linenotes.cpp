#include "transactions/linenotes.h"

#include <QCoreApplication>

#include "transactions/panel.h"
#include "transactions/requestoutcome.h"

namespace transactions {

void LineNotes::pollDone(const RequestOutcome &outcome)
{
    m_poll = outcome.confirmed()
                 ? QString()
                 : QCoreApplication::translate("LineNotes", "最近一次轮询失败（%1）。")
                       .arg(outcome.phrase);
    m_pollNewer = true;
    show();
}

void LineNotes::requestDone(int subject, const QString &what, const RequestOutcome &outcome)
{
    if (outcome.confirmed()) {
        if (!m_request.isEmpty() && m_subject == subject)
            m_request.clear();
    } else {
        m_request = QCoreApplication::translate("LineNotes", "%1 未得到确认（%2）。")
                        .arg(what, outcome.phrase);
        m_subject = subject;
        m_pollNewer = false;
    }
    show();
}

void LineNotes::show()
{
    QStringList notes;
    const auto add = [&notes](const QString &note) {
        if (!note.isEmpty())
            notes.append(note);
    };
    add(m_pollNewer ? m_poll : m_request);
    add(m_pollNewer ? m_request : m_poll);
    if (notes == m_shown)
        return;
    m_shown = notes;
    m_panel.showLineNotes(notes);
}

} // namespace transactions
