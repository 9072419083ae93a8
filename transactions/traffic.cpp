/*
 * Puts the results of sending and receiving into words, in two styles. sendOutcomeText, reasonText
 * and verdictText give short fixed English words that are not translated; the others give
 * translated sentences for the technician. unconfirmedPhrase starts from a request's outcome and,
 * when bytes came but were rejected, goes through rejectionReason to tooltipFor for the reason.
 * The functions keep no state, and an empty string means there is nothing to say.
 */
#include "transactions/traffic.h"

#include <QCoreApplication>


namespace transactions {

namespace {

using modbus::Reason;

// Translates at run time, so each literal passed in is marked with QT_TRANSLATE_NOOP under the
// same "Traffic" context; without the mark, lupdate would not collect it.
QString shown(const char *text)
{
    return QCoreApplication::translate("Traffic", text);
}

// The receive box's tooltip for a reason; %1 is an exception's code. Empty for none.
QString tooltipFor(Reason reason, int exceptionCode)
{
    // The switch has no default, so a compiler that checks enum switches can point out a Reason
    // added later without a text.
    switch (reason) {
    case Reason::Believed:
    case Reason::NoReply:  // a receive event always has bytes to judge
    case Reason::Echo:     // names the port: made by rejectionReason
        return {};
    case Reason::NoRequest: return shown(QT_TRANSLATE_NOOP("Traffic", "未发送请求，收到的数据不是回复"));
    case Reason::Short: return shown(QT_TRANSLATE_NOOP("Traffic", "回复不完整：字节数不足"));
    case Reason::OtherAddress: return shown(QT_TRANSLATE_NOOP("Traffic", "回复来自其他地址的设备"));
    case Reason::Exception:
        // A negative code means the exception reply was cut off before its code, so the text
        // without a number is used.
        return exceptionCode < 0
            ? shown(QT_TRANSLATE_NOOP("Traffic", "设备拒绝了请求（异常回复）"))
            : shown(QT_TRANSLATE_NOOP("Traffic", "设备拒绝了请求（异常码 %1）")).arg(exceptionCode);
    case Reason::OtherFunction: return shown(QT_TRANSLATE_NOOP("Traffic", "回复的功能码与请求不符"));
    case Reason::BadCrc: return shown(QT_TRANSLATE_NOOP("Traffic", "CRC 校验错误：回复在线路上出错"));
    case Reason::NoData: return shown(QT_TRANSLATE_NOOP("Traffic", "回复中没有电压数据"));
    case Reason::OtherRegister:
        return shown(QT_TRANSLATE_NOOP("Traffic", "回复的寄存器与写入的不符"));
    case Reason::OtherValue: return shown(QT_TRANSLATE_NOOP("Traffic", "回复的值与写入的不符"));
    case Reason::BadCount: return shown(QT_TRANSLATE_NOOP("Traffic", "回复的字节数不是一个寄存器的"));
    case Reason::BadAddress:
        return shown(QT_TRANSLATE_NOOP("Traffic", "回复中的地址无效（应为 1 到 250）"));
    case Reason::StandardAnswer:
        return shown(QT_TRANSLATE_NOOP("Traffic", "设备以标准形式回答了地址修改（原地址送回请求本身），"
                                                  "没有确认新地址：地址框保持不变"));
    }
    return {};
}

// Bytes that make no reply at all: cut short, corrupted or malformed. The answers of several
// boards that go out at once collide into such bytes.
bool garbled(Reason reason)
{
    return reason == Reason::Short || reason == Reason::BadCrc || reason == Reason::OtherFunction
        || reason == Reason::BadCount;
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

// The word for the reason, with the code added for an exception: code 2 gives the word, a space
// and "2". A negative code is left out.
QString reasonText(Reason reason, int exceptionCode)
{
    const std::string_view word = modbus::sessionWord(reason);
    // The size is passed along because a string_view need not end in a null character.
    const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
    if (reason == Reason::Exception && exceptionCode >= 0)
        return text + QLatin1Char(' ') + QString::number(exceptionCode);
    return text;
}

QString verdictText(const DecodedReply *reply)
{
    if (!reply)
        return QStringLiteral("not checked");
    // How the bytes were taken comes before their reason: trailing bytes get one fixed word
    // whatever the judgement said.
    switch (reply->taken) {
    case Taken::Trailing: return QStringLiteral("trailing");
    case Taken::Stray:
        // With no request waiting, a reason such as a bad CRC says nothing useful, so every reason
        // but Echo is reported as NoRequest.
        return reasonText(reply->reason == modbus::Reason::Echo ? modbus::Reason::Echo
                                                                : modbus::Reason::NoRequest);
    case Taken::LateReply:
        // "too late" marks a reply to a request already given up; ", late" below marks one that
        // was still taken as the reply to the last request, but after its time.
        return reasonText(reply->reason, reply->exceptionCode) + QStringLiteral(", too late");
    case Taken::Reply: break;
    }
    const QString verdict = reasonText(reply->reason, reply->exceptionCode);
    return reply->late ? verdict + QStringLiteral(", late") : verdict;
}

QString echoFoundText(const EchoAdvice &advice, const QString &device)
{
    // One arg() call fills all the places in a single pass: %1 is replaced everywhere it occurs,
    // and a percent sign inside the device name or file path is not taken for another place.
    return QCoreApplication::translate(
               "Transaction",
               "串口 %1（%2）的适配器会回送发出的请求：此后先去掉回送，再判断回复。"
               "请在设置文件 %3 中写一行 echo=%1，或用选项 --echo %1 启动。")
        .arg(advice.port, device, advice.settingsFilePath);
}

QString echoGoneText(const EchoAdvice &advice, const QString &device)
{
    return QCoreApplication::translate(
               "Transaction",
               "串口 %1（%2）设为回送请求的适配器，但回复之前没有回送：此后不再等待回送。"
               "请从设置文件 %3 中去掉 echo=%1 一行，或启动时不用选项 --echo %1。")
        .arg(advice.port, device, advice.settingsFilePath);
}

QString rejectionReason(const DecodedReply &reply, const EchoAdvice &advice)
{
    // Handled before tooltipFor, which returns an empty text for Echo because it has no port to
    // name.
    if (reply.reason == Reason::Echo)
        return QCoreApplication::translate(
                   "Traffic",
                   "收到的是刚发出的请求本身：串口 %1 的适配器会回送发出的数据。此后先去掉回送，"
                   "再判断回复。要从一开始就这样，请在设置文件 %2 中写一行 echo=%1，"
                   "或用选项 --echo %1 启动。")
            .arg(advice.port, advice.settingsFilePath);
    // For an address read, garbled bytes suggest several boards answering at once, so this text
    // replaces the plain one. Other reasons, such as BadAddress, keep their usual tooltip.
    if (reply.kind == ReplyKind::AddressRead && garbled(reply.reason))
        return QCoreApplication::translate(
            "Traffic", "回复残缺或相互冲突：可能有几个设备同时回答了读地址。"
                       "读地址时总线上只能接一个设备");
    return tooltipFor(reply.reason, reply.exceptionCode);
}

// Says why a request was not confirmed; an answered one gives an empty string. For a request given
// up, the text depends on both the cause and whether it had gone out.
QString unconfirmedPhrase(const RequestOutcome &outcome, const EchoAdvice &advice)
{
    switch (outcome.kind) {
    case RequestOutcome::Answered: return {};
    case RequestOutcome::Rejected:
        return outcome.reply ? rejectionReason(*outcome.reply, advice) : QString();
    case RequestOutcome::NoReply:
        // Where only the request's own bytes came back, the text must leave open that the write
        // took effect, so it differs from plain silence.
        if (outcome.echoOnly)
            return shown(QT_TRANSLATE_NOOP(
                "Traffic", "只收回了请求本身，当作适配器的回送：设备没有另行回复，也可能已写入"));
        return shown(QT_TRANSLATE_NOOP("Traffic", "设备没有回复"));
    case RequestOutcome::PortClosed:
        return shown(QT_TRANSLATE_NOOP("Traffic", "串口已关闭，请求没有发出"));
    case RequestOutcome::WriteFailed:
        return shown(QT_TRANSLATE_NOOP("Traffic", "串口不接受数据，请求没有发出"));
    case RequestOutcome::GivenUp: break;
    }
    // The split matters to the reader: a request already sent may have reached the device, while
    // the texts further down say it did not go out.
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
        // These two give no phrase once the request is out. Still waiting, a replaced request does
        // get one below, and an interrupted one stays empty there too.
        case GiveUp::Replaced:
        case GiveUp::Interrupted:
            break;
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
    case GiveUp::Replaced:
        return shown(QT_TRANSLATE_NOOP("Traffic", "等待发送时被新的轮询取代，没有发出"));
    case GiveUp::Interrupted:
        break;
    }
    return {};
}

} // namespace transactions
