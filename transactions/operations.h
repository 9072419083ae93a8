#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

#include "transactions/panel.h"
#include "transactions/transaction.h"

namespace serial {
class CommControl;
}

namespace transactions {

// Every operation of the window: start-up, port management, the request transaction, the reply
// dispatcher, polling, setting writes, the device address and the probe calibration. It reaches the
// window only through Panel and the line only through CommControl; the window calls one method per
// handled event.
class Operations : public QObject
{
    Q_OBJECT

public:
    Operations(serial::CommControl &comm, Panel &panel, QObject *parent = nullptr);
    ~Operations() override;

    // The window's load event.
    void startUp();

    // The serial settings group.
    void selectPort();     // Combo1 selection
    void selectBaud();     // Combo2 selection
    void openPort();       // cmdCom "打开串口"
    void closePort();      // Command1 "关闭串口"
    void OpenOnComm();
    void CloseOnComm();

    // Polling.
    void singlePoll();     // comDoOnce "单次"
    void startCyclic();    // cmdOneM "循环"
    void stopCyclic();     // cmdStopOnce "停止"
    void tick();           // Timer2

    // Settings, address, calibration.
    void writeSetting(int k);   // cmdSet(k) "设置"
    void changeAddress();       // cmdChangeID "执行"
    void readAddress();         // cmdReadAdd "读地址"
    void readProbeLow();        // cmdReadVL "读"
    void readProbeHigh();       // cmdReadVH "读"
    void computeCalibration();  // cmdCatalute "计数参数"

    // MSComm1's OnComm.
    void dispatchReply();

    // Window-level state, read by tests and benchmarks.
    int CommNum() const { return m_commNum; }
    int CommRate() const { return m_commRate; }
    bool PollEnabled() const { return m_pollEnabled; }
    const Transaction &transaction() const { return m_transaction; }
    const QTimer &Timer2() const { return m_timer2; }

private:
    void portLost();
    void message(const QString &text, MessageKind kind = MessageKind::Notice);
    // Shows `text` when `refuse` holds, and says so: the caller then ends, having changed nothing.
    [[nodiscard]] bool refused(bool refuse, const QString &text);
    std::optional<double> number(Control control, int index = 0) const;
    QString lineSettings() const;
    void guardedSend(ReplyKind kind, const modbus::Frame &request);
    void readProbe(ReplyKind kind);

    serial::CommControl &m_comm;
    Panel &m_panel;
    Transaction m_transaction;
    QTimer m_timer2;

    int m_commNum = 0;
    int m_commRate = 0;
    bool m_pollEnabled = false;
    int m_openMessages = 0;  // message boxes open at the moment
};

} // namespace transactions
