#include "transactions/notices.h"

namespace transactions {

void Notices::show(const QString &text, MessageKind kind, const QString &informative)
{
    ++m_open;
    m_panel.showMessage(text, kind, informative);
    --m_open;
}

void Notices::showPortClosed()
{
    show(messages::kPortClosed, MessageKind::Notice, m_portReason);
}

bool Notices::refused(bool refuse, const QString &text)
{
    if (refuse)
        show(text);
    return refuse;
}

} // namespace transactions
