#include "transactions/notices.h"

#include "transactions/transaction.h"

namespace transactions {

void Notices::show(const QString &text, MessageKind kind)
{
    ++m_open;
    m_panel.showMessage(text, kind);
    --m_open;
}

bool Notices::refused(bool refuse, const QString &text)
{
    if (refuse)
        show(text);
    return refuse;
}

bool Notices::refusedWhenFull(Submitted submitted)
{
    return refused(submitted == Submitted::Full, messages::kTooManyWaiting);
}

} // namespace transactions
