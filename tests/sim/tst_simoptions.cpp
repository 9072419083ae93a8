/*
 * Feeds argument lists, register text and log fields to the simulator's parsing and logging
 * functions and compares the results with values written out by hand. The slots whose names end in
 * _data fill tables, and Qt Test runs the slot of the same name once for each row. In the parsing
 * tables, a column with the expected start of the error message decides which way a row is
 * checked: empty means the input must be accepted and its values compared, otherwise it must be
 * refused. The log tests instead compare the finished text, either byte by byte or through Qt's
 * JSON reader. Each slot builds its own inputs, so none depends on another having run.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "sim/eventlog.h"
#include "sim/jsonline.h"
#include "sim/registerfile.h"
#include "sim/simoptions.h"

namespace {

// Turns the Qt strings of a table row into UTF-8 standard strings, in the same order, which is how
// parseOptions() is handed its arguments here.
std::vector<std::string> strings(const QStringList &list)
{
    std::vector<std::string> v;
    for (const QString &s : list)
        v.push_back(s.toStdString());
    return v;
}

// Joins the names in the order of the list, so parse() checks the order of the faults as well as
// their presence. An empty list gives an empty string, which is what rows without faults expect.
QString faultText(const std::vector<sim::FaultKind> &kinds)
{
    QStringList names;
    for (sim::FaultKind k : kinds) {
        const std::string_view name = sim::faultName(k);
        // The size is passed along because a string_view need not end with a zero byte.
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    return names.join(',');
}

} // namespace

// The simulator's command line, its register file and the lines of its log.
class tst_SimOptions : public QObject
{
    Q_OBJECT

private slots:
    // Rows that are refused still have to fill every column, so they carry "" and 0 after the
    // message. parse() returns before it looks at those.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");  // the start of the message; empty when accepted
        QTest::addColumn<QString>("addresses");  // the boards' addresses, comma-separated
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<int>("every");
        const QString none;
        // These are the defaults: one board at address 1, baud 0, no faults, every 1. Later rows
        // repeat them for whatever they don't set.
        QTest::newRow("nothing") << QStringList{} << none << "1" << 0 << "" << 1;
        QTest::newRow("--address 250 --baud 38400")
            << QStringList{"--address", "250", "--baud", "38400"} << none << "250" << 38400 << ""
            << 1;
        QTest::newRow("--address=7") << QStringList{"--address=7"} << none << "7" << 0 << "" << 1;
        QTest::newRow("--address 3,17,200: three boards")
            << QStringList{"--address", "3,17,200"} << none << "3,17,200" << 0 << "" << 1;
        // The list is neither sorted nor normalised: 200,3 must come back as 200,3.
        QTest::newRow("--address 200,3 keeps its order")
            << QStringList{"--address=200,3"} << none << "200,3" << 0 << "" << 1;
        QTest::newRow("--fault split,bad-crc --every 20")
            << QStringList{"--fault", "split,bad-crc", "--every", "20"} << none << "1" << 0
            << "split,bad-crc" << 20;
        // A second --fault appends to the first instead of replacing it. The row also mixes the
        // two ways to give a value, as the next argument and after an equals sign.
        QTest::newRow("--fault given twice adds up")
            << QStringList{"--fault", "truncate", "--fault=exception"} << none << "1" << 0
            << "truncate,exception" << 1;
        // The word stands for all eight names, in this fixed order. A new kind of fault that "all"
        // takes in has to be added here too.
        QTest::newRow("--fault all")
            << QStringList{"--fault", "all"} << none << "1" << 0
            << "no-reply,bad-crc,truncate,garbage-before,garbage-after,other-address,split,"
               "exception"
            << 1;
        // With the rows for 250 and 251 this pins the upper end of the range at 250, and 0 is
        // already too low while 1 is the default.
        QTest::newRow("--address 0") << QStringList{"--address", "0"} << "--address 0" << "" << 0
                                     << "" << 0;
        QTest::newRow("--address 251") << QStringList{"--address", "251"} << "--address 251" << ""
                                       << 0 << "" << 0;
        QTest::newRow("--address 1.5") << QStringList{"--address", "1.5"} << "--address 1.5"
                                       << "" << 0 << "" << 0;
        // One bad entry refuses the whole list, and the message quotes the list as it was typed,
        // not just the entry. The same holds for the empty entries and the 251 in the rows below.
        QTest::newRow("--address 3,3") << QStringList{"--address", "3,3"} << "--address 3,3"
                                       << "" << 0 << "" << 0;
        QTest::newRow("--address 3,,17") << QStringList{"--address", "3,,17"}
                                         << "--address 3,,17" << "" << 0 << "" << 0;
        QTest::newRow("--address 3,") << QStringList{"--address", "3,"} << "--address 3," << ""
                                      << 0 << "" << 0;
        QTest::newRow("--address 3,251") << QStringList{"--address", "3,251"}
                                         << "--address 3,251" << "" << 0 << "" << 0;
        QTest::newRow("--baud 100") << QStringList{"--baud", "100"} << "--baud 100" << "" << 0
                                    << "" << 0;
        QTest::newRow("--baud without a value") << QStringList{"--baud"}
                                                << "--baud needs a value" << "" << 0 << "" << 0;
        QTest::newRow("--fault bogus") << QStringList{"--fault", "split,bogus"}
                                       << "--fault split,bogus" << "" << 0 << "" << 0;
        QTest::newRow("--fault none") << QStringList{"--fault", "none"} << "--fault none" << ""
                                      << 0 << "" << 0;
        QTest::newRow("--every 0") << QStringList{"--every", "0"} << "--every 0" << "" << 0 << ""
                                   << 0;
        QTest::newRow("--rate 1.5") << QStringList{"--rate", "1.5"} << "--rate 1.5" << "" << 0
                                    << "" << 0;
        // The -1 is taken as the option's value although it begins with a dash, and is then
        // refused for being negative. The message quoting both shows that it was not read as an
        // option of its own.
        QTest::newRow("--flood -1") << QStringList{"--flood", "-1"} << "--flood -1" << "" << 0
                                    << "" << 0;
        QTest::newRow("--chunk -1") << QStringList{"--chunk", "-1"} << "--chunk -1" << "" << 0
                                    << "" << 0;
        QTest::newRow("--chunk 1001") << QStringList{"--chunk", "1001"} << "--chunk 1001" << ""
                                      << 0 << "" << 0;
        // The number has to take up the whole value. A parser that stops at the first letter would
        // accept this as 16.
        QTest::newRow("--chunk 16ms") << QStringList{"--chunk", "16ms"} << "--chunk 16ms" << ""
                                      << 0 << "" << 0;
        // Common number parsers read "nan" as a valid floating-point value, and every ordered
        // comparison with it is false, so a check such as "less than 0" alone would let it
        // through.
        QTest::newRow("--turnaround nan") << QStringList{"--turnaround", "nan"}
                                          << "--turnaround nan" << "" << 0 << "" << 0;
        QTest::newRow("--fixed=yes") << QStringList{"--fixed=yes"} << "--fixed takes no value"
                                     << "" << 0 << "" << 0;
        QTest::newRow("--link with an empty path") << QStringList{"--link", ""} << "--link " << ""
                                                   << 0 << "" << 0;
        QTest::newRow("unknown") << QStringList{"--fast"} << "unknown option --fast" << "" << 0
                                 << "" << 0;
        // The message quotes the argument whole, with its value, not only the part before the
        // equals sign.
        QTest::newRow("unknown with a value") << QStringList{"--fast=1"} << "unknown option --fast=1"
                                              << "" << 0 << "" << 0;
        QTest::newRow("-- is no option here") << QStringList{"--", "--fixed"} << "unknown option --"
                                              << "" << 0 << "" << 0;
        // As --fixed takes no value, the word after it is looked at as an argument of its own and
        // refused.
        QTest::newRow("a word that is no option") << QStringList{"--fixed", "link"}
                                                  << "unknown option link" << "" << 0 << "" << 0;
        QTest::newRow("-h=1") << QStringList{"-h=1"} << "unknown option -h=1" << "" << 0 << "" << 0;
        QTest::newRow("--echo=COM1") << QStringList{"--echo=COM1"} << "--echo takes no value" << ""
                                     << 0 << "" << 0;
        // 5 would be a valid address, but only 3 and 17 are on the line here, so the check depends
        // on --address as well.
        QTest::newRow("--read-only of no board on the line")
            << QStringList{"--address", "3,17", "--read-only", "5"}
            << "--read-only 5: expected the address of a board on the line" << "" << 0 << "" << 0;
        QTest::newRow("--read-only 17,17")
            << QStringList{"--address", "3,17", "--read-only", "17,17"} << "--read-only 17,17"
            << "" << 0 << "" << 0;
    }

    // Runs one row of parse_data(). Only the start of a message is compared, so the explanation
    // after it can be reworded without touching the table.
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QFETCH(QString, addresses);
        QFETCH(int, baud);
        QFETCH(QString, faults);
        QFETCH(int, every);
        std::string message;
        const std::optional<sim::SimOptions> o = sim::parseOptions(strings(args), message);
        if (!error.isEmpty()) {
            QVERIFY(!o);
            QVERIFY2(QString::fromStdString(message).startsWith(error), message.c_str());
            // There are no options to look at past this point: the optional is empty, and reading
            // through it would be undefined.
            return;
        }
        // A failed QVERIFY2 leaves the slot, so the lines below only run with options present. The
        // parser's own message is shown as the reason.
        QVERIFY2(o, message.c_str());
        QStringList got;
        for (int a : o->addresses)
            got << QString::number(a);
        QCOMPARE(got.join(','), addresses);
        QCOMPARE(o->baud, baud);
        QCOMPARE(faultText(o->faults), faults);
        QCOMPARE(o->every, every);
    }

    // Gives the remaining options in one command line, so it also shows that they can be combined
    // and that switches without a value don't swallow the argument after them.
    void parseTheRest()
    {
        std::string message;
        const std::optional<sim::SimOptions> o = sim::parseOptions(
            strings({"--link", "/tmp/x", "--log=/tmp/y", "--registers", "/tmp/z", "--seed", "99",
                     "--fixed", "--cold", "--rate", "0.05", "--split-pause", "7.5", "--flood",
                     "30", "--turnaround", "0", "--chunk", "16", "--echo", "--ignore-writes",
                     "--standard-answers"}),
            message);
        QVERIFY2(o, message.c_str());
        QVERIFY(o->echo && o->ignoreWrites && o->standardAnswers);
        QCOMPARE(o->link, std::string("/tmp/x"));
        QCOMPARE(o->logFile, std::string("/tmp/y"));
        QCOMPARE(o->registersFile, std::string("/tmp/z"));
        QCOMPARE(o->seed, std::uint64_t(99));
        // --help was not given, so its flag has to stay off while its neighbours are set.
        QVERIFY(o->fixed && o->cold && !o->help);
        // Comparing with a filled optional also fails when the rate was left unset.
        QCOMPARE(o->rate, std::optional<double>(0.05));
        QCOMPARE(o->splitPauseMs, 7.5);
        QCOMPARE(o->floodSeconds, 30.0);
        QCOMPARE(o->turnaroundNs(), 0);
        // Milliseconds become nanoseconds: 16 x 1,000,000 = 16,000,000.
        QCOMPARE(o->chunkNs(), 16000000);
        // Fractions of a millisecond must survive: 0.5 x 1,000,000 = 500,000. Cutting the value to
        // whole milliseconds first would give 0.
        QCOMPARE(sim::parseOptions({"--chunk=0.5"}, message)->chunkNs(), 500000);
        QCOMPARE(sim::parseOptions({}, message)->chunkNs(), 0);  // byte by byte
    }

    // --read-only names boards of --address, given before it or after.
    void readOnlyBoards()
    {
        // With --read-only first, its boards can only be checked once all arguments are read.
        // Checked on the spot, 200 and 3 would be held against the default address 1 and refused.
        std::string message;
        const std::optional<sim::SimOptions> o = sim::parseOptions(
            strings({"--read-only", "200,3", "--address", "3,17,200"}), message);
        QVERIFY2(o, message.c_str());
        // The boards keep the order of --read-only, not that of --address. The parentheses keep
        // the macro from splitting the braces at their comma.
        QCOMPARE(o->readOnly, (std::vector<int>{200, 3}));
        QVERIFY(sim::parseOptions({}, message)->readOnly.empty());
    }

    // An error names the line it was found on, counted from 1. The accepted rows list only the
    // registers they change, as pairs.
    void registerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<int>>("changed");  // register, word, register, word ...
        // A negative value is stored as its 16-bit two's complement: -150 becomes 65536 - 150 =
        // 65386. Hexadecimal 0x1388 is 5000. Blank lines, comments, leading blanks and tabs
        // between the fields are all allowed.
        QTest::newRow("decimal, hex, negative, comments")
            << "# start values\n0 2000\n\n3 -150   # below zero\n23 0x1388\n 9\t65535\n"
            << QString() << QList<int>{0, 2000, 3, 65386, 23, 5000, 9, 65535};
        // Read as octal, as C does with a leading zero, 010000 would be 4096.
        QTest::newRow("leading zeros are decimal") << "8 010000\n" << QString()
                                                   << QList<int>{8, 10000};
        // The lowest value taken, stored as 32768. The text has no line break at its end, which
        // must not matter.
        QTest::newRow("-32768") << "1 -32768" << QString() << QList<int>{1, 32768};
        // The last register is 23. The first line is good, so this row also shows that
        // registerText() finds no change from lines before the bad one.
        QTest::newRow("register 24") << "0 1\n24 1\n" << "line 2" << QList<int>{};
        QTest::newRow("65536") << "0 65536" << "line 1" << QList<int>{};
        QTest::newRow("-32769") << "0 -32769" << "line 1" << QList<int>{};
        QTest::newRow("no value") << "5" << "line 1" << QList<int>{};
        QTest::newRow("three fields") << "5 1 2" << "line 1" << QList<int>{};
        QTest::newRow("letters") << "x 1" << "line 1" << QList<int>{};
        QTest::newRow("fraction") << "5 1.5" << "line 1" << QList<int>{};
    }

    void registerText()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QList<int>, changed);
        sim::RegisterWords words{};
        // None of the rows expects the value 7, so a register that was wrongly cleared or
        // overwritten shows up. Starting from zeros would hide one that was cleared.
        words.fill(7);
        const sim::RegisterWords before = words;
        std::string message;
        const bool ok = sim::parseRegisterText(text.toStdString(), words, message);
        QCOMPARE(ok, error.isEmpty());
        if (!ok) {
            QVERIFY2(QString::fromStdString(message).startsWith(error), message.c_str());
            QVERIFY(words == before);  // nothing taken from a bad file
            return;
        }
        sim::RegisterWords expected = before;
        // Walks the list two at a time, register then word, so a row must hold an even number of
        // entries.
        for (qsizetype i = 0; i < changed.size(); i += 2)
            expected[std::size_t(changed[i])] = std::uint16_t(changed[i + 1]);
        // Compares the whole array: registers the text does not name must still hold 7.
        QVERIFY(words == expected);
    }

    // Writes two events into a stream in memory and compares the whole text, so the order of the
    // fields, the spacing and the line break after each event all count.
    void logLines()
    {
        char *buffer = nullptr;
        std::size_t size = 0;
        // The C library sets buffer and size when the stream is flushed or closed, so neither may
        // be read before that. The buffer is then the caller's to free.
        std::FILE *out = open_memstream(&buffer, &size);
        QVERIFY(out);
        {
            // Monotonic 5 s is 1970-01-01T00:00:01 UTC here.
            sim::EventLog log(out, 5'000'000'000, 1'000'000'000);
            const std::uint8_t bytes[] = {0x01, 0x0A, 0xFF};
            // The event comes 1999 ns after the start, so its time of day is 1.000001999 s. Both
            // times are cut to microseconds, giving .000001 where rounding would give .000002.
            // write() returns the event's sequence number, starting at 1.
            QCOMPARE(log.write("request", 5'000'001'999,
                               sim::JsonLine().hex("hex", bytes, 3).text("outcome", "read")),
                     1L);
            // 6.25 s is 1.25 s after the start at 5 s, and the wall clock began at 1 s, hence
            // 00:00:02.250000. The "end" field is printed as plain seconds, 7.000000, without
            // being turned into a date.
            QCOMPARE(log.write("stop", 6'250'000'000,
                               sim::JsonLine().text("path", "a\"b\\c\n").number("n", -3)
                                   .numbers("pieces", {3, 4}).seconds("end", 7'000'000'000)
                                   .boolean("paced", false).real("rate", 0.05)),
                     2L);
        }
        // The block above has ended, so the log is destroyed before its stream is closed. Closing
        // also brings buffer and size up to date for the next line.
        std::fclose(out);
        const QString text = QString::fromUtf8(buffer, qsizetype(size));
        // Freed only now that fromUtf8() has made its own copy of the text.
        std::free(buffer);
        QCOMPARE(text,
                 QString("{\"seq\":1,\"event\":\"request\",\"mono\":5.000001,"
                         "\"time\":\"1970-01-01T00:00:01.000001Z\",\"hex\":\"01 0A FF\","
                         "\"outcome\":\"read\"}\n"
                         "{\"seq\":2,\"event\":\"stop\",\"mono\":6.250000,"
                         "\"time\":\"1970-01-01T00:00:02.250000Z\","
                         "\"path\":\"a\\\"b\\\\c\\u000a\","
                         "\"n\":-3,\"pieces\":[3,4],\"end\":7.000000,\"paced\":false,"
                         "\"rate\":0.05}\n"));
    }

    // Valid UTF-8 has to come through unchanged, while each byte that is not part of a valid
    // sequence becomes one U+FFFD. The number of replacement characters in a row is therefore the
    // number of bad bytes.
    void textIsAlwaysUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");  // the text a JSON reader finds
        QTest::newRow("plain") << QByteArray("/tmp/COM1") << QString("/tmp/COM1");
        QTest::newRow("UTF-8 kept") << QByteArray("/tmp/\xe4\xb8\xb2\xe5\x8f\xa3")
                                    << QString::fromUtf8("/tmp/\u4e32\u53e3");
        QTest::newRow("four-byte UTF-8 kept") << QByteArray("\xf0\x9f\x94\x8c")
                                              << QString::fromUtf8("\U0001F50C");
        // The literal is split because a hex escape takes in every hex digit that follows, so the
        // 1 would become part of it.
        QTest::newRow("stray byte") << QByteArray("COM\xff" "1") << QString("COM\ufffd" "1");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QString("caf\ufffd");
        // The first two bytes of a three-byte character: each is replaced by itself, not the pair
        // by one.
        QTest::newRow("cut short at the end") << QByteArray("a\xe4\xb8")
                                              << QString("a\ufffd\ufffd");
        // Decoded loosely these two bytes give "/", which UTF-8 only allows as the single byte
        // 0x2F.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString("\ufffd\ufffd");
        // Follows the three-byte pattern but stands for U+D800, half of a surrogate pair, which
        // UTF-8 does not allow.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80")
                                   << QString("\ufffd\ufffd\ufffd");
        // Would be U+110000, the first value past the end of Unicode.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                         << QString("\ufffd\ufffd\ufffd\ufffd");
    }

    // Reads the object back with Qt's JSON parser, which reports an error for invalid UTF-8.
    // Comparing the decoded value leaves JsonLine free to escape a character or write it directly.
    void textIsAlwaysUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const std::string object =
            sim::JsonLine().text("link", std::string_view(bytes.constData(), bytes.size()))
                .object();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(object), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(doc.object().value("link").toString(), expected);
    }
};

QTEST_APPLESS_MAIN(tst_SimOptions)
#include "tst_simoptions.moc"
