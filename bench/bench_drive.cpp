// Drives a real vr2750k-tool process as bench_window drives the tool in its own process: loaded
// into the tool with LD_PRELOAD by `bench_process --measure load --tool PATH`, it waits for the
// window, lets it settle, chooses the baud in the baud list, types the interval and presses
// "循环", and with VR_BENCH_DRIVE_TREND=1 presses "趋势图" too (the trend window then follows the
// polls); then it does nothing more, so the tool's CPU per poll is the tool's own. It knows the
// window only by its controls' names, so it drives any build of the tool, an earlier one too
// (without the trend window).
//   VR_BENCH_DRIVE_BAUD=38400 VR_BENCH_DRIVE_INTERVAL=50 LD_PRELOAD=.../libbench_drive.so TOOL
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSettleMs = 500;  // after the window is shown, as bench_window waits
constexpr int kLookMs = 10;     // how often the window is looked for

template <typename T>
T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        std::fprintf(stderr, "bench_drive: the window has no %s\n", name);
    return found;
}

// The baud chosen in Combo2, the interval typed into txtTimerSet, "循环" pressed.
void startPolling(QWidget *window)
{
    const QString baud = qEnvironmentVariable("VR_BENCH_DRIVE_BAUD");
    const QString interval = qEnvironmentVariable("VR_BENCH_DRIVE_INTERVAL");
    auto *bauds = control<QComboBox>(window, "Combo2");
    auto *box = control<QLineEdit>(window, "txtTimerSet");
    auto *start = control<QAbstractButton>(window, "cmdOneM");
    const int position = bauds ? bauds->findText(baud) : -1;
    if (position < 0 || !box || !start) {
        std::fprintf(stderr, "bench_drive: cannot start polling at %s baud\n", qPrintable(baud));
        std::exit(3);
    }
    bauds->setCurrentIndex(position);
    emit bauds->activated(position);
    box->setText(interval);
    start->click();
    if (qEnvironmentVariable("VR_BENCH_DRIVE_TREND") == QLatin1String("1")) {
        auto *trend = control<QAbstractButton>(window, "cmdTrend");
        if (!trend)
            std::exit(3);
        trend->click();
    }
}

// Looks for the shown window until it is there, then starts polling once it has settled.
void lookForWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("frmMain") && widget->isVisible()) {
            QTimer::singleShot(kSettleMs, widget, [widget] { startPolling(widget); });
            return;
        }
    }
    QTimer::singleShot(kLookMs, qApp, lookForWindow);
}

// Runs in the application object's constructor; the first look once its event loop runs.
void hook()
{
    if (qEnvironmentVariableIsEmpty("VR_BENCH_DRIVE_BAUD"))
        return;
    QMetaObject::invokeMethod(qApp, lookForWindow, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(hook)
