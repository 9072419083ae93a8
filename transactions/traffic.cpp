#include "transactions/traffic.h"

namespace transactions {

QString sendOutcomeText(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Written: return QStringLiteral("sent");
    case SendOutcome::PortClosed: return QStringLiteral("port closed");
    case SendOutcome::WriteFailed: return QStringLiteral("write failed");
    }
    return {};
}

QString verdictText(const DecodedReply *reply)
{
    if (!reply)
        return QStringLiteral("not checked");
    return reply->believed() ? QStringLiteral("ok")
                             : rejectionText(reply->rejection, reply->exceptionCode);
}

QString rejectionReason(const DecodedReply &reply)
{
    switch (reply.rejection) {
    case Rejection::None: return {};
    case Rejection::NoRequest: return QStringLiteral("未发送请求，收到的数据不是回复");
    case Rejection::Short: return QStringLiteral("回复不完整：字节数不足");
    case Rejection::OtherAddress: return QStringLiteral("回复来自其他地址的设备");
    case Rejection::Exception:
        return reply.exceptionCode < 0
            ? QStringLiteral("设备拒绝了请求（异常回复）")
            : QStringLiteral("设备拒绝了请求（异常码 %1）").arg(reply.exceptionCode);
    case Rejection::OtherFunction: return QStringLiteral("回复的功能码与请求不符");
    case Rejection::BadCrc: return QStringLiteral("CRC 校验错误：回复在线路上出错");
    case Rejection::NoData: return QStringLiteral("回复中没有电压数据");
    case Rejection::OtherRegister: return QStringLiteral("回复的寄存器与写入的不符");
    case Rejection::BadCount: return QStringLiteral("回复的字节数不是一个寄存器的");
    case Rejection::BadAddress: return QStringLiteral("回复中的地址无效（应为 1 到 250）");
    }
    return {};
}

} // namespace transactions
