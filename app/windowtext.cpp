#include "app/windowtext.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

// The texts whose English does not fit their controls, and the captions of the value grid beside
// them that read alike: the catalogue's context "Short" gives each its short form, one form of
// abbreviation for all ("Soil T" and "Soil M" for the soil's temperature and moisture, "Air T"
// and "Air RH" for the air's, "cal.", "coeff.", "min.", "max.").
const char *const kShortened[] = {
    QT_TRANSLATE_NOOP("Short", "温度值"),
    QT_TRANSLATE_NOOP("Short", "湿度值"),
    QT_TRANSLATE_NOOP("Short", "波特率"),
    QT_TRANSLATE_NOOP("Short", "数据位"),
    QT_TRANSLATE_NOOP("Short", "停止位"),
    QT_TRANSLATE_NOOP("Short", "功 能 码"),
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
    QT_TRANSLATE_NOOP("Short", "土壤水分偏移值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压实时值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压最小值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分电压最大值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分显示最小值"),
    QT_TRANSLATE_NOOP("Short", "土壤水分显示最大值"),
    QT_TRANSLATE_NOOP("Short", "二氧化碳电压最小值"),
    QT_TRANSLATE_NOOP("Short", "二氧化碳电压最大值"),
    QT_TRANSLATE_NOOP("Short", "二氧化碳显示最小值"),
    QT_TRANSLATE_NOOP("Short", "二氧化碳显示最大值"),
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
