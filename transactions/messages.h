#pragma once

#include <QCoreApplication>
#include <QString>

#include <string_view>

#include "registers/refusals.h"

// The window's messages, as the technician reads them. Each is its source text in the catalogue,
// translated into the window's language where it is shown. The refusals of the shared checks come
// from registers/, which the command line shows too.
namespace transactions::messages {

// A message: its context in the catalogue and its source text (UTF-8).
struct Message {
    const char *context;
    const char *source;

    // The message in the window's language.
    QString text() const { return QCoreApplication::translate(context, source); }
};

// A refusal of registers/ (one of registers::refusals) in the window's language.
inline QString fromRefusal(std::string_view source)
{
    // The refusals are string literals: their data ends in a null character.
    return QCoreApplication::translate("Refusals", source.data());
}

inline constexpr Message kSelectPort{"Messages", QT_TRANSLATE_NOOP("Messages", "请选择端口")};
inline constexpr Message kPortBusy{"Messages",
                                   QT_TRANSLATE_NOOP("Messages", "串口已打开或被占用！")};
inline constexpr Message kPortClosed{
    "Messages", QT_TRANSLATE_NOOP("Messages", "打开串口出错，请确定串口是否已被占用")};
inline constexpr Message kTooManyWaiting{
    "Messages", QT_TRANSLATE_NOOP("Messages", "已有24个请求等待发送，请等设备回复后再按！")};
// Why the port is closed after "关闭串口"; `port` is "COM1".
inline QString closedByTechnician(const QString &port)
{
    return QCoreApplication::translate("Messages", "串口 %1 已按“关闭串口”关闭。").arg(port);
}
inline constexpr Message kBadStation{"Refusals", registers::refusals::kBadStation.data()};
inline constexpr Message kBadFunction{"Messages",
                                      QT_TRANSLATE_NOOP("Messages", "你输入的功能码格式有误!")};
inline constexpr Message kBadLength{"Messages",
                                    QT_TRANSLATE_NOOP("Messages", "你输入的数据长度格式有误!")};
inline constexpr Message kBadStart{"Messages",
                                   QT_TRANSLATE_NOOP("Messages", "你输入的起始地址格式有误!")};
inline constexpr Message kLengthRange{
    "Messages",
    QT_TRANSLATE_NOOP("Messages", "你输入的数据长度格式有误,正确的值应该为1-30!")};
inline constexpr Message kIntervalNotNumber{
    "Messages",
    QT_TRANSLATE_NOOP("Messages", "你输入的定时时长格式有误，应该为数字，值范围为100-60000!")};
inline constexpr Message kIntervalRange{
    "Messages",
    QT_TRANSLATE_NOOP("Messages", "你输入的定时时长格式有误，应该为数字，值范围为50-60000!")};

} // namespace transactions::messages
