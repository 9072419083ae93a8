#include "transactions/notices.h"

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

} // namespace transactions
