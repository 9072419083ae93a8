#include <QApplication>

#include "app/appearance.h"
#include "app/options.h"
#include "app/quitonsignals.h"
#include "app/tool.h"
#include "serial/diagnostics.h"
#include "serial/ports.h"
#include "serial/settingsfile.h"

int main(int argc, char *argv[])
{
    // Before the application object, so that --help and --version need no display.
    const Options options = parseOptions(commandLineArguments(argc, argv));
    if (endsAtOnce(options))
        return reportAndExitStatus(options);
    serial::setCommandLinePorts(options.ports);

    QApplication app(argc, argv);
    const QuitOnSignals quitOnSignals;  // a termination signal closes the port on the way out
    app.setFont(appearance::windowFont());
    if (!appearance::installChineseTranslation(app))
        serial::reportDiagnostic(QStringLiteral("vr2750k-tool: Qt's Chinese translation is not "
                                                "installed; standard buttons stay in English"));

    Tool tool(sessionLogDirectory(options, serial::readSettingsFile().logDirectory));
    tool.start();
    return app.exec();
}
