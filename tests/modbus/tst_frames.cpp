/*
 * Holds the built requests, the CRC and the shared poll helpers to literal bytes. requests_data()
 * names each row by the frame's hex text, and requests() reads that name back as the expected
 * output, so the names are test data and not mere labels. The other slots check single rules: the
 * register block of a setting, the order of the CRC bytes and the closing of a frame.
 */
#include <QTest>

#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "tests/support/frames.h"

using modbus::Frame;

// Lets a Frame be a table column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Frame)

// Frames, CRC and the reply check, each table row named by the frame on the line.
class tst_Frames : public QObject
{
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<Frame>("frame");
        // The CRC goes out low byte first: 45 C0 on the wire is the value 0xC045.
        QTest::addColumn<int>("sentFirst");
        QTest::addColumn<int>("sentSecond");
        QTest::newRow("01 03 00 00 00 18 45 C0 poll, start-up values")
            << modbus::pollRequest(1, 3, 0, 24) << 0x45 << 0xC0;
        QTest::newRow("FA 03 00 00 00 01 91 81 address read")
            << modbus::addressReadRequest() << 0x91 << 0x81;
        QTest::newRow("01 03 00 0A 00 01 A4 08 read of register 10 alone")
            << modbus::pollRequest(1, 3, 10, 1) << 0xA4 << 0x08;
        QTest::newRow("01 06 0B 00 00 01 4A 2E address change")
            << modbus::addressChangeRequest(1, 1) << 0x4A << 0x2E;
        QTest::newRow("01 06 0A 11 12 34 D7 60 setting 17 write")
            << modbus::settingWriteRequest(1, 17, 0x1234) << 0xD7 << 0x60;
        // A count of zero is not refused: the frame is built and closed like the others.
        QTest::newRow("01 03 00 00 00 00 45 CA poll of no registers")
            << modbus::pollRequest(1, 3, 0, 0) << 0x45 << 0xCA;
    }

    void requests()
    {
        QFETCH(Frame, frame);
        QFETCH(int, sentFirst);
        QFETCH(int, sentSecond);
        const QByteArray name(QTest::currentDataTag());
        // Eight bytes of two digits and a blank make 24 characters, so the name must keep this
        // exact spacing and a blank before its description.
        QCOMPARE(QByteArray::fromStdString(modbus::requestText(frame)), name.left(24));

        // The CRC covers the first six bytes only; bytes 6 and 7 are where it is stored.
        const modbus::CrcBytes crc = modbus::crcBytes(modbus::crc16(frame.data(), 6));
        QCOMPARE(int(crc.low), sentFirst);
        QCOMPARE(int(crc.high), sentSecond);
    }

    // The poll and its reply as every other test takes them from tests/support/frames.h, held
    // here, and only here, to their bytes.
    void pollAndItsReplyOnTheWire()
    {
        QCOMPARE(kPoll, hex("01 03 00 00 00 18 45 C0"));
        QCOMPARE(kPollText, QStringLiteral("01 03 00 00 00 18 45 C0"));
        // The count 0x30 is 48 data bytes, or 24 registers running from 100 (0x64) to 123 (0x7B).
        QCOMPARE(pollReplyCounting(100),
                 hex("01 03 30 00 64 00 65 00 66 00 67 00 68 00 69 00 6A 00 6B 00 6C 00 6D 00 6E"
                     " 00 6F 00 70 00 71 00 72 00 73 00 74 00 75 00 76 00 77 00 78 00 79 00 7A"
                     " 00 7B 35 58"));
        // Three head bytes, 48 data bytes and two CRC bytes.
        QCOMPARE(kPollReplyBytes, 53);
        QCOMPARE(pollReplyHolding(7), pollReply(QList<std::uint16_t>(24, 7)));
    }

    void settingWriteAddressesTheSettingBlock()
    {
        const Frame frame = modbus::settingWriteRequest(7, 17, 0xFF83);
        // Setting 17 is register 0x0A11, high byte first, and the value follows in the same order.
        QCOMPARE(frame[2], 0x0A);
        QCOMPARE(frame[3], 0x11);
        QCOMPARE(frame[4], 0xFF);
        QCOMPARE(frame[5], 0x83);
    }

    void crcCheckValue()
    {
        // The catalogued check value of CRC-16/MODBUS.
        const char check[] = "123456789";
        // Length 9 leaves out the literal's closing zero, which would change the result.
        QCOMPARE(modbus::crc16(reinterpret_cast<const std::uint8_t *>(check), 9), std::uint16_t(0x4B37));
        const modbus::CrcBytes crc =
            modbus::crcBytes(modbus::crc16(reinterpret_cast<const std::uint8_t *>(check), 9));
        QCOMPARE(int(crc.low), 0x37);
        QCOMPARE(int(crc.high), 0x4B);
    }

    void closeFrameOverwritesWhateverBytes6And7Held()
    {
        Frame frame{1, 3, 0, 0, 0, 24, 0xEE, 0xEE};
        modbus::closeFrame(frame);
        QCOMPARE(frame, modbus::pollRequest(1, 3, 0, 24));
    }

};

QTEST_APPLESS_MAIN(tst_Frames)
#include "tst_frames.moc"
