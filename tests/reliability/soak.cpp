// vr2750k-soak [SECONDS]: the soak run (see SoakRun). Without SECONDS it runs for
// VR_SOAK_SECONDS, or 60 s in CI (CI set), or 20 s. Exits 0 when the run passed.
#include <QApplication>

#include <cstdio>

#include "tests/reliability/soakrun.h"

namespace {

int secondsToRun(int argc, char *argv[])
{
    bool ok = false;
    if (argc > 1) {
        const int seconds = QByteArray(argv[1]).toInt(&ok);
        return ok && seconds > 0 ? seconds : -1;
    }
    if (qEnvironmentVariableIsSet("VR_SOAK_SECONDS")) {
        const int seconds = qEnvironmentVariableIntValue("VR_SOAK_SECONDS", &ok);
        return ok && seconds > 0 ? seconds : -1;
    }
    return qEnvironmentVariableIsEmpty("CI") ? 20 : 60;
}

} // namespace

int main(int argc, char *argv[])
{
    const int seconds = secondsToRun(argc, argv);
    if (seconds < 0) {
        std::fputs("usage: vr2750k-soak [SECONDS]  (a whole number of seconds above 0)\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SoakRun soak(seconds);
    if (!soak.start())
        return 1;
    return soak.run() ? 0 : 1;
}
