/*
 * Fixes which texts count as numbers, which double each one yields, and how a double is narrowed
 * to a byte or a 32-bit integer by floor or by rounding. A text or value that is refused comes
 * back as an empty optional. Magnitude is no reason for parse() to refuse: huge numbers become
 * infinity and tiny ones zero, and it is the narrowing functions that turn infinity away.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "registers/numbertext.h"

// The one numeric test and the conversions every operation uses.
class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    // The value column of a non-numeric row is a filler that parse() does not compare.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("7") << "7" << true << 7.0;
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        QTest::newRow("tab") << "\t7" << true << 7.0;
        QTest::newRow("1e3") << "1e3" << true << 1000.0;
        QTest::newRow("1E+3") << "1E+3" << true << 1000.0;
        QTest::newRow("2.5e-1") << "2.5e-1" << true << 0.25;
        QTest::newRow(".5") << ".5" << true << 0.5;
        QTest::newRow("5.") << "5." << true << 5.0;
        QTest::newRow("+5") << "+5" << true << 5.0;
        QTest::newRow("-12.75") << "-12.75" << true << -12.75;
        // Negative zero compares equal to 0.0, so the sign of the result is not checked here.
        QTest::newRow("-0") << "-0" << true << 0.0;
        QTest::newRow("1e39") << "1e39" << true << 1e39;
        // The text is well formed, so it stays numeric even though its exponent is far beyond a
        // double.
        QTest::newRow("huge exponent") << "1e999999999999" << true << inf;
        QTest::newRow("huge negative") << "-1e400" << true << -inf;
        QTest::newRow("tiny exponent") << "1e-400" << true << 0.0;
        // All digits are zero, so the result is 0 however large the exponent; judging by the
        // exponent alone would give infinity.
        QTest::newRow("long fraction of zeros") << "0.000e500" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("abc") << "abc" << false << 0.0;
        QTest::newRow("1,5") << "1,5" << false << 0.0;
        // The C function strtod would accept this text and the two after it, so parsing cannot
        // simply be handed to it.
        QTest::newRow("0x10") << "0x10" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("two signs") << "+-1" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("trailing letter") << "12a" << false << 0.0;
        // The full-width digit takes three bytes in UTF-8, none of them an ASCII digit.
        QTest::newRow("full-width digit") << "１" << false << 0.0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        // The byte array has to be a named local: the string_views below point into it and would
        // dangle if it were a temporary.
        const QByteArray utf8 = text.toUtf8();
        const auto parsed = numbertext::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
        QCOMPARE(parsed.has_value(), numeric);
        // isNumeric() must agree with parse() on each text, or a caller could accept a text that
        // yields no value.
        QCOMPARE(numbertext::isNumeric(std::string_view(utf8.constData(), std::size_t(utf8.size()))), numeric);
        if (numeric)
            QCOMPARE(*parsed, value);
    }

    void veryLongTexts()
    {
        // Ten thousand nines overflow to infinity, and the fraction below, 1e-10001, underflows to
        // zero. The 300 ones are about 1.1e299, which a double still holds, so length alone must
        // not lead to a refusal.
        const std::string digits(10000, '9');
        QCOMPARE(numbertext::parse(digits), std::optional<double>(std::numeric_limits<double>::infinity()));
        const std::string fraction = "0." + std::string(10000, '0') + "1";
        QCOMPARE(numbertext::parse(fraction), std::optional<double>(0.0));
        const std::string ones(300, '1');
        QVERIFY(numbertext::parse(ones).value() > 1e299);
    }

    void conversions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("floorByte");  // -1: refused
        QTest::addColumn<int>("roundByte");
        QTest::addColumn<qint64>("roundInt"); // INT64_MIN: refused
        // -1 is a genuine result of roundToInt32(), so it cannot mark a refusal there. The column
        // is 64 bits wide to make room for a marker outside the 32-bit range.
        const qint64 refused = std::numeric_limits<qint64>::min();
        QTest::newRow("2.5") << 2.5 << 2 << 2 << qint64(2);
        QTest::newRow("3.5") << 3.5 << 3 << 4 << qint64(4);
        QTest::newRow("2.6") << 2.6 << 2 << 3 << qint64(3);
        // Floor gives -1, which no byte holds, while the tie rounds to the even 0 and is accepted.
        QTest::newRow("-0.5") << -0.5 << -1 << 0 << qint64(0);
        QTest::newRow("-0.4") << -0.4 << -1 << 0 << qint64(0);
        QTest::newRow("255.4") << 255.4 << 255 << 255 << qint64(255);
        // Floor keeps 255, but the tie goes to the even 256 and no longer fits.
        QTest::newRow("255.5") << 255.5 << 255 << -1 << qint64(256);
        QTest::newRow("256") << 256.0 << -1 << -1 << qint64(256);
        QTest::newRow("-1") << -1.0 << -1 << -1 << qint64(-1);
        QTest::newRow("2147483647.4") << 2147483647.4 << -1 << -1 << qint64(2147483647);
        // The tie goes to 2147483648, one above the largest 32-bit integer. In the next row it
        // goes to -2147483648, the smallest one, and is accepted, so the range test belongs after
        // the rounding.
        QTest::newRow("2147483647.5") << 2147483647.5 << -1 << -1 << refused;
        QTest::newRow("-2147483648.5") << -2147483648.5 << -1 << -1 << qint64(-2147483648LL);
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << -1 << -1 << refused;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << -1 << -1 << refused;
    }

    void conversions()
    {
        QFETCH(double, value);
        QFETCH(int, floorByte);
        QFETCH(int, roundByte);
        QFETCH(qint64, roundInt);
        const auto f = numbertext::floorToByte(value);
        // An empty optional is turned into the column's marker, so one comparison covers both
        // accepted and refused rows.
        QCOMPARE(f ? int(*f) : -1, floorByte);
        const auto r = numbertext::roundToByte(value);
        QCOMPARE(r ? int(*r) : -1, roundByte);
        const auto i = numbertext::roundToInt32(value);
        QCOMPARE(i ? qint64(*i) : std::numeric_limits<qint64>::min(), roundInt);
    }

    void floorToInt32GoesDown()
    {
        // Truncation toward zero would give -5804; the floor goes down to -5805.
        QCOMPARE(numbertext::floorToInt32(-5804.2), std::optional<std::int32_t>(-5805));
        QCOMPARE(numbertext::floorToInt32(30.9), std::optional<std::int32_t>(30));
        QVERIFY(!numbertext::floorToInt32(1e10));
    }
};

QTEST_APPLESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
