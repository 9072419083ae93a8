#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

#include "modbus/frame.h"
#include "transactions/panel.h"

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
    int ReplyKind() const { return m_replyKind; }
    int ReplyLength() const { return m_replyLength; }
    QString CmdText() const { return m_cmdText; }
    bool PollEnabled() const { return m_pollEnabled; }
    int RecvCount() const { return m_recvCount; }
    std::uint8_t HiByte() const { return m_crc.HiByte; }
    std::uint8_t LoByte() const { return m_crc.LoByte; }
    const QTimer &Timer2() const { return m_timer2; }

private:
    serial::CommControl &m_comm;
    Panel &m_panel;
    QTimer m_timer2;

    int m_commNum = 0;
    int m_commRate = 0;
    modbus::CrcBytes m_crc;
    int m_replyKind = 0;
    int m_replyLength = 0;
    QString m_cmdText;
    bool m_pollEnabled = false;
    int m_recvCount = 0;
};

} // namespace transactions
