#include "tests/i18n/cataloguecheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace cataloguecheck {

namespace {

struct Message {
    QString source;
    bool numerus = false;
    bool hasTranslation = false;
    QString type;       // the translation's type attribute: "unfinished", ...
    QStringList forms;  // the translation, or its numerus forms
};

Message readMessage(QXmlStreamReader &xml)
{
    Message m;
    m.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
    while (xml.readNextStartElement()) {
        if (xml.name() == u"source") {
            m.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            m.hasTranslation = true;
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            if (m.numerus) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"numerusform")
                        m.forms.append(xml.readElementText());
                    else
                        xml.skipCurrentElement();
                }
            } else {
                m.forms.append(xml.readElementText());
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return m;
}

QStringList faultsOf(const Message &m, i18n::Language language)
{
    QStringList faults;
    const bool english = language == i18n::Language::English;
    const bool empty = std::all_of(m.forms.cbegin(), m.forms.cend(),
                                   [](const QString &form) { return form.isEmpty(); });
    if (english) {
        if (!m.hasTranslation)
            faults.append(QStringLiteral("no translation"));
        else if (empty)
            faults.append(QStringLiteral("empty translation"));
        if (m.type == u"unfinished")
            faults.append(QStringLiteral("marked unfinished"));
        if (std::any_of(m.forms.cbegin(), m.forms.cend(), holdsChinese))
            faults.append(QStringLiteral("Chinese in the English translation"));
    }
    const auto listed = [](const QStringList &markers) {
        return markers.isEmpty() ? QStringLiteral("none") : markers.join(u' ');
    };
    const QStringList wanted = placeholders(m.source);
    for (const QString &form : m.forms) {
        const QStringList kept = placeholders(form);
        if (!form.isEmpty() && kept != wanted) {
            faults.append(QStringLiteral("placeholders %1 in the source, %2 in the translation")
                              .arg(listed(wanted), listed(kept)));
            break;
        }
    }
    return faults;
}

} // namespace

Report check(const QString &path, i18n::Language language)
{
    Report report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return report;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            const Message m = readMessage(xml);
            if (m.type == u"obsolete" || m.type == u"vanished")
                continue;
            ++report.messages;
            const QStringList faults = faultsOf(m, language);
            if (!faults.isEmpty())
                report.faults.append(
                    QStringLiteral("%1: %2: %3").arg(context, m.source, faults.join(u", ")));
        }
    }
    if (xml.hasError())
        report.error = QStringLiteral("%1:%2: %3")
                           .arg(path, QString::number(xml.lineNumber()), xml.errorString());
    return report;
}

bool holdsChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9fff)
            || (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
    });
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?([1-9][0-9]?|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text)) {
        const QString placeholder = u'%' + match.captured(1);
        if (!found.contains(placeholder))
            found.append(placeholder);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace cataloguecheck
