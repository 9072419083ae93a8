/*
 * Chooses the language of the command line's messages and builds them. The choice is stored first
 * and turned into a language only when a text first asks for it; the catalogue is loaded in the
 * same lazy way. Every message then passes through one lookup that falls back to the source text
 * and returns a pattern with place holders, filled when it is converted to a string. Refusals take
 * a second path: in Chinese they come from the register code's own texts, otherwise from the
 * English given here.
 */
#include "cli/texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "i18n/systemerror.h"
#include "i18n/textmark.h"

namespace cli {

namespace {

// The language the command line gave, and the settings file's lang=, as main read them.
struct LanguageChoice {
    std::optional<i18n::Language> given;
    QString setting;
};

// A static inside the function is built at first use, so it exists however early a caller asks for
// it.
LanguageChoice &languageChoice()
{
    static LanguageChoice choice;
    return choice;
}

// The language chosen, decided once, when the first text needs it.
i18n::Language speech()
{
    // Initialised once for the whole run: a chooseLanguage() after the first text no longer
    // changes anything.
    static const i18n::Language chosen = [] {
        const LanguageChoice &choice = languageChoice();
        return i18n::chosenLanguage(i18n::Program::CommandLine, choice.given, choice.setting,
                                    i18n::localeVariables());
    }();
    return chosen;
}

// The catalogue of the language chosen, loaded at the first text that needs it.
bool catalogueLoaded()
{
    // The result is remembered even when loading fails, so the warning appears once and later
    // texts quietly fall back to their source.
    static const bool loaded = [] {
        const i18n::Language language = speech();
        if (i18n::useLanguage(language))
            return true;
        std::fprintf(stderr, "vr2750k: the catalogue vr2750k_%s.qm is not installed; the texts "
                             "stay as they are written\n",
                     i18n::catalogueCode(language).toUtf8().constData());
        return false;
    }();
    return loaded;
}

// A refusal: the window's Chinese text (registers/), or the command line's English. Its English
// source has no Chinese of its own in the catalogue: the window's text is that.
template <typename Refusal>
std::string localised(Refusal refusal, const char *english)
{
    // The Chinese branch passes the refusal value itself and ignores `english`, so a new refusal
    // needs a text in both places.
    return chineseRefusals() ? std::string(registers::refusalText(refusal)) : say("cli", english);
}

} // namespace

void chooseLanguage(std::optional<i18n::Language> given, const QString &setting)
{
    // Only stores the values. `given` may be empty; chosenLanguage() then gets the setting and the
    // locale to decide by.
    languageChoice() = {given, setting};
}

bool chineseRefusals()
{
    return speech() == i18n::Language::Chinese;
}

std::string filled(std::string_view text, const std::vector<std::string> &args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // One digit is read, so "%12" is place holder 1 followed by a "2". A "%" at the very end
        // is copied as it is.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = std::size_t(text[i + 1] - '1');
            // With two arguments, "%1 of %3" fills %1 and leaves "%3" standing, since index 2 is
            // not below 2.
            if (n < args.size()) {
                // The argument goes straight to the output and is not scanned again; the extra
                // step skips the digit.
                out += args[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Text say(const char *context, const char *source)
{
    // Reading the settings file and the catalogue leaves errno as it was, for the message's
    // strerror(errno).
    const int error = errno;
    // The command line's own texts and the system's reasons are English sources.
    const bool ownText =
        std::strcmp(context, "cli") == 0 || std::strcmp(context, "SystemError") == 0;
    // The order of the tests matters: English texts of the command line stop at the first one, so
    // they neither load a catalogue nor warn of a missing one. Window texts have Chinese sources
    // and need the catalogue in English too.
    Text text((ownText && speech() == i18n::Language::English) || !catalogueLoaded()
                  ? std::string(source)
                  : i18n::text(context, source));
    // Restored only after the lookup, which may have opened files and changed errno.
    errno = error;
    return text;
}

std::string systemError(int error)
{
    // A null source means the catalogue has no entry for this error number.
    if (const char *source = i18n::systemErrorSource(error))
        return say("SystemError", source);
    return i18n::englishSystemError(error);
}

std::string windowText(const char *context, const char *source)
{
    // An empty source, such as the unit of a register without one, stays empty and is not looked
    // up.
    if (chineseRefusals() || *source == '\0')
        return source;
    return say(context, source);
}

std::string messageFor(registers::SettingRefusal refusal)
{
    using R = registers::SettingRefusal;
    // There is no default case, so a compiler can warn when a new refusal is left out; the empty
    // return below covers values outside the enumeration.
    switch (refusal) {
    case R::NotNumeric:
        return localised(refusal, VR_TEXT("cli", "the value is not a number (write it as 12, -3.5 or 0.25)"));
    case R::OutOfBound:
        return localised(refusal, VR_TEXT("cli", "the value is out of range: this setting takes -10 to 10"));
    case R::WordRange:
        return localised(refusal, VR_TEXT("cli", "the value is out of range and cannot be written to the board"));
    case R::BadStation:
        return localised(refusal, VR_TEXT("cli", "the device address is not valid"));
    }
    return {};
}

std::string messageFor(registers::AddressRefusal refusal)
{
    using R = registers::AddressRefusal;
    switch (refusal) {
    case R::BadOld:
        return localised(refusal, VR_TEXT("cli", "the old device address is not valid"));
    case R::BadNew:
        return localised(refusal, VR_TEXT("cli", "the new device address is not valid"));
    // Both refusals share one English text, yet each passes its own value on for the Chinese one.
    case R::Zero:
    case R::OutOfRange:
        return localised(refusal, VR_TEXT("cli", "give a valid device address, 1 to 250"));
    }
    return {};
}

std::string messageFor(registers::CalibrationRefusal refusal)
{
    using R = registers::CalibrationRefusal;
    switch (refusal) {
    case R::NotNumeric:
        return localised(refusal, VR_TEXT("cli", "a voltage or resistance is not a number"));
    case R::DivideByZero:
        return localised(refusal, VR_TEXT("cli", "the divisor must not be zero (the two voltages are equal)"));
    case R::ResultRange:
        return localised(refusal, VR_TEXT("cli", "the result is out of range"));
    }
    return {};
}

std::string exceptionMeaning(int code)
{
    // Codes without a case, such as 0, 7 and 9, end as "unknown exception".
    switch (code) {
    case 1: return say("cli", "illegal function");
    case 2: return say("cli", "illegal data address");
    case 3: return say("cli", "illegal data value");
    case 4: return say("cli", "server device failure");
    case 5: return say("cli", "acknowledge");
    case 6: return say("cli", "server device busy");
    case 8: return say("cli", "memory parity error");
    case 10: return say("cli", "gateway path unavailable");
    case 11: return say("cli", "gateway target device failed to respond");
    }
    return say("cli", "unknown exception");
}

} // namespace cli
