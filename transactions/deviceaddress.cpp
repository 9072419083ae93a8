#include "transactions/deviceaddress.h"

#include <cmath>

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace transactions {

namespace {

constexpr int kMaxNewAddress = 250;

} // namespace

void DeviceAddress::changeAddress()
{
    using namespace messages;
    const auto oldText = enteredNumber(m_panel, Control::txtSetID, 0);
    if (m_notices.refused(!oldText, kBadOldAddress))
        return;
    const auto newText = enteredNumber(m_panel, Control::txtSetID, 1);
    if (m_notices.refused(!newText, kBadNewAddress))
        return;
    const double oldAddress = std::floor(*oldText);
    const double newAddress = std::floor(*newText);
    if (m_notices.refused(oldAddress == 0 || newAddress == 0, kAddressZero))
        return;
    if (m_notices.refused(newAddress > kMaxNewAddress, kAddressRange))
        return;
    const auto oldByte = numbertext::floorToByte(oldAddress);
    const auto newByte = numbertext::floorToByte(newAddress);
    if (m_notices.refused(!oldByte || !newByte, kAddressRange))
        return;
    m_transaction.plainSend(ReplyKind::AddressChange,
                            modbus::addressChangeRequest(*oldByte, *newByte), 6, 6);
}

void DeviceAddress::readAddress()
{
    m_transaction.plainSend(ReplyKind::AddressOrWrite, modbus::addressReadRequest(), 7, 6);
}

} // namespace transactions
