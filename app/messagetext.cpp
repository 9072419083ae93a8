#include "app/messagetext.h"

namespace messagetext {

namespace {

constexpr QChar kWordJoiner(0x2060);
constexpr QChar kBreak(0x200B);  // zero-width space
// A blank inside a word: Qt breaks a line at any space, joiners or not, but not at this one.
constexpr QChar kJoinedBlank(0x00A0);

bool isWordCharacter(QChar c)
{
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber() || QStringView(u"_.~/=+@%-").contains(c);
    return c == u'…';
}

bool isIdeograph(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

// The end of the word that starts at `start`: its characters, then Chinese right after a '='.
qsizetype wordEnd(const QString &text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && isWordCharacter(text.at(end)))
        ++end;
    if (end > start && text.at(end - 1) == u'=') {
        while (end < text.size() && isIdeograph(text.at(end)))
            ++end;
    }
    return end;
}

bool isOption(QStringView word)
{
    const QStringView name = word.startsWith(u"--") ? word.mid(2) : word.mid(1);
    return word.startsWith(u'-') && !name.isEmpty() && name.at(0).isLetter()
        && name.at(0).unicode() < 0x80;
}

bool isOptionValue(QChar first)
{
    return (first.unicode() < 0x80 && (first.isUpper() || first.isDigit())) || first == u'/'
        || first == u'~';
}

} // namespace

QList<Span> wholeWords(const QString &text)
{
    QList<Span> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordCharacter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = wordEnd(text, i);
        while (end > i && text.at(end - 1) == u'.')
            --end;
        const QStringView word = QStringView(text).mid(i, end - i);
        if (isOption(word) && end + 1 < text.size() && text.at(end) == u' '
            && isOptionValue(text.at(end + 1))) {
            end = wordEnd(text, end + 1);
            while (text.at(end - 1) == u'.')
                --end;
        }
        if (isOption(word) || word.contains(u'/') || word.contains(u'='))
            words.append({i, end - i});
        i = std::max(end, wordEnd(text, i));
    }
    return words;
}

QString keptWhole(const QString &text, PathBreaks breaks)
{
    QString marked;
    marked.reserve(text.size() * 2);
    qsizetype done = 0;
    for (const Span &word : wholeWords(text)) {
        marked += QStringView(text).mid(done, word.start - done);
        for (qsizetype k = word.start; k < word.start + word.length; ++k) {
            const QChar c = text.at(k);
            if (k > word.start) {
                // After a '/' that ends a folder's name: not the one that starts the path.
                const bool slash = text.at(k - 1) == u'/' && k - 1 > word.start
                    && !QStringView(u"=~/").contains(text.at(k - 2));
                marked += breaks == PathBreaks::AtSlashes && slash ? kBreak : kWordJoiner;
            }
            marked += c == u' ' ? kJoinedBlank : c;
        }
        done = word.start + word.length;
    }
    marked += QStringView(text).mid(done);
    return marked;
}

QString readable(const QString &marked)
{
    QString text = marked;
    const QChar blank[] = {kWordJoiner, kJoinedBlank, kWordJoiner};
    text.replace(QString(blank, 3), QStringLiteral(" "));
    text.remove(kWordJoiner);
    text.remove(kBreak);
    return text;
}

} // namespace messagetext
