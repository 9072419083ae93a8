// A widgets window with the serial module loaded: shows a window listing the COM ports, saves a
// picture of it, and quits once the window was shown; exit status 0 when it was. Prints the
// platform, the style and the ports, so that a run shows what the window loaded.
//   windowcheck [PICTURE.png]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QSerialPortInfo>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("windowcheck"));
    auto *centre = new QWidget;
    auto *layout = new QVBoxLayout(centre);
    auto *ports = new QComboBox;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports->addItem(info.portName() + QStringLiteral(" ") + info.description());
    layout->addWidget(new QLabel(QStringLiteral("Qt %1, %2, %3")
                                     .arg(QString::fromLatin1(qVersion()),
                                          QGuiApplication::platformName(),
                                          app.style()->name())));
    layout->addWidget(ports);
    window.setCentralWidget(centre);
    window.resize(360, 120);
    window.show();

    // Waits up to 10 s for the window to be exposed (a fresh wine prefix starts its desktop
    // first), then lets it paint once more before the picture.
    bool shown = false;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    check.setInterval(100);
    QObject::connect(&check, &QTimer::timeout, &app, [&] {
        shown = window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
        if (!shown && clock.elapsed() < 10000)
            return;
        check.stop();
        QTimer::singleShot(300, &app, [&] {
            if (args.size() > 1)
                window.grab().save(args.at(1));
            std::printf("windowcheck: platform %s, style %s, %d ports, window %s after %lld ms\n",
                        qPrintable(QGuiApplication::platformName()),
                        qPrintable(app.style()->name()), ports->count(),
                        shown ? "shown" : "NOT shown", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
            app.quit();
        });
    });
    check.start();
    app.exec();
    return shown ? 0 : 1;
}
