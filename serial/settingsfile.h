#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

#include "serial/portnames.h"

namespace serial {

// A line of the settings file that says nothing the tool understands; it is skipped.
struct SettingsProblem
{
    int line = 0;    // counted from 1
    QString reason;  // what is wrong with it
    QString text;    // the line as written
};

// The user's settings file, ports.conf: one setting a line, blank lines and lines starting with
// # ignored, blanks around the key, the = and the value ignored.
//   COMn=DEVICE   the device that COMn (1 to 25) stands for; the path may hold blanks
//   log=DIR       the folder of the session log
//   log-limit=SIZE  how much the parts of a log (the session log, monitor's CSV) may take
//   lang=en|zh    the language of the window and the command line
//   echo=COMn     the adapter of COMn echoes: each request comes back before the reply
//   echo=DEVICE   the adapter that is DEVICE echoes, whichever port names it
// A later line for the same key replaces an earlier one; echo lines add up.
struct SettingsFile
{
    QMap<int, QString> ports;  // port number (1 means COM1) -> device, as written
    QString logDirectory;      // as written; empty when not set
    std::optional<std::uint64_t> logLimit;  // in bytes; none when not set
    QString language;          // "en", "zh" (as i18n::languageNamed takes them); empty when not set
    EchoingAdapters echoing;   // the echo lines, devices as written
    QList<SettingsProblem> problems;
};

// The settings a file's text holds.
SettingsFile parseSettingsFile(const QString &text);

// Where the settings file lives: vr2750k/ports.conf in the user's folder of settings.
QString settingsFilePath();

// The user's folder of settings, one file a platform: $XDG_CONFIG_HOME, with ~/.config in its
// place when that is unset or not an absolute path (settingsfolder_posix.cpp); the user's
// application-data folder, %APPDATA% (settingsfolder_windows.cpp).
QString configFolder();

// The settings file as it is now; a missing file holds no settings. Its problems (and a file that
// cannot be read) are reported on standard error, "PATH:LINE: REASON, line skipped: TEXT". Each
// program reads it once, as it starts (serial/ports.h hands its port settings down).
SettingsFile readSettingsFile();

} // namespace serial
