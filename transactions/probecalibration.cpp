/*
 * Asks the board for a probe voltage, and works out the slope and intercept from four texts on the
 * panel. A read checks the station number, clears the received texts and hands the request over;
 * its outcome comes back through a callback that passes it to the line notes.
 */
#include "transactions/probecalibration.h"

#include <QCoreApplication>

#include "registers/calibration.h"
#include "registers/numbertext.h"
#include "transactions/linenotes.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/polling.h"
#include "transactions/transaction.h"

namespace transactions {

void ProbeCalibration::readProbe(ReplyKind kind)
{
    const auto station = enteredNumber(m_panel, Control::txtStationID);
    // No number entered and a number floorToByte rejects both leave this empty and meet the same
    // refusal, so *address below has a value.
    const auto address = station ? numbertext::floorToByte(*station) : std::nullopt;
    if (m_notices.refused(!address, messages::kBadStation))
        return;
    m_panel.showReceived(QString(), QString());
    const bool low = kind == ReplyKind::ProbeLow;
    // The callback holds this object by pointer, so the object must live until the outcome is
    // told; low is copied.
    const Submitted submitted = m_transaction.guardedSend(
        kind, registers::probeVoltageRequest(*address), [this, low](const RequestOutcome &outcome) {
            m_notes.requestDone(
                low ? LineNotes::ProbeLow : LineNotes::ProbeHigh,
                low ? QCoreApplication::translate("LineNotes", "读低温电压")
                    : QCoreApplication::translate("LineNotes", "读高温电压"),
                outcome);
        });
    // The check for a full line comes first; polling hears of a closed port when that check did
    // not refuse.
    if (!m_notices.refusedWhenFull(submitted) && submitted == Submitted::PortClosed)
        m_polling.portFoundClosed();
}

void ProbeCalibration::readProbeLow()
{
    readProbe(ReplyKind::ProbeLow);
}

void ProbeCalibration::readProbeHigh()
{
    readProbe(ReplyKind::ProbeHigh);
}

// The straight line through the two reference points (resistance over voltage): its slope, scaled
// by 10^6, into box 7 and its intercept, scaled by 100, into box 8, where polls leave them for the
// technician to read off. Nothing is sent.
void ProbeCalibration::computeCalibration()
{
    const auto checked = registers::computeCalibration(
        m_panel.text(Control::txtVoltageL).toStdString(),
        m_panel.text(Control::txtVoltageH).toStdString(),
        m_panel.text(Control::txtDisplayLS).toStdString(),
        m_panel.text(Control::txtDisplayHS).toStdString());
    // Null means the check did not pass: the method ends before showCalibration, and no new result
    // is shown.
    const auto *texts = m_notices.passed(checked);
    if (!texts)
        return;
    m_panel.showCalibration(QString::fromStdString(texts->slope),
                            QString::fromStdString(texts->intercept));
}

} // namespace transactions
