#include "app/options.h"

#include "serial/portnames.h"
#include "storage/partlog.h"
#include "storage/sizetext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

const QString kProgram = QStringLiteral("vr2750k-tool");

// The options of Qt's application objects that take a value, and those that do not.
const char *const kQtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "style", "stylesheet", "title", "name", "visual",
};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

Options parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    // -platform is one option, as Qt takes it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("COMn=DEVICE"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption logLimit(QStringLiteral("log-limit"), QString(),
                                      QStringLiteral("SIZE"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("LANGUAGE"));
    const QCommandLineOption echo(QStringLiteral("echo"), QString(), QStringLiteral("COMn"));
    parser.addOptions({help, version, port, log, logLimit, lang, echo});
    for (const char *name : kQtValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString()));

    Options options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QCoreApplication::translate("Options", "Unexpected argument '%1'.")
                            .arg(parser.positionalArguments().constFirst());
        return options;
    }
    for (const QString &value : parser.values(port)) {
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        const int n = serial::portNumber(value.left(equals));
        const QString device = equals < 0 ? QString() : value.mid(equals + 1);
        if (n == 0 || device.isEmpty()) {
            options.error =
                QCoreApplication::translate(
                    "Options", "--port wants COMn=DEVICE with n from 1 to %1, not '%2'.")
                    .arg(QString::number(serial::kPortCount), value);
            return options;
        }
        options.ports.insert(n, device);
    }
    for (const QString &value : parser.values(echo)) {
        const int n = serial::portNumber(value);
        if (n == 0) {
            options.error =
                QCoreApplication::translate("Options",
                                            "--echo wants COMn with n from 1 to %1, not '%2'.")
                    .arg(QString::number(serial::kPortCount), value);
            return options;
        }
        if (!options.echoPorts.contains(n))
            options.echoPorts.append(n);
    }
    if (parser.isSet(log)) {
        options.logDirectory = parser.value(log);
        if (options.logDirectory.isEmpty()) {
            options.error = QCoreApplication::translate("Options", "--log wants a folder.");
            return options;
        }
    }
    if (parser.isSet(logLimit)) {
        options.logLimit = storage::sizeFromText(parser.value(logLimit).toStdString());
        if (!options.logLimit) {
            options.error =
                QCoreApplication::translate(
                    "Options", "--log-limit takes a size such as 2G, 500M or 100k, not '%1'.")
                    .arg(parser.value(logLimit));
            return options;
        }
    }
    if (parser.isSet(lang)) {
        options.language = i18n::languageNamed(parser.value(lang));
        if (!options.language) {
            options.error =
                QCoreApplication::translate("Options", "--lang takes en or zh, not '%1'.")
                    .arg(parser.value(lang));
            return options;
        }
    }
    return options;
}

QString sessionLogDirectory(const Options &options, const QString &settingsFileLog)
{
    return options.logDirectory.isEmpty() ? settingsFileLog : options.logDirectory;
}

std::uint64_t sessionLogLimit(const Options &options,
                              std::optional<std::uint64_t> settingsFileLimit)
{
    return options.logLimit.value_or(settingsFileLimit.value_or(storage::kDefaultLogLimit));
}

QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool endsAtOnce(const Options &options)
{
    return options.help || options.version || !options.error.isEmpty();
}

int reportAndExitStatus(const Options &options)
{
    if (!options.error.isEmpty()) {
        print(stderr, QCoreApplication::translate("Options", "%1: %2\nTry '%1 --help'.\n")
                          .arg(kProgram, options.error));
        return 2;
    }
    print(stdout, options.help ? helpText() : versionText());
    return 0;
}

QString helpText()
{
    return QCoreApplication::translate("Options",
               "Usage: %1 [options]\n"
               "The service tool of the VR2750K display board: reads, sets and calibrates the\n"
               "board over a serial line (Modbus RTU).\n"
               "\n"
               "Options:\n"
               "  -h, --help            Show this help and exit.\n"
               "  -v, --version         Show the version and exit.\n"
               "  --port COMn=DEVICE    Let COMn (1 to %2) stand for DEVICE, any path, blanks\n"
               "                        included. Repeatable.\n"
               "  --log DIR             Write the session log into the folder DIR.\n"
               "  --log-limit SIZE      Keep the session log's parts within SIZE (2G, 500M,\n"
               "                        100k; default 2G, or log-limit= of the settings file):\n"
               "                        beyond it the oldest parts are removed.\n"
               "  --lang LANGUAGE       Speak LANGUAGE: zh (Chinese) or en (English); else\n"
               "                        lang= of the settings file; else the language of\n"
               "                        the locale (LC_ALL, LC_MESSAGES, LANG, LANGUAGE as\n"
               "                        gettext reads them): Chinese for zh, English for any\n"
               "                        other; Chinese for C, POSIX or none.\n"
               "  --echo COMn           The adapter of COMn echoes: each request comes back on\n"
               "                        the line before the reply, and is dropped. Repeatable;\n"
               "                        the settings file's echo=COMn or echo=DEVICE lines do\n"
               "                        the same.\n"
               "Qt's own options (-platform, -style, ...) are taken too.\n"
               "\n"
               "COMn stands for the first of:\n"
               "  1. the environment variable VR2750K_COMn;\n"
               "  2. --port COMn=DEVICE;\n"
               "  3. a line COMn=DEVICE in the settings file $XDG_CONFIG_HOME/vr2750k/ports.conf\n"
               "     (~/.config/vr2750k/ports.conf without XDG_CONFIG_HOME), which may also\n"
               "     hold log=DIR, log-limit=SIZE, lang=LANGUAGE and echo=COMn or\n"
               "     echo=DEVICE;\n"
               "  4. the n-th serial port present: built-in ports first, then USB adapters in\n"
               "     the order of their /dev/serial/by-id names;\n"
               "  5. /dev/ttyS<n-1>.\n"
               "A relative DEVICE is taken from the working directory. The port is looked up\n"
               "again at every opening.\n")
        .arg(kProgram)
        .arg(serial::kPortCount);
}

QString versionText()
{
    return QStringLiteral("%1 %2\n").arg(kProgram, QStringLiteral(VR2750K_VERSION));
}
