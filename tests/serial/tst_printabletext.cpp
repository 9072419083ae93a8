/*
 * Checks serial::printableText against a table of raw byte strings and the exact text expected for
 * each. Qt Test pairs the two slots by the _data suffix and runs printable() once per row. The
 * rows cluster at the edges of UTF-8, where a byte is either kept or escaped.
 */
#include <QTest>

#include "serial/printabletext.h"

// Text from outside the tool made safe for a terminal: every control character and every byte
// outside well-formed UTF-8 as \xHH, everything else as it is.
class TestPrintableText : public QObject
{
    Q_OBJECT

private slots:
    void printable_data();
    void printable();
};

void TestPrintableText::printable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("ASCII, a backslash and blanks")
        << QByteArray("a b\\c~") << QByteArray("a b\\c~");
    QTest::newRow("an escape sequence") << QByteArray("\x1b[31mX") << QByteArray("\\x1B[31mX");
    // The explicit length 8 keeps the bytes after the NUL, where a plain literal would end at "a".
    QTest::newRow("NUL, tab, newline, DEL")
        << QByteArray("a\0b\tc\nd\x7f", 8) << QByteArray("a\\x00b\\x09c\\x0Ad\\x7F");
    // Well-formed UTF-8, yet escaped byte by byte because the code points are controls.
    QTest::newRow("C1 controls, U+0080 and U+009F")
        << QByteArray("\xc2\x80\xc2\x9f") << QByteArray("\\xC2\\x80\\xC2\\x9F");
    QTest::newRow("U+00A0, the first after them")
        << QByteArray("\xc2\xa0") << QByteArray("\xc2\xa0");
    const QByteArray wide("\xc3\xa9\xe4\xb8\xb2\xf0\x9f\x98\x80");
    QTest::newRow("two, three and four bytes") << wide << wide;
    QTest::newRow("U+10FFFF, the last")
        << QByteArray("\xf4\x8f\xbf\xbf") << QByteArray("\xf4\x8f\xbf\xbf");
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80z") << QByteArray("a\\x80z");
    // C0 AF would decode to 0x2F, which has a one-byte form.
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << QByteArray("\\xC0\\xAF");
    QTest::newRow("an overlong three-byte form")
        << QByteArray("\xe0\x80\xaf") << QByteArray("\\xE0\\x80\\xAF");
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xED\\xA0\\x80");
    // F4 90 80 80 would decode to U+110000, one past the limit.
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xF4\\x90\\x80\\x80");
    QTest::newRow("cut short at the end") << QByteArray("ok\xe4\xb8") << QByteArray("ok\\xE4\\xB8");
    // E4 announces three bytes; the z that breaks off the sequence must survive unescaped.
    QTest::newRow("cut short before ASCII") << QByteArray("\xe4z") << QByteArray("\\xE4z");
    QTest::newRow("0xFF") << QByteArray("\xff") << QByteArray("\\xFF");
}

void TestPrintableText::printable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, shown);
    // The size goes along with the pointer so that an embedded NUL does not end the input.
    const std::string text = serial::printableText({bytes.constData(), std::size_t(bytes.size())});
    QCOMPARE(QByteArray::fromStdString(text), shown);
}

QTEST_GUILESS_MAIN(TestPrintableText)
#include "tst_printabletext.moc"
