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

// The language's short name, as --lang and the settings file's lang= take it: "zh", "en".
QString languageName(Language language);

// The language's code in catalogue file names: "zh_CN", "en".
QString catalogueCode(Language language);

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
