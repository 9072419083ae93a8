/*
 * Checks how bytes are turned into hex text, from a single byte up to whole requests and replies.
 * The forms differ in where the blank goes: a request text has one after each byte, while the
 * received forms put it before. ShowModbusDateHex also cuts away the frame around the data, which
 * the tables and the full-length reply check by position.
 */
#include <QTest>

#include "modbus/hextext.h"

// The hex renderings of bytes, request texts and echo texts.
class tst_HexText : public QObject
{
    Q_OBJECT

private slots:
    void formatHex_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        // The rows sit on the edges: 9 to 10 goes from digit to letter, and 15 to 16 carries into
        // the first digit.
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("9") << 9 << "09";
        QTest::newRow("10") << 10 << "0A";
        QTest::newRow("15") << 15 << "0F";
        QTest::newRow("16") << 16 << "10";
        QTest::newRow("171") << 171 << "AB";
        QTest::newRow("255") << 255 << "FF";
    }

    void formatHex()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(modbus::FormatHex(std::uint8_t(byte))), text);
    }

    void everyByteIsTwoUpperCaseDigits()
    {
        // The counter is an int because a byte would wrap from 255 to 0 and the loop would not
        // end. Qt's own formatting serves as the independent answer.
        for (int b = 0; b < 256; ++b)
            QCOMPARE(QString::fromStdString(modbus::FormatHex(std::uint8_t(b))),
                     QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
    }

    void requestTextEndsInABlank()
    {
        const std::string text = modbus::requestText(modbus::addressReadRequest());
        // The closing blank is part of the text, making it 24 characters long; anything that
        // compares or joins it has to count it.
        QCOMPARE(QString::fromStdString(text), QStringLiteral("FA 03 00 00 00 01 91 81 "));
    }

    void arrays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("echo");       // receivedText and ShowHex
        QTest::addColumn<QString>("dataBytes");  // ShowModbusDateHex
        QTest::newRow("none") << QByteArray() << "" << "";
        QTest::newRow("one byte 0A") << QByteArray::fromHex("0A") << " 0A" << "";
        QTest::newRow("01 03 0A") << QByteArray::fromHex("01030A") << " 01 03 0A" << "";
        // Three elements are dropped in front and two at the end, so five leave nothing. The sixth
        // element in the next row lets element 3, the 09, through.
        QTest::newRow("five elements") << QByteArray::fromHex("0103020930") << " 01 03 02 09 30" << "";
        QTest::newRow("six elements") << QByteArray::fromHex("010302093012") << " 01 03 02 09 30 12" << " 09";
        QTest::newRow("read reply of one register")
            << QByteArray::fromHex("0103020930A5C3") << " 01 03 02 09 30 A5 C3" << " 09 30";
    }

    void arrays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, echo);
        QFETCH(QString, dataBytes);
        // For the row with no bytes this vector is empty, and the three functions must give an
        // empty text for a length of 0.
        const std::vector<std::uint8_t> inx(bytes.begin(), bytes.end());
        QCOMPARE(QString::fromStdString(modbus::receivedText(inx.data(), inx.size())), echo);
        QCOMPARE(QString::fromStdString(modbus::ShowHex(inx)), echo);
        QCOMPARE(QString::fromStdString(modbus::ShowModbusDateHex(inx)), dataBytes);
    }

    void showModbusDateHexOfAFullPollReply()
    {
        std::vector<std::uint8_t> reply(53);
        // Each element holds its own index, so the text shows which ones were picked: 3 to 50,
        // that is 53 - 3 - 2 = 48 elements of three characters each.
        for (std::size_t i = 0; i < reply.size(); ++i)
            reply[i] = std::uint8_t(i);
        const std::string text = modbus::ShowModbusDateHex(reply);
        QCOMPARE(text.size(), std::size_t(48 * 3));
        QCOMPARE(QString::fromStdString(text.substr(0, 6)), QStringLiteral(" 03 04"));
        QCOMPARE(QString::fromStdString(text.substr(text.size() - 3)), QStringLiteral(" 32"));  // element 50
    }
};

QTEST_APPLESS_MAIN(tst_HexText)
#include "tst_hextext.moc"
