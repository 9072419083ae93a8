#include "transactions/settingwrite.h"

#include <QCoreApplication>

#include "modbus/frame.h"
#include "registers/registermap.h"
#include "registers/settingcheck.h"
#include "transactions/linenotes.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace transactions {

// Everything that could not go on the wire as typed is refused before the send, by the checks the
// command line makes too. The value is taken from the box as it stands now, when the click is
// taken, also when the request then waits for the line.
void SettingWrite::writeSetting(int k)
{
    const int row = registers::kFirstSetting + k;
    const QString typed = m_panel.text(Control::txtValue, row);
    const auto station = m_panel.text(Control::txtStationID).toStdString();
    const auto checked = registers::checkSettingWrite(k, typed.toStdString(), station);
    const auto *write = m_notices.passed(checked);
    if (!write)
        return;
    const QString what =
        QCoreApplication::translate("LineNotes", "“%1”写入 %2")
            .arg(QCoreApplication::translate("Registers", registers::registerInfo(row).caption.data()),
                 typed);
    const Submitted submitted = m_transaction.plainSend(
        ReplyKind::SettingWrite,
        modbus::settingWriteRequest(write->address, std::uint8_t(k), write->word),
        [this, row, typed, what](const RequestOutcome &outcome) {
            if (outcome.confirmed())
                m_panel.releaseValue(row, typed);
            else
                m_panel.showUnconfirmedValue(row, typed, outcome.phrase);
            m_notes.requestDone(row, what, outcome);
        });
    (void)m_notices.refusedWhenFull(submitted);
}

} // namespace transactions
