#include "app/windowtext.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

// The texts whose English does not fit their controls: the catalogue's context "Short" gives
// each its short form.
const char *const kShortened[] = {
    QT_TRANSLATE_NOOP("Short", "波特率"),
    QT_TRANSLATE_NOOP("Short", "数据位"),
    QT_TRANSLATE_NOOP("Short", "停止位"),
    QT_TRANSLATE_NOOP("Short", "超始地址"),
    QT_TRANSLATE_NOOP("Short", "数据长度"),
    QT_TRANSLATE_NOOP("Short", "参数复位"),
    QT_TRANSLATE_NOOP("Short", "电压最小值"),
    QT_TRANSLATE_NOOP("Short", "电压最大值"),
    QT_TRANSLATE_NOOP("Short", "低温电阻值"),
    QT_TRANSLATE_NOOP("Short", "高温电阻值"),
    QT_TRANSLATE_NOOP("Short", "土壤温度"),
    QT_TRANSLATE_NOOP("Short", "土壤水分"),
    QT_TRANSLATE_NOOP("Short", "环境温度校准"),
    QT_TRANSLATE_NOOP("Short", "环境湿度校准"),
    QT_TRANSLATE_NOOP("Short", "土壤温度系数"),
    QT_TRANSLATE_NOOP("Short", "土壤温度偏移"),
    QT_TRANSLATE_NOOP("Short", "土壤温度电压实时值"),
    QT_TRANSLATE_NOOP("Short", "土壤温度电压最大值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分系数"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压实时值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压最小值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压最大值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分显示最小值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分显示最大值"),
};

} // namespace

QString translated(const char *context, std::string_view source)
{
    const QByteArray text(source.data(), qsizetype(source.size()));
    return QCoreApplication::translate(context, text.constData());
}

WindowText windowText(const char *context, std::string_view source)
{
    WindowText shown{translated(context, source), {}};
    const bool shortened = std::any_of(std::begin(kShortened), std::end(kShortened),
                                       [source](const char *text) { return source == text; });
    if (shortened) {
        const QString shortForm = translated("Short", source);
        if (shortForm != QString::fromUtf8(source.data(), qsizetype(source.size()))) {
            shown.tip = shown.text;
            shown.text = shortForm;
        }
    }
    return shown;
}
