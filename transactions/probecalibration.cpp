#include "transactions/probecalibration.h"

#include <cfloat>
#include <cmath>

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/polling.h"
#include "transactions/transaction.h"

namespace transactions {

void ProbeCalibration::readProbe(ReplyKind kind)
{
    const auto station = enteredNumber(m_panel, Control::txtStationID);
    const auto address = station ? numbertext::floorToByte(*station) : std::nullopt;
    if (m_notices.refused(!address, messages::kBadStation))
        return;
    m_transaction.clearCmdText();
    m_panel.showEcho(QString());
    m_polling.guardedSend(kind, modbus::probeVoltageRequest(*address));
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
// by 10^6, into box 7 and its intercept, scaled by 100, into box 8. Nothing is sent.
void ProbeCalibration::computeCalibration()
{
    using namespace messages;
    const auto highResistance = enteredNumber(m_panel, Control::txtDisplayHS);
    const auto lowResistance = enteredNumber(m_panel, Control::txtDisplayLS);
    const auto highVoltage = enteredNumber(m_panel, Control::txtVoltageH);
    const auto lowVoltage = enteredNumber(m_panel, Control::txtVoltageL);
    if (m_notices.refused(!highResistance || !lowResistance || !highVoltage || !lowVoltage,
                          kNotDigits))
        return;
    const double denominator = *highVoltage - *lowVoltage;
    if (m_notices.refused(denominator == 0, kDivideByZero))
        return;
    const double ratio = (*highResistance - *lowResistance) / denominator;
    const double slope = std::floor(1000000 * ratio);
    const double intercept = *highResistance - *highVoltage * ratio;
    const bool showable =
        std::isfinite(slope) && std::isfinite(intercept) && std::fabs(intercept) <= FLT_MAX;
    if (m_notices.refused(!showable, kResultRange))
        return;
    const auto d = float(intercept);
    const double scaled = std::floor(100 * double(d));
    if (m_notices.refused(std::fabs(scaled) > FLT_MAX, kResultRange))
        return;
    m_panel.setText(Control::txtValue, integerText(slope), 7);
    m_panel.setText(Control::txtValue, integerText(double(float(scaled))), 8);
}

} // namespace transactions
