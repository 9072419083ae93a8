#include "app/appearance.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace appearance {

QFont windowFont()
{
    // Half-width Latin first (the design's metrics), then proportional CJK sans fonts.
    static const QStringList candidates = {
        QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("SimSun"),
        QStringLiteral("WenQuanYi Micro Hei"),    QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Microsoft YaHei"),
    };
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString &family : candidates) {
        if (installed.contains(family)) {
            font.setFamilies({family});
            break;
        }
    }
    font.setPointSizeF(9);
    return font;
}

QFont unitFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    return font;
}

bool installChineseTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace appearance
