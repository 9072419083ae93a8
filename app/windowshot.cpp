// Starts the tool as a technician would, waits until its window is on the screen, and saves a
// picture of it to the file given as the last argument; `--lang en` before it shows the window in
// English (Chinese by default). docs/screenshot.sh runs it under Xvfb.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/appearance.h"
#include "app/tool.h"
#include "i18n/language.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::optional<i18n::Language> language = i18n::Language::Chinese;
    if (argc == 4 && std::strcmp(argv[1], "--lang") == 0)
        language = i18n::languageNamed(QString::fromLocal8Bit(argv[2]));
    if ((argc != 2 && argc != 4) || !language) {
        std::fprintf(stderr, "usage: %s [--lang en|zh] <picture.png>\n", argv[0]);
        return 2;
    }
    app.setFont(appearance::windowFont());
    for (const QString &problem : i18n::installLanguage(app, *language))
        qWarning("%s", qPrintable(problem));

    Tool tool;
    tool.start();
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    int result = 1;
    // Some time for the X server to map and paint the window.
    QTimer::singleShot(1000, &app, [&] {
        frmMain &window = tool.window();
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        result = shot.save(path, "PNG") ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
