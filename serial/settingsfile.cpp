/*
 * Turns the text of a settings file into a SettingsFile of ports, echo targets, log options and
 * language, with a problem recorded for each line it cannot use. readSettingsFile() finds and
 * reads the file, passes its text to parseSettingsFile(), then reports the problems that came
 * back. The parser itself prints nothing and touches no file, so it can be run on any text. A bad
 * line costs only itself: the settings on the other lines still apply.
 */
#include "serial/settingsfile.h"

#include "i18n/language.h"
#include "serial/diagnostics.h"
#include "serial/portnames.h"
#include "serial/printabletext.h"
#include "storage/sizetext.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace serial {

namespace {

// A text of the settings file's problems in the language chosen, the window's or the command
// line's: both read the file. Its source text is English.
QString shown(const char *source)
{
    // Callers mark each literal with QT_TRANSLATE_NOOP under this same context, since the
    // extraction tool cannot see a text that arrives here as a variable.
    return i18n::qtext("SettingsFile", source);
}

} // namespace

// Lines are taken from top to bottom. For log, log-limit and lang a later valid line replaces an
// earlier one, while an invalid one leaves the earlier value standing; echo lines add up.
SettingsFile parseSettingsFile(const QString &text)
{
    SettingsFile file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // trimmed() below would drop the CR of a CRLF ending too; it is cut here so that the line
        // kept for a problem report does not end in it.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A # starts a comment only at the head of a line; after a value it stays part of that
        // value.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Counted from 1, with blank and comment lines included, so it matches what an editor
        // shows.
        const int number = int(i) + 1;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // The first = divides the line: "log = /tmp/a=b" gives the key "log" and the value
        // "/tmp/a=b". Without any =, left(-1) returns the whole line, but that case is reported
        // below before the key is used.
        const QString key = trimmed.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : trimmed.mid(equals + 1).trimmed();
        auto problem = [&](const QString &reason) {
            file.problems.append({number, reason, line});
        };
        // No path, folder or name holds a NUL byte: the line is no setting, whatever it says.
        if (line.contains(QChar(u'\0'))) {
            problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "the line holds a NUL byte")));
        } else if (equals < 0) {
            problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "expected COMn=DEVICE, log=DIR, "
                                                            "log-limit=SIZE, lang=en|zh or "
                                                            "echo=PORT")));
        } else if (key == QLatin1String("log")) {
            if (value.isEmpty())
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "log= names no folder")));
            else
                file.logDirectory = value;
        } else if (key == QLatin1String("log-limit")) {
            if (const auto limit = storage::sizeFromText(value.toStdString()))
                file.logLimit = limit;
            else
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "log-limit= takes a size such as "
                                                                "2G, 500M or 100k, not \"%1\""))
                            .arg(value));
        } else if (key == QLatin1String("lang")) {
            if (i18n::languageNamed(value))
                file.language = value;
            else
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "lang= takes en or zh, not \"%1\""))
                            .arg(value));
        } else if (key == QLatin1String("echo")) {
            // The order decides: a port number first, then a COM name without a slash as a
            // mistyped port, and whatever remains as a device, so "COM/x" is taken as a device.
            if (value.isEmpty())
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "echo= names no port or device")));
            else if (const int port = portNumber(value))
                file.echoing.ports.append(port);
            else if (value.startsWith(QLatin1String("COM")) && !value.contains(QLatin1Char('/')))
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile",
                                                "no port %1 in the list (COM1 to COM%2)"))
                            .arg(value, QString::number(kPortCount)));
            else
                file.echoing.devices.append(value);
        } else if (const int port = portNumber(key)) {
            if (value.isEmpty())
                problem(shown(QT_TRANSLATE_NOOP("SettingsFile", "%1= names no device"))
                            .arg(portName(port)));
            else
                file.ports.insert(port, value);
        } else if (key.startsWith(QLatin1String("COM"))) {
            // Reached only by COM keys that portNumber() gave 0 for, so that they get the port
            // range and not the unknown-setting text.
            problem(shown(QT_TRANSLATE_NOOP("SettingsFile",
                                            "no port %1 in the list (COM1 to COM%2)"))
                        .arg(key, QString::number(kPortCount)));
        } else {
            problem(shown(QT_TRANSLATE_NOOP("SettingsFile",
                                            "unknown setting \"%1\" (expected COMn=DEVICE, "
                                            "log=DIR, log-limit=SIZE, lang=en|zh or "
                                            "echo=PORT)"))
                        .arg(key));
        }
    }
    return file;
}

QString settingsFilePath()
{
    return configFolder() + QStringLiteral("/vr2750k/ports.conf");
}

SettingsFile readSettingsFile()
{
    const QString path = settingsFilePath();
    QFile file(path);
    // Having no settings file is normal: the defaults come back without a diagnostic, unlike a
    // file that exists but cannot be opened.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        reportDiagnostic(shown(QT_TRANSLATE_NOOP(
                                   "SettingsFile",
                                   "%1: cannot be read (%2); its settings are not used"))
                             .arg(path, file.errorString()));
        return {};
    }
    SettingsFile settings = parseSettingsFile(QString::fromUtf8(file.readAll()));
    for (const SettingsProblem &problem : settings.problems) {
        // The line as written, a NUL byte or an escape sequence in it shown as \xHH.
        const QString text = QString::fromStdString(printableText(problem.text.toStdString()));
        // The reason may quote the user's own value, so it goes in together with the text in one
        // arg() call: a "%4" inside it is then not replaced.
        reportDiagnostic(shown(QT_TRANSLATE_NOOP("SettingsFile", "%1:%2: %3, line skipped: %4"))
                             .arg(path)
                             .arg(problem.line)
                             .arg(problem.reason, text));
    }
    return settings;
}

} // namespace serial
