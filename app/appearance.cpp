#include "app/appearance.h"

#include <QFontDatabase>
#include <QStringList>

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

} // namespace appearance
