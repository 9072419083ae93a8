#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "i18n/language.h"
#include "registers/addresscheck.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"

// lupdate reads VR_TEXT_CONTEXT(name) as Q_DECLARE_TR_FUNCTIONS: the texts of tr() in that
// namespace are the catalogue's context `name`. It expands to nothing.
#define VR_TEXT_CONTEXT(name)

// The command line's texts. Their source texts are English, in the catalogue's context "cli":
// tr("...") where a text is shown, VR_TEXT("cli", "...") where a table holds it. Which language
// they are shown in: --lang; without it, the settings file's lang=; without that, the rule of the
// locale: English, with the refusals of a setting write, an address change and the calibration in
// the window's own Chinese where the locale that governs messages (LC_ALL, else LC_MESSAGES, else
// LANG) is Chinese. What scripts read (register names, profile keys, data lines, JSON and CSV, exit
// statuses) is no text of the catalogue and stays as it is.
namespace cli {

VR_TEXT_CONTEXT(cli)

// The language --lang gives, or none. Called before any text is shown; the settings file and the
// locale are read, and a catalogue loaded, only once a text needs them.
void chooseLanguage(std::optional<i18n::Language> given);

// Whether the texts are shown in Chinese (--lang zh, lang=zh); the rule of the locale is not that.
bool inChinese();
// Whether the refusals are shown in Chinese: in Chinese, or by the rule of the locale.
bool chineseRefusals();

// `text` with %1, %2, ... %9 replaced by `args` in turn; a place holder without an argument
// stays as it is.
std::string filled(std::string_view text, std::initializer_list<std::string> args);

// The translation of `source` in the context "cli" in the language chosen; `source` itself in
// English, which is the source language.
std::string translated(const char *source);

namespace detail {
inline std::string argumentText(std::string_view text)
{
    return std::string(text);
}
template <typename Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
std::string argumentText(Number n)
{
    return std::to_string(n);
}
} // namespace detail

// A text of the command line in the language chosen, its %1, %2, ... filled with `args` (texts
// and whole numbers): tr("cannot open %1: no such port", device).
template <typename... Args>
std::string tr(const char *source, const Args &...args)
{
    return filled(translated(source), {detail::argumentText(args)...});
}

std::string messageFor(registers::SettingRefusal refusal);
std::string messageFor(registers::AddressRefusal refusal);
std::string messageFor(registers::CalibrationRefusal refusal);

// The meaning of a Modbus exception code: "illegal data address".
std::string exceptionMeaning(int code);

} // namespace cli
