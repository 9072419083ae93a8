#include "transactions/operations.h"

#include <cfloat>
#include <cmath>

#include "modbus/frame.h"
#include "registers/numbertext.h"
#include "registers/registermap.h"
#include "serial/commcontrol.h"

namespace transactions {

namespace {

using serial::CommControl;

// Message texts, as the technician reads them.
const QString kSelectPort = QStringLiteral("请选择端口");
const QString kPortBusy = QStringLiteral("串口已打开或被占用！");
const QString kCloseFailed = QStringLiteral("关闭串口出错！");
const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
const QString kBadStation = QStringLiteral("你输入的设备地址格式有误!");
const QString kBadFunction = QStringLiteral("你输入的功能码格式有误!");
const QString kBadLength = QStringLiteral("你输入的数据长度格式有误!");
const QString kBadStart = QStringLiteral("你输入的起始地址格式有误!");
const QString kLengthRange = QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-30!");
const QString kIntervalNotNumber =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
const QString kIntervalRange =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
const QString kNotDigits = QStringLiteral("你输入的值有误，请输入0-9的数据，不能含字母！");
const QString kSettingRange = QStringLiteral("你输入的值有误，正确的值范围为-10到10!");
const QString kWordRange = QStringLiteral("你输入的值超出范围，无法写入设备!");
const QString kBadOldAddress = QStringLiteral("你输入的原设备地址格式有误!");
const QString kBadNewAddress = QStringLiteral("你输入的目标设备地址格式有误!");
const QString kAddressZero = QStringLiteral("请指定正确的设备地址，正确值范围为1-250");
const QString kAddressRange = QStringLiteral("请指定正确的设备地址，正确值范围为1-250!");
const QString kDivideByZero = QStringLiteral("除数不能为零");
const QString kResultRange = QStringLiteral("计算结果超出范围!");

constexpr int kMaxPollCount = 30;
constexpr double kMinInterval = 50;
constexpr double kMaxInterval = 60000;
constexpr double kCounterWrap = 65535;
constexpr int kMaxNewAddress = 250;

const QStringList kBaudEntries = {QStringLiteral("2400"), QStringLiteral("4800"),
                                  QStringLiteral("9600"), QStringLiteral("19200"),
                                  QStringLiteral("38400")};
constexpr int kDefaultBaudPosition = 2;  // "9600"

// A finite double as an integer text: digits, a leading minus when negative, never "-0".
QString integerText(double value)
{
    return QString::number(value + 0.0, 'f', 0);
}

} // namespace

Operations::Operations(serial::CommControl &comm, Panel &panel, QObject *parent)
    : QObject(parent), m_comm(comm), m_panel(panel), m_transaction(comm, panel)
{
    m_timer2.setTimerType(Qt::PreciseTimer);
    connect(&m_timer2, &QTimer::timeout, this, &Operations::tick);
    connect(&m_comm, &CommControl::OnComm, this, &Operations::dispatchReply);
    connect(&m_comm, &CommControl::PortLost, this, &Operations::portLost);
}

Operations::~Operations() = default;

void Operations::message(const QString &text, MessageKind kind)
{
    ++m_openMessages;
    m_panel.showMessage(text, kind);
    --m_openMessages;
}

bool Operations::refused(bool refuse, const QString &text)
{
    if (refuse)
        message(text);
    return refuse;
}

std::optional<double> Operations::number(Control control, int index) const
{
    return numbertext::parse(m_panel.text(control, index).toStdString());
}

QString Operations::lineSettings() const
{
    return QString::number(m_commRate) + QStringLiteral(",N,8,1");
}

// The window's load event: start values, the baud list, the control's settings with the port
// closed, then COM1 through the port selection.
void Operations::startUp()
{
    m_panel.setText(Control::txtStationID, QStringLiteral("1"));
    m_panel.setBaudEntries(kBaudEntries);
    m_commNum = 1;
    m_panel.setText(Control::txtDataLength, QStringLiteral("24"));
    m_commRate = 9600;
    m_panel.setBaudSelection(kDefaultBaudPosition);
    selectBaud();

    m_comm.setCommPort(1);
    m_comm.setInputMode(CommControl::comInputModeBinary);
    m_comm.setInputLen(0);
    tolerate(m_comm.setInBufferCount(0));
    tolerate(m_comm.setOutBufferCount(0));
    m_comm.setSThreshold(0);
    m_comm.setRThreshold(1);
    m_comm.setInputMode(CommControl::comInputModeBinary);
    tolerate(m_comm.setSettings(lineSettings()));

    m_panel.setPortSelection(m_commNum - 1);
    selectPort();

    m_panel.setText(Control::lblCounter, QStringLiteral("1"));
    m_panel.setText(Control::lblErrCounter, QStringLiteral("1"));
    m_transaction.setRecvCount(1);
    m_pollEnabled = true;
}

// Applies the selected port and opens it. A port that cannot be opened stays closed without a
// word: the next send reports it.
void Operations::selectPort()
{
    if (m_comm.PortOpen())
        tolerate(m_comm.setPortOpen(false));
    const int position = m_panel.portSelection();
    if (refused(position == -1, kSelectPort))
        return;
    m_comm.setCommPort(position + 1);
    m_commNum = m_comm.CommPort();
    tolerate(m_comm.setSettings(lineSettings()));
    if (m_comm.PortOpen())
        return;
    tolerate(m_comm.setPortOpen(true));
    OpenOnComm();
    m_pollEnabled = true;
}

// Applies the selected baud rate; an open port is reopened at once, a closed one takes it at its
// next opening. A port that cannot be reopened (taken by another program meanwhile) is reported
// as by the open button and stays closed.
void Operations::selectBaud()
{
    m_commRate = m_panel.baudSelection().toInt();
    if (!m_comm.PortOpen()) {
        tolerate(m_comm.setSettings(lineSettings()));
        return;
    }
    const bool reopened = m_comm.setPortOpen(false) && m_comm.setSettings(lineSettings())
                          && m_comm.setPortOpen(true);
    if (reopened)
        return;
    m_panel.bringToFront(Lamp::imgNotConnected);
    message(kPortBusy, MessageKind::ErrorNotice);
    if (m_comm.PortOpen())
        tolerate(m_comm.setPortOpen(false));
}

void Operations::openPort()
{
    bool closingFailed = false;
    bool opened = false;
    if (m_comm.PortOpen()) {
        m_panel.bringToFront(Lamp::imgConnected);
        closingFailed = !m_comm.setPortOpen(false);
        opened = !closingFailed && m_comm.setPortOpen(true);
    } else if (m_comm.setSettings(lineSettings())) {
        m_panel.bringToFront(Lamp::imgConnected);
        opened = m_comm.setPortOpen(true);
    }
    if (opened)
        return;
    m_panel.bringToFront(Lamp::imgNotConnected);
    message(kPortBusy, MessageKind::ErrorNotice);
    if (!closingFailed && m_comm.PortOpen())
        tolerate(m_comm.setPortOpen(false));
}

void Operations::closePort()
{
    m_panel.bringToFront(Lamp::imgNotConnected);
    if (m_comm.PortOpen() && !m_comm.setPortOpen(false))
        message(kCloseFailed, MessageKind::ErrorNotice);
}

// The device went away under the open port; the control has closed it. The red lamp shows it at
// once; the next poll reports the closed port as usual.
void Operations::portLost()
{
    m_panel.bringToFront(Lamp::imgNotConnected);
}

void Operations::OpenOnComm()
{
    m_comm.setRThreshold(1);
    m_comm.setInputMode(CommControl::comInputModeBinary);
}

void Operations::CloseOnComm()
{
    m_comm.setRThreshold(0);
    m_comm.setInputMode(CommControl::comInputModeBinary);
}

// The guarded send, with its report of a closed port.
void Operations::guardedSend(ReplyKind kind, const modbus::Frame &request)
{
    if (m_transaction.guardedSend(kind, request))
        return;
    message(kPortClosed);
    m_panel.bringToFront(Lamp::imgNotConnected);
    m_pollEnabled = false;
}

// One poll request from the Modbus settings group. A value that cannot go on the wire as typed is
// refused before anything is counted or sent.
void Operations::singlePoll()
{
    m_transaction.clearCmdText();
    const auto station = number(Control::txtStationID);
    if (refused(!station, kBadStation))
        return;
    const auto function = number(Control::txtFunID);
    if (refused(!function, kBadFunction))
        return;
    const auto length = number(Control::txtDataLength);
    if (refused(!length, kBadLength))
        return;
    const auto start = number(Control::txtStartID);
    if (refused(!start, kBadStart))
        return;
    if (refused(std::floor(*length) > kMaxPollCount, kLengthRange))
        return;

    const auto address = numbertext::floorToByte(*station);
    if (refused(!address, kBadStation))
        return;
    const auto functionCode = numbertext::roundToByte(*function);
    if (refused(!functionCode, kBadFunction))
        return;
    const auto count = numbertext::floorToByte(*length);
    if (refused(!count, kLengthRange))
        return;
    const auto startAddress = numbertext::floorToByte(*start);
    if (refused(!startAddress, kBadStart))
        return;

    m_panel.setText(Control::txtState, QString());
    const double polls = number(Control::lblCounter).value_or(0) + 1;
    m_panel.setText(Control::lblCounter, integerText(polls));
    // A poll whose reply has not come yet holds the next one back.
    if (std::floor(number(Control::lblErrCounter).value_or(0)) > std::floor(polls))
        return;
    guardedSend(PollReply, modbus::pollRequest(*address, *functionCode, *startAddress, *count));
}

void Operations::startCyclic()
{
    m_panel.setText(Control::lblCounter, QStringLiteral("1"));
    m_panel.setText(Control::lblErrCounter, QStringLiteral("1"));
    m_transaction.setRecvCount(1);
    const auto interval = number(Control::txtTimerSet);
    if (refused(!interval, kIntervalNotNumber))
        return;
    const double floored = std::floor(*interval);
    if (refused(floored < kMinInterval || floored > kMaxInterval, kIntervalRange))
        return;
    m_pollEnabled = true;
    m_timer2.setInterval(int(std::nearbyint(*interval)));
    m_timer2.start();
}

void Operations::stopCyclic()
{
    m_timer2.stop();
}

// One step of cyclic polling. While a message box is open no poll starts, so a refused poll shows
// one box at a time.
void Operations::tick()
{
    if (!number(Control::txtDataLength))
        m_panel.setText(Control::txtDataLength, QStringLiteral("1"));
    if (number(Control::lblCounter).value_or(0) > kCounterWrap)
        m_panel.setText(Control::lblCounter, QStringLiteral("0"));
    if (m_pollEnabled && m_openMessages == 0)
        singlePoll();
}

// Writes the number typed in box k + 6 into setting k. Everything that could not go on the wire
// as typed is refused before the send.
void Operations::writeSetting(int k)
{
    const int box = registers::kFirstSetting + k;
    const auto entered = number(Control::txtValue, box);
    if (refused(!entered, kNotDigits))
        return;
    const auto x = registers::toSingle(*entered);
    if (refused(!x, kWordRange))
        return;
    if (refused(!registers::isWithinBound(k, *x), kSettingRange))
        return;
    const auto word = registers::encodeSetting(k, *x);
    if (refused(!word, kWordRange))
        return;
    const auto station = number(Control::txtStationID);
    const auto address = station ? numbertext::roundToByte(*station) : std::nullopt;
    if (refused(!address, kBadStation))
        return;
    m_transaction.plainSend(AddressOrWriteReply,
                            modbus::settingWriteRequest(*address, std::uint8_t(k), *word), 6, 6);
}

void Operations::changeAddress()
{
    const auto oldText = number(Control::txtSetID, 0);
    if (refused(!oldText, kBadOldAddress))
        return;
    const auto newText = number(Control::txtSetID, 1);
    if (refused(!newText, kBadNewAddress))
        return;
    const double oldAddress = std::floor(*oldText);
    const double newAddress = std::floor(*newText);
    if (refused(oldAddress == 0 || newAddress == 0, kAddressZero))
        return;
    if (refused(newAddress > kMaxNewAddress, kAddressRange))
        return;
    const auto oldByte = numbertext::floorToByte(oldAddress);
    const auto newByte = numbertext::floorToByte(newAddress);
    if (refused(!oldByte || !newByte, kAddressRange))
        return;
    m_transaction.plainSend(AddressChangeReply, modbus::addressChangeRequest(*oldByte, *newByte),
                            6, 6);
}

void Operations::readAddress()
{
    m_transaction.plainSend(AddressOrWriteReply, modbus::addressReadRequest(), 7, 6);
}

void Operations::readProbe(ReplyKind kind)
{
    const auto station = number(Control::txtStationID);
    const auto address = station ? numbertext::floorToByte(*station) : std::nullopt;
    if (refused(!address, kBadStation))
        return;
    m_transaction.clearCmdText();
    m_panel.setText(Control::txtState, QString());
    guardedSend(kind, modbus::probeVoltageRequest(*address));
}

void Operations::readProbeLow()
{
    readProbe(ProbeLowReply);
}

void Operations::readProbeHigh()
{
    readProbe(ProbeHighReply);
}

// The straight line through the two reference points (resistance over voltage): its slope, scaled
// by 10^6, into box 7 and its intercept, scaled by 100, into box 8. Nothing is sent.
void Operations::computeCalibration()
{
    const auto highResistance = number(Control::txtDisplayHS);
    const auto lowResistance = number(Control::txtDisplayLS);
    const auto highVoltage = number(Control::txtVoltageH);
    const auto lowVoltage = number(Control::txtVoltageL);
    if (refused(!highResistance || !lowResistance || !highVoltage || !lowVoltage, kNotDigits))
        return;
    const double denominator = *highVoltage - *lowVoltage;
    if (refused(denominator == 0, kDivideByZero))
        return;
    const double ratio = (*highResistance - *lowResistance) / denominator;
    const double slope = std::floor(1000000 * ratio);
    const double intercept = *highResistance - *highVoltage * ratio;
    const bool showable =
        std::isfinite(slope) && std::isfinite(intercept) && std::fabs(intercept) <= FLT_MAX;
    if (refused(!showable, kResultRange))
        return;
    const auto d = float(intercept);
    const double scaled = std::floor(100 * double(d));
    if (refused(std::fabs(scaled) > FLT_MAX, kResultRange))
        return;
    m_panel.setText(Control::txtValue, integerText(slope), 7);
    m_panel.setText(Control::txtValue, integerText(double(float(scaled))), 8);
}

void Operations::dispatchReply()
{
    m_transaction.dispatch();
}

} // namespace transactions
