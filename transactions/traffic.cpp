#include "transactions/traffic.h"

#include <QCoreApplication>

#include <iterator>

#include "serial/settingsfile.h"

namespace transactions {

namespace {

using modbus::Reason;

// The receive box's tooltip for each reason, in any order: each row names its reason. %1 is the
// exception code. The texts are the catalogue's source texts, translated when shown.
struct Tooltip {
    Reason reason;
    const char *text;        // UTF-8; empty for no tooltip
    const char *cutOffText;  // Exception, its code cut off; else null
};
constexpr Tooltip kTooltips[] = {
    {Reason::Believed, "", nullptr},
    {Reason::NoRequest, QT_TRANSLATE_NOOP("Traffic", "未发送请求，收到的数据不是回复"), nullptr},
    {Reason::NoReply, "", nullptr},  // a receive event always has bytes to judge
    {Reason::Short, QT_TRANSLATE_NOOP("Traffic", "回复不完整：字节数不足"), nullptr},
    {Reason::OtherAddress, QT_TRANSLATE_NOOP("Traffic", "回复来自其他地址的设备"), nullptr},
    {Reason::Exception, QT_TRANSLATE_NOOP("Traffic", "设备拒绝了请求（异常码 %1）"),
     QT_TRANSLATE_NOOP("Traffic", "设备拒绝了请求（异常回复）")},
    {Reason::OtherFunction, QT_TRANSLATE_NOOP("Traffic", "回复的功能码与请求不符"), nullptr},
    {Reason::BadCrc, QT_TRANSLATE_NOOP("Traffic", "CRC 校验错误：回复在线路上出错"), nullptr},
    {Reason::NoData, QT_TRANSLATE_NOOP("Traffic", "回复中没有电压数据"), nullptr},
    {Reason::OtherRegister, QT_TRANSLATE_NOOP("Traffic", "回复的寄存器与写入的不符"), nullptr},
    {Reason::BadCount, QT_TRANSLATE_NOOP("Traffic", "回复的字节数不是一个寄存器的"), nullptr},
    {Reason::BadAddress, QT_TRANSLATE_NOOP("Traffic", "回复中的地址无效（应为 1 到 250）"),
     nullptr},
    {Reason::Echo, "", nullptr},  // names the port: made by rejectionReason
    {Reason::StandardAnswer,
     QT_TRANSLATE_NOOP("Traffic", "设备以标准形式回答了地址修改（原地址送回请求本身），"
                                  "没有确认新地址：地址框保持不变"),
     nullptr},
};

constexpr bool eachReasonOnce()
{
    for (int reason = 0; reason < modbus::kReasonCount; ++reason) {
        int rows = 0;
        for (const Tooltip &t : kTooltips)
            rows += int(t.reason) == reason;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(std::size(kTooltips) == modbus::kReasonCount && eachReasonOnce(),
              "every reason has its one tooltip");

// Bytes that make no reply at all: cut short, corrupted or malformed. The answers of several
// boards that go out at once collide into such bytes.
bool garbled(Reason reason)
{
    return reason == Reason::Short || reason == Reason::BadCrc || reason == Reason::OtherFunction
        || reason == Reason::BadCount;
}

const Tooltip &tooltipFor(Reason reason)
{
    for (const Tooltip &t : kTooltips)
        if (t.reason == reason)
            return t;
    return kTooltips[0];  // not reached: every reason has its row
}

} // namespace

QString sendOutcomeText(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Written: return QStringLiteral("sent");
    case SendOutcome::PortClosed: return QStringLiteral("port closed");
    case SendOutcome::WriteFailed: return QStringLiteral("write failed");
    }
    return {};
}

QString reasonText(Reason reason, int exceptionCode)
{
    const std::string_view word = modbus::wordsFor(reason).session;
    const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
    if (reason == Reason::Exception && exceptionCode >= 0)
        return text + QLatin1Char(' ') + QString::number(exceptionCode);
    return text;
}

QString verdictText(const DecodedReply *reply)
{
    if (!reply)
        return QStringLiteral("not checked");
    return reasonText(reply->reason, reply->exceptionCode);
}

QString rejectionReason(const DecodedReply &reply, const QString &port)
{
    if (reply.reason == Reason::Echo)
        return QCoreApplication::translate(
                   "Traffic",
                   "收到的是刚发出的请求本身：串口 %1 的适配器会回送发出的数据。此后先去掉回送，"
                   "再判断回复。要从一开始就这样，请在设置文件 %2 中写一行 echo=%1，"
                   "或用选项 --echo %1 启动。")
            .arg(port, serial::settingsFilePath());
    if (reply.kind == ReplyKind::AddressRead && garbled(reply.reason))
        return QCoreApplication::translate(
            "Traffic", "回复残缺或相互冲突：可能有几个设备同时回答了读地址。"
                       "读地址时总线上只能接一个设备");
    const Tooltip &tip = tooltipFor(reply.reason);
    if (!*tip.text)
        return {};
    const auto shown = [](const char *text) {
        return QCoreApplication::translate("Traffic", text);
    };
    if (reply.reason == Reason::Exception)
        return reply.exceptionCode < 0 ? shown(tip.cutOffText)
                                       : shown(tip.text).arg(reply.exceptionCode);
    return shown(tip.text);
}

QString unconfirmedPhrase(const RequestOutcome &outcome, const QString &port)
{
    const auto shown = [](const char *text) {
        return QCoreApplication::translate("Traffic", text);
    };
    switch (outcome.kind) {
    case RequestOutcome::Answered: return {};
    case RequestOutcome::Rejected:
        return outcome.reply ? rejectionReason(*outcome.reply, port) : QString();
    case RequestOutcome::NoReply: return shown(QT_TRANSLATE_NOOP("Traffic", "设备没有回复"));
    case RequestOutcome::PortClosed:
        return shown(QT_TRANSLATE_NOOP("Traffic", "串口已关闭，请求没有发出"));
    case RequestOutcome::WriteFailed:
        return shown(QT_TRANSLATE_NOOP("Traffic", "串口不接受数据，请求没有发出"));
    case RequestOutcome::GivenUp: break;
    }
    if (outcome.sent) {
        switch (outcome.why) {
        case GiveUp::Stopped:
            return shown(QT_TRANSLATE_NOOP("Traffic", "等待回复时按了“停止”"));
        case GiveUp::PortClosed:
            return shown(QT_TRANSLATE_NOOP("Traffic", "等待回复时按了“关闭串口”"));
        case GiveUp::PortChanged:
            return shown(QT_TRANSLATE_NOOP("Traffic", "等待回复时串口或波特率换了，或串口重新打开了"));
        case GiveUp::PortLost:
            return shown(QT_TRANSLATE_NOOP("Traffic", "等待回复时串口设备断开了"));
        }
        return {};
    }
    switch (outcome.why) {
    case GiveUp::Stopped:
        return shown(QT_TRANSLATE_NOOP("Traffic", "请求等待发送时按了“停止”，没有发出"));
    case GiveUp::PortClosed:
        return shown(QT_TRANSLATE_NOOP("Traffic", "请求等待发送时按了“关闭串口”，没有发出"));
    case GiveUp::PortChanged:
        return shown(QT_TRANSLATE_NOOP(
            "Traffic", "请求等待发送时串口或波特率换了，或串口重新打开了，没有发出"));
    case GiveUp::PortLost:
        return shown(QT_TRANSLATE_NOOP("Traffic", "请求等待发送时串口设备断开了，没有发出"));
    }
    return {};
}

} // namespace transactions
