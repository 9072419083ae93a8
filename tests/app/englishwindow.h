#pragma once

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <vector>

#include "i18n/language.h"

// What the tests of the English window share: the English catalogue as the source tree holds it
// (VR_EN_CATALOGUE), and the language of the test's application.

// The finished translations of a .ts file by context and source text.
struct Catalogue {
    QMap<QPair<QString, QString>, QString> translations;

    static Catalogue read(const QString &path)
    {
        Catalogue catalogue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("cannot read %s", qPrintable(path));
            return catalogue;
        }
        QXmlStreamReader xml(&file);
        QString context, source, translation;
        bool finished = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"name") {
                    context = xml.readElementText();
                } else if (xml.name() == u"source") {
                    source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    const auto type = xml.attributes().value(QStringLiteral("type"));
                    finished = type.isEmpty();
                    translation = xml.readElementText();
                }
            } else if (xml.isEndElement() && xml.name() == u"message") {
                if (finished && !translation.isEmpty())
                    catalogue.translations.insert({context, source}, translation);
                source.clear();
                translation.clear();
            }
        }
        if (xml.hasError())
            qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
        return catalogue;
    }

    static const Catalogue &english()
    {
        static const Catalogue catalogue = read(QStringLiteral(VR_EN_CATALOGUE));
        return catalogue;
    }

    // The finished translation of `source` in `context`; empty when there is none.
    QString translation(const QString &context, const QString &source) const
    {
        return translations.value({context, source});
    }

    // Whether `text` is one of the translations, each %n of it standing for a text without
    // Chinese.
    bool holds(const QString &text) const
    {
        if (m_patterns.empty()) {
            static const QRegularExpression placeholder(QStringLiteral(R"(\\%[1-9])"));
            for (const QString &t : translations) {
                QString pattern = QRegularExpression::escape(t);
                pattern.replace(placeholder,
                                QStringLiteral("([^\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]+)"));
                m_patterns.emplace_back(QRegularExpression::anchoredPattern(pattern));
            }
        }
        for (const QRegularExpression &pattern : m_patterns) {
            if (pattern.match(text).hasMatch())
                return true;
        }
        return false;
    }

private:
    mutable std::vector<QRegularExpression> m_patterns;
};

// Whether a text shown is data rather than words: blank, numbers, hex bytes, a port name, a
// device path.
inline bool isData(const QString &text)
{
    static const QRegularExpression data(QStringLiteral(
        R"(^(\s*|[-+]?[0-9.]+|(?=.*[0-9])[0-9A-Fa-f]{2}( [0-9A-Fa-f]{2})*|COM[0-9]+|/\S+)$)"));
    return data.match(text).hasMatch();
}

// Makes the test's application speak `language` as the tool's does (i18n::installLanguage), the
// translators of an earlier language removed first.
inline void speak(i18n::Language language)
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    const QStringList problems = i18n::installLanguage(*qApp, language);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}
