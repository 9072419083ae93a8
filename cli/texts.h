#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "i18n/language.h"
#include "registers/addresscheck.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"

// The command line's texts. Their source texts are English, in the catalogue's context "cli":
// say("cli", "...") where a text is shown (lupdate reads `say` as QT_TRANSLATE_NOOP, so the call
// closes after the source text and its arguments follow as .arg()), or VR_TEXT("cli", "...")
// where a table holds it and say("cli", text) where it is shown. Which language they are shown
// in: --lang; without it, the settings file's lang=; without that, the locale's, as the window
// reads it (i18n::chosenLanguage), English for C, POSIX or no locale. In Chinese the refusals of a
// setting write, an address change and the calibration are the window's own Chinese texts. What
// scripts read (register names, profile keys, data lines, JSON and CSV, exit statuses) is no text
// of the catalogue and stays as it is.
namespace cli {

// The language --lang gives, or none, and the settings file's lang= (empty when not set), as the
// program read them at its start. Called before any text is shown; the locale is read, and a
// catalogue loaded, only once a text needs them.
void chooseLanguage(std::optional<i18n::Language> given, const QString &setting);

// Whether the refusals are shown in the window's Chinese: the language chosen is Chinese.
bool chineseRefusals();

// `text` with %1, %2, ... %9 replaced by `args` in turn, in one pass (an argument's own "%1"
// stays); a place holder without an argument stays as it is.
std::string filled(std::string_view text, const std::vector<std::string> &args);

// A text in the language chosen, its place holders filled by arg() in turn:
// say("cli", "cannot open %1: %2").arg(device).arg(why).
class Text final
{
public:
    explicit Text(std::string pattern) : m_pattern(std::move(pattern)) {}

    Text &arg(std::string_view value)
    {
        m_args.emplace_back(value);
        return *this;
    }
    Text &arg(const Text &value) { return arg(value.str()); }
    template <typename Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
    Text &arg(Number n)
    {
        m_args.push_back(std::to_string(n));
        return *this;
    }

    std::string str() const { return filled(m_pattern, m_args); }
    operator std::string() const { return str(); }

private:
    std::string m_pattern;
    std::vector<std::string> m_args;
};

// The text `source` of the catalogue's `context` in the language chosen; where the catalogue has
// none, `source` itself. The command line's own texts (context "cli") are English sources: in
// English they need no catalogue. errno is left as it was.
Text say(const char *context, const char *source);

// The system's reason for the error number `error` in the language chosen: the catalogue's text
// for a common one (i18n/systemerror.h), the system's English otherwise. errno is left as it was.
std::string systemError(int error);

// A text of the window's (its source is Chinese: a register's caption or unit, context
// "Registers") as the command line shows it: as it is where the refusals are the window's Chinese
// (chineseRefusals), else in the English the English window shows, from the catalogue.
std::string windowText(const char *context, const char *source);

std::string messageFor(registers::SettingRefusal refusal);
std::string messageFor(registers::AddressRefusal refusal);
std::string messageFor(registers::CalibrationRefusal refusal);

// The meaning of a Modbus exception code: "illegal data address".
std::string exceptionMeaning(int code);

} // namespace cli
