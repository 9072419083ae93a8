#include "transactions/deviceaddress.h"

#include "modbus/frame.h"
#include "registers/addresscheck.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace transactions {

void DeviceAddress::changeAddress()
{
    const auto checked = registers::checkAddressChange(
        m_panel.text(Control::txtSetID, 0).toStdString(),
        m_panel.text(Control::txtSetID, 1).toStdString());
    const auto *change = m_notices.passed(checked);
    if (!change)
        return;
    (void)m_notices.refusedWhenFull(m_transaction.plainSend(
        ReplyKind::AddressChange,
        modbus::addressChangeRequest(change->oldAddress, change->newAddress), 6));
}

void DeviceAddress::readAddress()
{
    (void)m_notices.refusedWhenFull(
        m_transaction.plainSend(ReplyKind::AddressRead, modbus::addressReadRequest(), 7));
}

} // namespace transactions
