// Starts the tool as a technician would, waits until its window is on the screen, and saves a
// picture of it to the file given as the last argument; `--lang en` before it shows the window in
// English (Chinese by default). With `--trend SECONDS` it polls every 100 ms for that long instead
// (COM1 should be a board or the simulator), then opens the trend window, shows all of it with
// the cursor at two thirds of its width, and saves the trend window's picture. docs/screenshot.sh
// runs it under Xvfb.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/appearance.h"
#include "app/tool.h"
#include "app/trendplot.h"
#include "app/trendwindow.h"
#include "i18n/language.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::optional<i18n::Language> language = i18n::Language::Chinese;
    int trendSeconds = 0;
    bool usage = argc < 2;
    for (int i = 1; i + 1 < argc && !usage; i += 2) {
        if (std::strcmp(argv[i], "--lang") == 0)
            language = i18n::languageNamed(QString::fromLocal8Bit(argv[i + 1]));
        else if (std::strcmp(argv[i], "--trend") == 0)
            trendSeconds = std::atoi(argv[i + 1]);
        else
            usage = true;
    }
    if (usage || argc % 2 != 0 || !language || trendSeconds < 0) {
        std::fprintf(stderr, "usage: %s [--lang en|zh] [--trend SECONDS] <picture.png>\n",
                     argv[0]);
        return 2;
    }
    app.setFont(appearance::windowFont());
    for (const QString &problem : i18n::installLanguage(app, *language))
        qWarning("%s", qPrintable(problem));

    Tool tool;
    tool.start();
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    int result = 1;
    const auto shoot = [&](QWidget &window) {
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        result = shot.save(path, "PNG") ? 0 : 1;
        app.quit();
    };
    if (trendSeconds == 0) {
        // Some time for the X server to map and paint the window.
        QTimer::singleShot(1000, &app, [&] { shoot(tool.window()); });
    } else {
        QTimer::singleShot(1000, &app, [&] {
            qobject_cast<QLineEdit *>(tool.window().control("txtTimerSet"))->setText("100");
            qobject_cast<QAbstractButton *>(tool.window().control("cmdOneM"))->click();
        });
        QTimer::singleShot(1000 + trendSeconds * 1000, &app, [&] {
            qobject_cast<QAbstractButton *>(tool.window().control("cmdTrend"))->click();
            auto *span = tool.trendWindow()->findChild<QComboBox *>(QStringLiteral("trendSpan"));
            span->setCurrentIndex(span->count() - 1);
            emit span->activated(span->count() - 1);
        });
        QTimer::singleShot(2000 + trendSeconds * 1000, &app, [&] {
            TrendPlot &plot = tool.trendWindow()->plot();
            const QRect area = plot.valueArea(0);
            const QPointF at(area.left() + area.width() * 2 / 3, area.center().y());
            QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&plot, &move);
            plot.repaint();
            shoot(*tool.trendWindow());
        });
    }
    app.exec();
    return result;
}
