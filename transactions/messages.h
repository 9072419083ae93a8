#pragma once

#include <QString>

#include "registers/refusals.h"

// The window's messages, as the technician reads them. The refusals of the shared checks come
// from registers/, which the command line shows too.
namespace transactions::messages {

inline QString fromRefusal(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline const QString kSelectPort = QStringLiteral("请选择端口");
inline const QString kPortBusy = QStringLiteral("串口已打开或被占用！");
inline const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
inline const QString kTooManyWaiting =
    QStringLiteral("已有24个请求等待发送，请等设备回复后再按！");
// Why the port is closed after "关闭串口"; `port` is "COM1".
inline QString closedByTechnician(const QString &port)
{
    return QStringLiteral("串口 %1 已按“关闭串口”关闭。").arg(port);
}
inline const QString kBadStation = fromRefusal(registers::refusals::kBadStation);
inline const QString kBadFunction = QStringLiteral("你输入的功能码格式有误!");
inline const QString kBadLength = QStringLiteral("你输入的数据长度格式有误!");
inline const QString kBadStart = QStringLiteral("你输入的起始地址格式有误!");
inline const QString kLengthRange = QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-30!");
inline const QString kIntervalNotNumber =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
inline const QString kIntervalRange =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
inline const QString kNotDigits = fromRefusal(registers::refusals::kNotDigits);
inline const QString kSettingRange = fromRefusal(registers::refusals::kSettingRange);
inline const QString kWordRange = fromRefusal(registers::refusals::kWordRange);
inline const QString kBadOldAddress = fromRefusal(registers::refusals::kBadOldAddress);
inline const QString kBadNewAddress = fromRefusal(registers::refusals::kBadNewAddress);
inline const QString kAddressZero = fromRefusal(registers::refusals::kAddressZero);
inline const QString kAddressRange = fromRefusal(registers::refusals::kAddressRange);
inline const QString kDivideByZero = fromRefusal(registers::refusals::kDivideByZero);
inline const QString kResultRange = fromRefusal(registers::refusals::kResultRange);

} // namespace transactions::messages
