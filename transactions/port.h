#pragma once

#include <QObject>
#include <QString>

#include "serial/ports.h"

namespace serial {
class CommControl;
}

namespace transactions {

class Notices;
class Panel;
class Polling;
class Transaction;

// The serial settings group: the port and baud lists, opening and closing, the serial control's
// start-up state, and a port that went away. The lamp shows red whenever the port is found closed or
// unusable; an opening that fails and a port lost while open are reported on standard error with
// their reason. The lamp's tooltip shows the device the port stands for and, while it is closed,
// why; so do the message boxes about the port. Selecting a port enables polling again. Closing the
// port, losing it, opening it anew or changing its port or speed drops the requests waiting for
// the line and the reply due; the line's timing follows the baud.
class Port : public QObject
{
    Q_OBJECT

public:
    // `settings`: what names the ports and declares their adapters to echo in this run.
    Port(serial::CommControl &comm, Transaction &transaction, Panel &panel, Notices &notices,
         Polling &polling, serial::PortSettings settings, QObject *parent = nullptr);

    // The start of the window's load event: the baud list, the control's port, speed and reply
    // expected with the port closed, then COM1 through the port selection.
    void startUp();

    void selectPort();  // Combo1 selection
    void selectBaud();  // Combo2 selection
    void openPort();    // cmdCom "打开串口"
    void closePort();   // Command1 "关闭串口"

    // The baud rate selected, which the port takes at its next opening.
    int baud() const { return m_baud; }

private:
    void portOpened();
    void portLost(const QString &reason);
    QString reportOpeningFailure();
    void showState(const QString &reason);

    serial::CommControl &m_comm;
    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
    Polling &m_polling;
    const serial::PortSettings m_settings;
    int m_baud = 0;
};

} // namespace transactions
