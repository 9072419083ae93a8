/*
 * Builds the jobs over one serial control and one panel, passes received bytes to the transaction,
 * and sets start values before polling is enabled.
 */
#include "app/jobs.h"

#include <QObject>

#include "registers/registermap.h"
#include "serial/commcontrol.h"

using transactions::Control;

// Members initialise in the header's order, so `transaction` reads `ports` and `now` before later
// members move from them.
Jobs::Jobs(serial::CommControl &comm, transactions::Panel &panel, serial::PortSettings ports,
           transactions::PollTimer::Now now)
    : transaction(comm, panel, ports.named.settingsFilePath, now)
    , notices(panel)
    , notes(panel)
    , polling(transaction, panel, notices, notes, std::move(now))
    , port(comm, transaction, panel, notices, polling, std::move(ports))
    , settings(transaction, panel, notices, notes)
    , address(transaction, panel, notices, notes)
    , probe(transaction, polling, panel, notices, notes)
    , m_panel(panel)
{
    // With `polling` as context, the connection ends before `transaction`, destroyed later, is
    // gone.
    QObject::connect(&comm, &serial::CommControl::received, &polling,
                     [this](const QByteArray &bytes) { transaction.bytesReceived(bytes); });
}

void Jobs::startUp()
{
    m_panel.setText(Control::txtStationID, QStringLiteral("1"));
    m_panel.setText(Control::txtDataLength, QString::number(registers::kRegisterCount));
    port.startUp();
    polling.resetCounters();
    polling.enable();
}
