#include "i18n/language.h"

#include "i18n/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace i18n {

namespace {

const QString kCatalogueName = QStringLiteral("vr2750k_");

bool loadCatalogue(QTranslator &translator, Language language)
{
    const QString folder = catalogueFolder();
    return !folder.isEmpty() && translator.load(kCatalogueName + catalogueCode(language), folder);
}

// The command line's translator: there is no application object to install it on.
std::unique_ptr<QTranslator> &ownTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

std::optional<Language> languageNamed(QStringView name)
{
    // The language alone, or followed by a region: "zh", "zh_CN", "zh-CN".
    if (name.size() < 2 || (name.size() > 2 && name.at(2) != u'_' && name.at(2) != u'-'))
        return std::nullopt;
    const QStringView base = name.left(2);
    if (base == u"zh")
        return Language::Chinese;
    if (base == u"en")
        return Language::English;
    return std::nullopt;
}

QString catalogueCode(Language language)
{
    switch (language) {
    case Language::Chinese: return QStringLiteral("zh_CN");
    case Language::English: return QStringLiteral("en");
    }
    Q_UNREACHABLE();
}

LocaleVariables localeVariables()
{
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG"), qEnvironmentVariable("LANGUAGE")};
}

Language chosenLanguage(Program program, std::optional<Language> option, QStringView setting,
                        const LocaleVariables &locale)
{
    if (option)
        return *option;
    if (const auto set = languageNamed(setting))
        return *set;
    QStringView name;
    for (const QString *variable : {&locale.lcAll, &locale.lcMessages, &locale.lang}) {
        if (!variable->isEmpty()) {
            name = *variable;
            break;
        }
    }
    // A locale name is language[_territory][.codeset][@modifier].
    const auto languagePart = [](QStringView locale) {
        qsizetype end = 0;
        while (end < locale.size() && locale.at(end) != u'.' && locale.at(end) != u'@')
            ++end;
        return locale.left(end);
    };
    const QStringView base = languagePart(name);
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return program == Program::Window ? Language::Chinese : Language::English;
    for (const QStringView entry : QStringView(locale.language).split(u':')) {
        if (const auto listed = languageNamed(languagePart(entry)))
            return *listed;
    }
    return languageNamed(base).value_or(Language::English);
}

QString catalogueFolder()
{
    const QString given = qEnvironmentVariable("VR2750K_TRANSLATIONS");
    if (!given.isEmpty())
        return given;
    const QString program = programFolder();
    for (const QString &folder : {program + QStringLiteral("/translations"),
                                  program + QStringLiteral("/../share/vr2750k/translations")}) {
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return {};
}

QStringList installLanguage(QCoreApplication &app, Language language)
{
    QStringList problems;
    auto *own = new QTranslator(&app);
    if (loadCatalogue(*own, language)) {
        QCoreApplication::installTranslator(own);
    } else {
        delete own;
        // The Chinese texts are the window's source texts: it needs no catalogue to show them.
        if (language != Language::Chinese)
            problems.append(QCoreApplication::translate("i18n", "the catalogue %1 is not installed; "
                                                                "the texts stay in Chinese")
                                .arg(kCatalogueName + catalogueCode(language) + QStringLiteral(".qm")));
    }
    // Qt's own texts (the standard dialog buttons) are English unless translated.
    if (language == Language::Chinese) {
        auto *qt = new QTranslator(&app);
        if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
            problems.append(QCoreApplication::translate("i18n", "Qt's Chinese translation is not "
                                                                "installed; standard buttons stay in "
                                                                "English"));
        }
    }
    return problems;
}

bool useLanguage(Language language)
{
    auto translator = std::make_unique<QTranslator>();
    if (!loadCatalogue(*translator, language)) {
        ownTranslator().reset();
        return false;
    }
    ownTranslator() = std::move(translator);
    return true;
}

QString qtext(const char *context, const char *source)
{
    if (const auto &translator = ownTranslator()) {
        const QString translated = translator->translate(context, source);
        return translated.isNull() ? QString::fromUtf8(source) : translated;
    }
    return QCoreApplication::translate(context, source);
}

std::string text(const char *context, const char *source)
{
    return qtext(context, source).toStdString();
}

} // namespace i18n
