#include "transactions/notices.h"

#include "transactions/transaction.h"

namespace transactions {

void Notices::show(const QString &text, MessageKind kind, const QString &informative)
{
    ++m_open;
    m_panel.showMessage(text, kind, informative);
    --m_open;
}

void Notices::showPortClosed()
{
    show(messages::kPortClosed.text(), MessageKind::Notice, m_portReason);
}

bool Notices::refused(bool refuse, const messages::Message &message)
{
    if (refuse)
        show(message.text());
    return refuse;
}

bool Notices::refusedWhenFull(Submitted submitted)
{
    return refused(submitted == Submitted::Full, messages::kTooManyWaiting);
}

} // namespace transactions
