#pragma once

#include <QString>

// The window's messages, as the technician reads them.
namespace transactions::messages {

inline const QString kSelectPort = QStringLiteral("请选择端口");
inline const QString kPortBusy = QStringLiteral("串口已打开或被占用！");
inline const QString kCloseFailed = QStringLiteral("关闭串口出错！");
inline const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
inline const QString kBadStation = QStringLiteral("你输入的设备地址格式有误!");
inline const QString kBadFunction = QStringLiteral("你输入的功能码格式有误!");
inline const QString kBadLength = QStringLiteral("你输入的数据长度格式有误!");
inline const QString kBadStart = QStringLiteral("你输入的起始地址格式有误!");
inline const QString kLengthRange = QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-30!");
inline const QString kIntervalNotNumber =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
inline const QString kIntervalRange =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
inline const QString kNotDigits = QStringLiteral("你输入的值有误，请输入0-9的数据，不能含字母！");
inline const QString kSettingRange = QStringLiteral("你输入的值有误，正确的值范围为-10到10!");
inline const QString kWordRange = QStringLiteral("你输入的值超出范围，无法写入设备!");
inline const QString kBadOldAddress = QStringLiteral("你输入的原设备地址格式有误!");
inline const QString kBadNewAddress = QStringLiteral("你输入的目标设备地址格式有误!");
inline const QString kAddressZero = QStringLiteral("请指定正确的设备地址，正确值范围为1-250");
inline const QString kAddressRange = QStringLiteral("请指定正确的设备地址，正确值范围为1-250!");
inline const QString kDivideByZero = QStringLiteral("除数不能为零");
inline const QString kResultRange = QStringLiteral("计算结果超出范围!");

} // namespace transactions::messages
