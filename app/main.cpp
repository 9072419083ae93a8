#include <QApplication>

#include "app/appearance.h"
#include "app/options.h"
#include "app/quitonsignals.h"
#include "app/tool.h"
#include "i18n/language.h"
#include "serial/diagnostics.h"
#include "serial/ports.h"
#include "serial/settingsfile.h"

int main(int argc, char *argv[])
{
    // Before the application object, so that --help and --version need no display.
    const Options options = parseOptions(commandLineArguments(argc, argv));
    if (endsAtOnce(options))
        return reportAndExitStatus(options);

    QApplication app(argc, argv);
    const QuitOnSignals quitOnSignals;  // a termination signal closes the port on the way out
    app.setFont(appearance::windowFont());
    const serial::SettingsFile settings = serial::readSettingsFile();
    const i18n::Language language = i18n::chosenLanguage(
        i18n::Program::Window, options.language, settings.language, i18n::localeVariables());
    for (const QString &problem : i18n::installLanguage(app, language))
        serial::reportDiagnostic(QStringLiteral("vr2750k-tool: ") + problem);

    // What the settings file and the options say is read once, here, and handed down: a file
    // edited while the tool runs counts from its next start.
    Tool tool(serial::Ports(serial::portSettings(settings, options.ports, options.echoPorts)),
              sessionLogDirectory(options, settings.logDirectory),
              sessionLogLimit(options, settings.logLimit));
    tool.start();
    return app.exec();
}
