#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

class QCoreApplication;

// The languages the tool speaks, and the catalogue of its texts in each.
//
// Every text has one source text, in the language it was first shown in: the window's texts in
// Chinese, the command line's in English. The catalogue of a language (vr2750k_<code>.qm) turns
// the source texts of the other language into it; a text it lacks is shown as its source text.
namespace i18n {

enum class Language { Chinese, English };

// The language a name gives: "zh" (also "zh_CN", "zh-CN"), "en" (also "en_US", ...); nothing for
// another name.
std::optional<Language> languageNamed(QStringView name);

// The language's code in catalogue file names: "zh_CN", "en".
QString catalogueCode(Language language);

// The program that speaks: the window, designed in Chinese, or the command line, written in
// English. They differ only where the locale names no language.
enum class Program { Window, CommandLine };

// The environment variables that name the locale, as a program was started with them; a variable
// that is not set is empty.
struct LocaleVariables {
    QString lcAll;       // LC_ALL
    QString lcMessages;  // LC_MESSAGES
    QString lang;        // LANG
    QString language;    // LANGUAGE: languages in the order wanted, separated by ':'
};

// This program's own.
LocaleVariables localeVariables();

// The language `program` speaks: `option` (--lang) when given; else `setting` (lang= of the
// settings file) when it names a language; else the locale's, read as gettext reads it. The first
// of LC_ALL, LC_MESSAGES and LANG that is not empty names the locale; unless that locale is C or
// POSIX (C.UTF-8 too), the first entry of LANGUAGE that names a language with a catalogue wins
// over it. Chinese for zh, English for en and for every other language; for C, POSIX or no locale
// at all the window's designed Chinese and the command line's English.
Language chosenLanguage(Program program, std::optional<Language> option, QStringView setting,
                        const LocaleVariables &locale);

// The folder of the catalogues: $VR2750K_TRANSLATIONS when set; else "translations" beside the
// program (the build tree); else ../share/vr2750k/translations from the program's folder (the
// installed tool). Empty when none exists.
QString catalogueFolder();

// Makes the window speak `language`: its catalogue, and Qt's own for the standard dialog buttons.
// Returns what could not be loaded, one line each, for standard error; nothing when all loaded.
QStringList installLanguage(QCoreApplication &app, Language language);

// For a program without an application object (the command line): `language` for text() below.
// False when its catalogue cannot be loaded; the source texts are shown then.
bool useLanguage(Language language);

// A text in the language chosen by useLanguage() (UTF-8), or by installLanguage() in a program
// with an application object; the source text when no catalogue has it.
std::string text(const char *context, const char *source);
QString qtext(const char *context, const char *source);

} // namespace i18n
