#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "i18n/language.h"

// The tool's command line.
struct Options
{
    bool help = false;          // --help, -h
    bool version = false;       // --version, -v
    QMap<int, QString> ports;   // --port COMn=DEVICE (repeatable): port number -> DEVICE
    QString logDirectory;       // --log DIR; empty when not given
    std::optional<std::uint64_t> logLimit;  // --log-limit SIZE, in bytes
    std::optional<i18n::Language> language;  // --lang en|zh
    QList<int> echoPorts;       // --echo COMn (repeatable): the ports whose adapters echo
    QString error;              // why the command line is refused; empty when it is not
};

// The options of a command line; arguments[0] is the program. Qt's own options (-platform,
// -style and the like) are let through for the application object to take.
Options parseOptions(const QStringList &arguments);

// The session log's folder: --log DIR, else log=DIR of the settings file; empty for no log.
QString sessionLogDirectory(const Options &options, const QString &settingsFileLog);

// What the session log's parts may take together: --log-limit, else log-limit= of the settings
// file, else 2G.
std::uint64_t sessionLogLimit(const Options &options,
                              std::optional<std::uint64_t> settingsFileLimit);

// argv as text.
QStringList commandLineArguments(int argc, char *argv[]);

// True when the options end the program before it starts: --help, --version or a refusal.
bool endsAtOnce(const Options &options);

// Prints what such options ask for (help and version on standard output, a refusal on standard
// error) and gives the exit status: 0, or 2 for a refused command line.
int reportAndExitStatus(const Options &options);

// The --help and --version texts.
QString helpText();
QString versionText();
