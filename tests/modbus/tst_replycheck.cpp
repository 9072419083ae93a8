#include <QTest>

#include "modbus/replycheck.h"
#include "modbus/frame.h"

using modbus::Verdict;

namespace {

std::vector<std::uint8_t> withCrc(std::vector<std::uint8_t> bytes)
{
    const std::uint16_t crc = modbus::crc16(bytes.data(), bytes.size());
    bytes.push_back(std::uint8_t(crc & 0xFF));
    bytes.push_back(std::uint8_t(crc >> 8));
    return bytes;
}

QByteArray bytesOf(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

const modbus::Frame kWrite = modbus::settingWriteRequest(1, 3, 5);
const modbus::Frame kChange = modbus::addressChangeRequest(1, 17);

} // namespace

// What a reply must be to be believed, and how far the bytes received so far go.
class tst_ReplyCheck : public QObject
{
    Q_OBJECT

private slots:
    void judge_data()
    {
        QTest::addColumn<int>("expectation");  // 0 read of 1 register from 1, 1 address read, 2 setting write, 3 address change
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("code");
        const auto good = withCrc({1, 3, 2, 0x09, 0x30});
        QTest::newRow("read whole") << 0 << bytesOf(good) << false << int(Verdict::Good) << 7 << 0;
        QTest::newRow("read, bytes after it kept out") << 0 << bytesOf(good) + "\x55" << false << int(Verdict::Good) << 7 << 0;
        QTest::newRow("read half") << 0 << bytesOf(good).left(4) << false << int(Verdict::Incomplete) << 0 << 0;
        QTest::newRow("read bad CRC") << 0 << bytesOf(good).left(6) + char(good.back() ^ 0xFF) << false << int(Verdict::BadCrc) << 7 << 0;
        QTest::newRow("read from 2") << 0 << bytesOf(withCrc({2, 3, 2, 0x09, 0x30})) << false << int(Verdict::OtherAddress) << 7 << 2;
        QTest::newRow("read, wrong byte count") << 0 << bytesOf(withCrc({1, 3, 4, 0, 0, 0, 0})) << false << int(Verdict::Malformed) << 9 << 0;
        QTest::newRow("read, wrong function") << 0 << bytesOf(withCrc({1, 4, 2, 0, 0})) << false << int(Verdict::Malformed) << 7 << 0;
        QTest::newRow("exception") << 0 << bytesOf(withCrc({1, 0x83, 2})) << false << int(Verdict::Exception) << 5 << 2;
        QTest::newRow("exception from 9") << 0 << bytesOf(withCrc({9, 0x83, 2})) << false << int(Verdict::OtherAddress) << 5 << 9;
        QTest::newRow("address read from 17") << 1 << bytesOf(withCrc({17, 3, 2, 0, 17})) << false << int(Verdict::Good) << 7 << 0;
        const std::vector<std::uint8_t> echo(kWrite.begin(), kWrite.end());
        QTest::newRow("write echo") << 2 << bytesOf(echo) << false << int(Verdict::Good) << 8 << 0;
        QTest::newRow("write echo, 6 bytes so far") << 2 << bytesOf(echo).left(6) << false << int(Verdict::Incomplete) << 0 << 0;
        const auto shortChange = withCrc({17, 6, 0x0B, 17});
        QTest::newRow("change, 6-byte frame, more may come") << 3 << bytesOf(shortChange) << false << int(Verdict::MaybeComplete) << 6 << 0;
        QTest::newRow("change, 6-byte frame, line quiet") << 3 << bytesOf(shortChange) << true << int(Verdict::Good) << 6 << 0;
        QTest::newRow("change, 6-byte frame from the old address") << 3 << bytesOf(withCrc({1, 6, 0x0B, 0x22})) << true << int(Verdict::Good) << 6 << 0;
        QTest::newRow("change, 6-byte frame from 5") << 3 << bytesOf(withCrc({5, 6, 0x0B, 5})) << true << int(Verdict::OtherAddress) << 6 << 5;
        QTest::newRow("change, 6-byte frame then noise") << 3 << bytesOf(shortChange) + "\x12\x34" << false << int(Verdict::Good) << 6 << 0;
        QTest::newRow("write, 6-byte frame of another register") << 2 << bytesOf(withCrc({1, 6, 0x0B, 1})) << true << int(Verdict::Incomplete) << 0 << 0;
    }

    void judge()
    {
        QFETCH(int, expectation);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ended);
        const modbus::Expectation expectations[] = {
            modbus::expectRead(1, 1), modbus::expectReadFromAny(1), modbus::expectWrite(kWrite, {1}),
            modbus::expectWrite(kChange, {1, 17})};
        const Verdict v = modbus::judge(expectations[expectation],
                                     reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                     std::size_t(bytes.size()), ended);
        QTEST(int(v.kind), "kind");
        if (v.kind != Verdict::Incomplete)
            QTEST(int(v.length), "length");
        QTEST(v.code, "code");
    }

    // The read reply's frame that the window and the command line both judge by: a byte count
    // taken as announced or required, the exception reply and its CRC, and a reply cut short at
    // each of the places the frame's length is learnt.
    void readFrame_data()
    {
        using F = modbus::ReadFrame;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");

        const QByteArray three = bytesOf(withCrc({7, 3, 6, 0, 1, 0, 2, 0, 3}));
        const int any = modbus::kAnnouncedByteCount;
        QTest::newRow("three registers, as announced") << three << any << int(F::Whole) << 11;
        QTest::newRow("three registers, as required") << three << 6 << int(F::Whole) << 11;
        QTest::newRow("one register required") << three << 2 << int(F::BadCount) << 0;
        QTest::newRow("bytes after the frame") << three + "\x01" << any << int(F::Whole) << 11;
        QTest::newRow("CRC cut off") << three.left(10) << any << int(F::Incomplete) << 0;
        QTest::newRow("byte count not yet come") << three.left(2) << 6 << int(F::Incomplete) << 0;
        QTest::newRow("one byte") << three.left(1) << any << int(F::Incomplete) << 0;
        QByteArray corrupted = three;
        corrupted[4] = 9;
        QTest::newRow("bad CRC") << corrupted << any << int(F::BadCrc) << 11;
        const QByteArray exception = bytesOf(withCrc({7, 0x83, 2}));
        QTest::newRow("exception") << exception << 2 << int(F::Exception) << 5;
        QTest::newRow("exception, bad CRC")
            << exception.left(4) + QByteArray(1, 0x00) << 2 << int(F::BadCrc) << 5;
        QTest::newRow("exception cut off") << exception.left(3) << 2 << int(F::Incomplete) << 0;
        QTest::newRow("a write's echo") << bytesOf(withCrc({7, 6, 0x0A, 3, 0, 5})) << 2
                                        << int(F::OtherFunction) << 0;
    }

    void readFrame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, byteCount);
        const modbus::ReadFrame frame = modbus::checkReadFrame(
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()),
            modbus::kReadHoldingRegisters, byteCount);
        QTEST(int(frame.kind), "kind");
        QTEST(int(frame.length), "length");
    }
};

QTEST_APPLESS_MAIN(tst_ReplyCheck)
#include "tst_replycheck.moc"
