#include "transactions/port.h"

#include <QStringList>

#include "serial/commcontrol.h"
#include "serial/diagnostics.h"
#include "serial/portnames.h"
#include "transactions/messages.h"
#include "transactions/notices.h"
#include "transactions/panel.h"
#include "transactions/polling.h"
#include "transactions/transaction.h"

namespace transactions {

namespace {

using serial::CommControl;

const QStringList kBaudEntries = {QStringLiteral("2400"), QStringLiteral("4800"),
                                  QStringLiteral("9600"), QStringLiteral("19200"),
                                  QStringLiteral("38400")};
constexpr int kDefaultBaudPosition = 2;  // "9600"

} // namespace

Port::Port(CommControl &comm, Transaction &transaction, Panel &panel, Notices &notices,
           Polling &polling, serial::PortSettings settings, QObject *parent)
    : QObject(parent)
    , m_comm(comm)
    , m_transaction(transaction)
    , m_panel(panel)
    , m_notices(notices)
    , m_polling(polling)
    , m_settings(std::move(settings))
{
    connect(&m_comm, &CommControl::portLost, this, &Port::portLost);
}

void Port::startUp()
{
    m_panel.setBaudEntries(kBaudEntries);
    m_baud = 9600;
    m_panel.setBaudSelection(kDefaultBaudPosition);
    selectBaud();

    m_comm.setPortNumber(1);
    (void)m_comm.setBaud(m_baud);  // the closed port takes any speed

    m_panel.setPortSelection(m_comm.portNumber() - 1);
    selectPort();
}

// Applies the selected port and opens it. A port that cannot be opened stays closed without a
// message box, the red lamp and the reason on standard error; the next send reports it.
void Port::selectPort()
{
    m_transaction.abandon(GiveUp::PortChanged);
    m_comm.close();
    const int position = m_panel.portSelection();
    if (m_notices.refused(position == -1, messages::kSelectPort))
        return;
    m_comm.setPortNumber(position + 1);
    (void)m_comm.setBaud(m_baud);  // the closed port takes any speed
    if (m_comm.open()) {
        portOpened();
    } else {
        m_panel.showLamp(Lamp::imgNotConnected);
        reportOpeningFailure();
    }
    m_polling.enable();
}

// Applies the selected baud rate; an open port is reopened at once, a closed one takes it at its
// next opening. A port that cannot be reopened (taken by another program meanwhile) is reported
// as by the open button and stays closed.
void Port::selectBaud()
{
    m_baud = m_panel.baudSelection().toInt();
    m_transaction.abandon(GiveUp::PortChanged);
    if (m_baud > 0) {
        master::LineTiming timing = m_transaction.lineTiming();
        timing.baud = m_baud;
        m_transaction.setLineTiming(timing);
    }
    if (!m_comm.isOpen()) {
        (void)m_comm.setBaud(m_baud);  // taken at the next opening
        return;
    }
    m_comm.close();
    if (m_comm.setBaud(m_baud) && m_comm.open()) {
        portOpened();
        return;
    }
    const QString reason = reportOpeningFailure();
    m_panel.showLamp(Lamp::imgNotConnected);
    m_notices.show(messages::kPortBusy.text(), MessageKind::ErrorNotice, reason);
}

// Pressed while the port is open, it reopens the port as it stands.
void Port::openPort()
{
    m_transaction.abandon(GiveUp::PortChanged);
    bool opened = false;
    if (m_comm.isOpen()) {
        m_panel.showLamp(Lamp::imgConnected);
        m_comm.close();
        opened = m_comm.open();
    } else if (m_comm.setBaud(m_baud)) {
        m_panel.showLamp(Lamp::imgConnected);
        opened = m_comm.open();
    }
    if (opened) {
        portOpened();
        return;
    }
    const QString reason = reportOpeningFailure();
    m_panel.showLamp(Lamp::imgNotConnected);
    m_notices.show(messages::kPortBusy.text(), MessageKind::ErrorNotice, reason);
}

// A port already closed keeps the reason it was closed for.
void Port::closePort()
{
    m_transaction.abandon(GiveUp::PortClosed);
    m_panel.showLamp(Lamp::imgNotConnected);
    if (!m_comm.isOpen())
        return;
    m_comm.close();
    showState(messages::closedByTechnician(serial::portName(m_comm.portNumber())));
}

// The device went away under the open port; the control has closed it. The red lamp shows it at
// once, and the reason goes where an opening's failure goes; the next poll reports the closed port
// as usual.
void Port::portLost(const QString &reason)
{
    m_transaction.abandon(GiveUp::PortLost);
    m_panel.showLamp(Lamp::imgNotConnected);
    serial::reportDiagnostic(QStringLiteral("vr2750k-tool: ") + reason);
    showState(reason);
}

// Why the last opening failed, as the serial control says it (the port, its device and the
// reason: missing, busy, no rights, a path too long for its lock file), for the technician: on
// standard error and in the lamp's tooltip; returned for the message box, whose text is the same
// for every reason.
QString Port::reportOpeningFailure()
{
    const QString reason = m_comm.errorString();
    serial::reportDiagnostic(QStringLiteral("vr2750k-tool: ") + reason);
    showState(reason);
    return reason;
}

// The port has just been opened: whether its adapter is declared to echo is looked up for the
// device it stands for now.
void Port::portOpened()
{
    m_transaction.portOpened(
        serial::echoDeclared(m_settings, {m_comm.portNumber(), m_comm.device()}));
    showState(QString());
}

// What the port stands for now and, when it is closed, why: in the lamp's tooltip, and below the
// closed-port message.
void Port::showState(const QString &reason)
{
    m_notices.setPortReason(reason);
    m_panel.showPortState(serial::portName(m_comm.portNumber()), m_comm.device(), reason);
}

} // namespace transactions
