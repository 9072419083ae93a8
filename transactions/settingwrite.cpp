#include "transactions/settingwrite.h"

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "registers/registermap.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace transactions {

// Everything that could not go on the wire as typed is refused before the send.
void SettingWrite::writeSetting(int k)
{
    using namespace messages;
    const int box = registers::kFirstSetting + k;
    const auto entered = enteredNumber(m_panel, Control::txtValue, box);
    if (m_notices.refused(!entered, kNotDigits))
        return;
    const auto x = registers::toSingle(*entered);
    if (m_notices.refused(!x, kWordRange))
        return;
    if (m_notices.refused(!registers::isWithinBound(k, *x), kSettingRange))
        return;
    const auto word = registers::encodeSetting(k, *x);
    if (m_notices.refused(!word, kWordRange))
        return;
    const auto station = enteredNumber(m_panel, Control::txtStationID);
    const auto address = station ? numbertext::roundToByte(*station) : std::nullopt;
    if (m_notices.refused(!address, kBadStation))
        return;
    m_transaction.plainSend(ReplyKind::AddressOrWrite,
                            modbus::settingWriteRequest(*address, std::uint8_t(k), *word), 6, 6);
}

} // namespace transactions
