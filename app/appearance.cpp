#include "app/appearance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace appearance {

namespace {

// The fonts that come with the program, in the folder "fonts" beside it (the Windows package),
// are added once, before the window's font is chosen; where Arial is missing, the unit labels
// take its metric twin Liberation Sans. An installed program finds the system's fonts instead.
void addFontsBesideProgram()
{
    static const bool added = [] {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        const QStringList files =
            folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.ttc")}, QDir::Files);
        for (const QString &file : files)
            (void)QFontDatabase::addApplicationFont(folder.filePath(file));
        const QStringList families = QFontDatabase::families();
        if (!families.contains(QStringLiteral("Arial"))
            && families.contains(QStringLiteral("Liberation Sans")))
            QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)added;
}

} // namespace

QFont windowFont()
{
    addFontsBesideProgram();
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
