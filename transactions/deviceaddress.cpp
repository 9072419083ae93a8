#include "transactions/deviceaddress.h"

#include <QCoreApplication>

#include "modbus/frame.h"
#include "registers/addresscheck.h"
#include "transactions/linenotes.h"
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
    const QString what = QCoreApplication::translate("LineNotes", "地址修改 %1 → %2")
                             .arg(change->oldAddress)
                             .arg(change->newAddress);
    (void)m_notices.refusedWhenFull(m_transaction.plainSend(
        ReplyKind::AddressChange,
        modbus::addressChangeRequest(change->oldAddress, change->newAddress),
        [this, what](const RequestOutcome &outcome) {
            m_panel.showAddressNote(
                outcome.confirmed()
                    ? QString()
                    : QCoreApplication::translate(
                          "LineNotes",
                          "%1 未得到确认（%2）。设备可能仍在原地址，也可能已改到新地址："
                          "请按“读地址”查询。")
                          .arg(what, outcome.phrase));
            m_notes.requestDone(LineNotes::AddressChange, what, outcome);
        }));
}

// A board that tells its address also settles an address change left unconfirmed.
void DeviceAddress::readAddress()
{
    (void)m_notices.refusedWhenFull(m_transaction.plainSend(
        ReplyKind::AddressRead, modbus::addressReadRequest(),
        [this](const RequestOutcome &outcome) {
            if (outcome.confirmed())
                m_panel.showAddressNote(QString());
            m_notes.requestDone(LineNotes::AddressRead,
                                QCoreApplication::translate("LineNotes", "读地址"), outcome);
        }));
}

} // namespace transactions
