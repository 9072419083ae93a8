/*
 * Checks how command line words are cut into tokens and how comma-separated lists are split. The
 * helper tokens() runs a cmdline::Parser over a row's words with a fixed table of three options
 * and writes each token as one line of text. A row can so state what it expects as plain strings,
 * and a failure shows the line that differs.
 */
#include <QTest>

#include "cmdline/arguments.h"

namespace {

std::vector<std::string> strings(const QStringList &list)
{
    std::vector<std::string> v;
    for (const QString &s : list)
        v.push_back(s.toStdString());
    return v;
}

// Each token as one word: "option --port=COM3", "argument read", "unknown --fast".
QStringList tokens(const QStringList &words, bool dashDashEnds)
{
    // Indexed by t.kind below, so the order has to follow the enumerators of the token's kind; one
    // inserted between them shifts the words, one added at the end reads past the array.
    static const char *const kinds[] = {"option", "argument", "unknown", "missing", "unwanted"};
    cmdline::Parser parser(strings(words),
                           cmdline::inTable({{"--port", cmdline::Takes::Value},
                                             {"-v", cmdline::Takes::Nothing},
                                             {"--json", cmdline::Takes::Nothing}}),
                           cmdline::Rules{dashDashEnds});
    QStringList seen;
    // done() has to be true already when nothing but a closing -- is left, or the loop would add a
    // line for it.
    while (!parser.done()) {
        const cmdline::Token t = parser.next();
        QString line = QString::fromLatin1(kinds[t.kind]) + ' ' + QString::fromStdString(t.name);
        // An option with an empty value reads the same here as one without a value.
        if (t.kind == cmdline::Token::Option && !t.value.empty())
            line += '=' + QString::fromStdString(t.value);
        // The text in brackets appears when the word held more than the name, as in --port=COM3. A
        // value given as the next word leaves text and name equal.
        if (t.text != t.name)
            line += " (" + QString::fromStdString(t.text) + ')';
        seen << line;
    }
    return seen;
}

} // namespace

class tst_Arguments : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("dashDashEnds");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("nothing") << QStringList{} << true << QStringList{};
        QTest::newRow("options and arguments in any order")
            << QStringList{"-v", "read", "--port", "COM3", "x"} << true
            << QStringList{"option -v", "argument read", "option --port=COM3",
                           "argument x"};
        QTest::newRow("--port=COM3")
            << QStringList{"--port=COM3"} << true << QStringList{"option --port=COM3 (--port=COM3)"};
        QTest::newRow("the value is the next word, whatever it looks like")
            << QStringList{"--port", "--json"} << true
            << QStringList{"option --port=--json"};
        // A dash alone is an argument too, like one before a digit or a point.
        QTest::newRow("negative numbers are arguments")
            << QStringList{"-1.25", "-.5", "-"} << true
            << QStringList{"argument -1.25", "argument -.5", "argument -"};
        // An unknown option does not end the parsing, nor does it claim the word after it: the 2
        // comes out as an argument.
        QTest::newRow("unknown, its value not taken")
            << QStringList{"--fast=1", "-x", "2"} << true
            << QStringList{"unknown --fast (--fast=1)", "unknown -x", "argument 2"};
        // The word is not split at the =, so it is looked up whole as -v=1 and not found.
        QTest::newRow("a short option keeps its =") << QStringList{"-v=1"} << true
                                                    << QStringList{"unknown -v=1"};
        QTest::newRow("a value missing at the end") << QStringList{"read", "--port"} << true
                                                    << QStringList{"argument read", "missing --port"};
        QTest::newRow("a value where none goes") << QStringList{"--json=yes"} << true
                                                 << QStringList{"unwanted --json (--json=yes)"};
        // The first -- is swallowed; the second comes after the end of the options and is an
        // argument like any other.
        QTest::newRow("-- ends the options")
            << QStringList{"-v", "--", "--json", "--"} << true
            << QStringList{"option -v", "argument --json", "argument --"};
        QTest::newRow("-- last is nothing") << QStringList{"read", "--"} << true
                                            << QStringList{"argument read"};
        // With dashDashEnds false the -- is looked up like an option, and --json after it still
        // counts as one.
        QTest::newRow("-- as a word where it ends nothing")
            << QStringList{"--", "--json"} << false << QStringList{"unknown --", "option --json"};
    }

    void parse()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, dashDashEnds);
        QFETCH(QStringList, tokens);
        // The leading :: reaches the helper function, which the fetched list of the same name
        // hides here.
        QCOMPARE(::tokens(words, dashDashEnds), tokens);
    }

    void commaList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one") << "9600" << QStringList{"9600"};
        QTest::newRow("three") << "3,17,200" << QStringList{"3", "17", "200"};
        // Four commas make five items, the empty ones at both ends included.
        QTest::newRow("empty items are kept") << ",a,,b," << QStringList{"", "a", "", "b", ""};
        QTest::newRow("nothing is one empty item") << "" << QStringList{""};
    }

    void commaList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QStringList got;
        for (const std::string &item : cmdline::commaList(text.toStdString()))
            got << QString::fromStdString(item);
        QCOMPARE(got, items);
    }
};

QTEST_APPLESS_MAIN(tst_Arguments)
#include "tst_arguments.moc"
