#include <QTest>

#include "modbus/replycheck.h"
#include "modbus/frame.h"

using modbus::Asked;
using modbus::Reason;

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

QString text(std::string_view words)
{
    return QString::fromLatin1(words.data(), qsizetype(words.size()));
}

const modbus::Frame kRead = modbus::pollRequest(1, modbus::kReadHoldingRegisters, 0, 1);
const modbus::Frame kProbe = kRead;  // the voltage read is a read of one register too
const modbus::Frame kAddressRead = modbus::addressReadRequest();
const modbus::Frame kWrite = modbus::settingWriteRequest(1, 3, 5);
const modbus::Frame kChange = modbus::addressChangeRequest(1, 17);

constexpr auto kWhole = modbus::Strictness::WholeFrame;
constexpr auto kBoard = modbus::Strictness::BoardForm;

const modbus::Frame &requestFor(Asked asked)
{
    switch (asked) {
    case Asked::Nothing:
    case Asked::Read: return kRead;
    case Asked::VoltageRead: return kProbe;
    case Asked::AddressRead: return kAddressRead;
    case Asked::SettingWrite: return kWrite;
    case Asked::AddressChange: return kChange;
    }
    return kRead;
}

void row(const char *name, Asked asked, modbus::Strictness strictness, const QByteArray &bytes,
         Reason reason, int length, int code = 0, bool mayGrow = false)
{
    QTest::newRow(name) << int(asked) << int(strictness) << bytes << int(reason) << length << code
                        << mayGrow;
}

} // namespace

// What a reply must be to be believed, held in whole frames or in the board's form, and how far
// the bytes received so far go.
class tst_ReplyCheck : public QObject
{
    Q_OBJECT

private slots:
    void judge_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("strictness");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("mayGrow");
        const auto good = withCrc({1, 3, 2, 0x09, 0x30});
        row("read whole", Asked::Read, kWhole, bytesOf(good), Reason::Believed, 7);
        row("read, bytes after it kept out", Asked::Read, kWhole, bytesOf(good) + "\x55", Reason::Believed, 7);
        row("read half", Asked::Read, kWhole, bytesOf(good).left(4), Reason::Short, 4);
        row("read bad CRC", Asked::Read, kWhole, bytesOf(good).left(6) + char(good.back() ^ 0xFF), Reason::BadCrc, 7);
        row("read from 2", Asked::Read, kWhole, bytesOf(withCrc({2, 3, 2, 0x09, 0x30})), Reason::OtherAddress, 7, 2);
        row("read, wrong byte count", Asked::Read, kWhole, bytesOf(withCrc({1, 3, 4, 0, 0, 0, 0})), Reason::BadCount, 9);
        row("read, wrong function", Asked::Read, kWhole, bytesOf(withCrc({1, 4, 2, 0, 0})), Reason::OtherFunction, 7);
        row("exception", Asked::Read, kWhole, bytesOf(withCrc({1, 0x83, 2})), Reason::Exception, 5, 2);
        row("exception from 9", Asked::Read, kWhole, bytesOf(withCrc({9, 0x83, 2})), Reason::OtherAddress, 5, 9);
        row("address read from 17", Asked::AddressRead, kWhole, bytesOf(withCrc({17, 3, 2, 0, 17})), Reason::Believed, 7);
        const std::vector<std::uint8_t> echo(kWrite.begin(), kWrite.end());
        row("write echo", Asked::SettingWrite, kWhole, bytesOf(echo), Reason::Believed, 8);
        row("write echo, 6 bytes so far", Asked::SettingWrite, kWhole, bytesOf(echo).left(6), Reason::Short, 6);
        const auto shortChange = withCrc({17, 6, 0x0B, 17});
        row("change, 6-byte frame: more may come", Asked::AddressChange, kWhole, bytesOf(shortChange), Reason::Believed, 6, 0, true);
        row("change, 6-byte frame from the old address", Asked::AddressChange, kWhole, bytesOf(withCrc({1, 6, 0x0B, 0x22})), Reason::Believed, 6, 0, true);
        row("change, 6-byte frame from 5", Asked::AddressChange, kWhole, bytesOf(withCrc({5, 6, 0x0B, 5})), Reason::OtherAddress, 6, 5);
        row("change, 6-byte frame then noise", Asked::AddressChange, kWhole, bytesOf(shortChange) + "\x12\x34", Reason::Believed, 6);
        row("write, 6-byte frame of another register", Asked::SettingWrite, kWhole, bytesOf(withCrc({1, 6, 0x0B, 1})), Reason::Short, 6);

        // The same bytes held in the board's form, where it differs.
        QByteArray fromTwoBadCrc = bytesOf(withCrc({2, 3, 2, 0x09, 0x30}));
        fromTwoBadCrc[6] = char(fromTwoBadCrc[6] ^ 0xFF);
        row("from 2, bad CRC: whole", Asked::Read, kWhole, fromTwoBadCrc, Reason::BadCrc, 7);
        row("from 2, bad CRC: board", Asked::Read, kBoard, fromTwoBadCrc, Reason::OtherAddress, 7, 2);
        row("exception cut short: whole", Asked::Read, kWhole, QByteArray("\x01\x83", 2), Reason::Short, 2);
        row("exception cut short: board", Asked::Read, kBoard, QByteArray("\x01\x83", 2), Reason::Exception, 2, -1);
        row("exception without CRC: board", Asked::Read, kBoard, QByteArray("\x01\x83\x02", 3), Reason::Exception, 3, 2);
        const auto two = bytesOf(withCrc({1, 3, 4, 0, 1, 0, 2}));
        row("two registers for one: whole", Asked::Read, kWhole, two, Reason::BadCount, 9);
        row("two registers for one: board", Asked::Read, kBoard, two, Reason::Believed, 9);
        const auto none = bytesOf(withCrc({1, 3, 0}));
        row("no voltage: whole", Asked::VoltageRead, kWhole, none, Reason::BadCount, 5);
        row("no voltage: board", Asked::VoltageRead, kBoard, none, Reason::NoData, 5);
        row("voltage: board", Asked::VoltageRead, kBoard, bytesOf(good), Reason::Believed, 7);
        const QByteArray boardWrite("\x01\x06\x0A\x03\x12\x34", 6);
        row("the board's write answer: whole", Asked::SettingWrite, kWhole, boardWrite, Reason::Short, 6);
        row("the board's write answer: board", Asked::SettingWrite, kBoard, boardWrite, Reason::Believed, 6);
        const auto otherRegister = bytesOf(withCrc({1, 6, 0x0A, 4, 0, 5}));
        row("echo of another register: whole", Asked::SettingWrite, kWhole, otherRegister, Reason::Believed, 8);
        row("echo of another register: board", Asked::SettingWrite, kBoard, otherRegister, Reason::OtherRegister, 8);
        row("write from 2: board", Asked::SettingWrite, kBoard, bytesOf(withCrc({2, 6, 0x0A, 3, 0, 5})), Reason::OtherAddress, 8, 2);
        const auto changeEcho = bytesOf(withCrc({1, 6, 0x0B, 0, 0, 17}));
        row("change echo: whole", Asked::AddressChange, kWhole, changeEcho, Reason::Believed, 8);
        row("change echo: board", Asked::AddressChange, kBoard, changeEcho, Reason::StandardAnswer, 8);
        row("change echo, 6 bytes so far: board", Asked::AddressChange, kBoard, changeEcho.left(6), Reason::StandardAnswer, 6);
        row("change, 6-byte frame: board", Asked::AddressChange, kBoard, bytesOf(shortChange), Reason::Believed, 6);
        row("change, bad CRC: board", Asked::AddressChange, kBoard, bytesOf(shortChange).left(5) + char(shortChange[5] ^ 0xFF), Reason::BadCrc, 6);
        const auto fromZero = bytesOf(withCrc({0, 3, 2, 0, 0}));
        row("address read from 0: whole", Asked::AddressRead, kWhole, fromZero, Reason::Believed, 7);
        row("address read from 0: board", Asked::AddressRead, kBoard, fromZero, Reason::BadAddress, 7);
        row("address read, exception from 5: board", Asked::AddressRead, kBoard, bytesOf(withCrc({5, 0x83, 2})), Reason::Exception, 5, 2);
        row("nothing asked: whole", Asked::Nothing, kWhole, bytesOf(good), Reason::NoRequest, 7);
        row("nothing asked: board", Asked::Nothing, kBoard, bytesOf(good), Reason::NoRequest, 7);
        row("nothing came: board", Asked::Read, kBoard, QByteArray(), Reason::Short, 0);
    }

    void judge()
    {
        QFETCH(int, asked);
        QFETCH(int, strictness);
        QFETCH(QByteArray, bytes);
        const modbus::Verdict v = modbus::judgeReply(
            Asked(asked), requestFor(Asked(asked)), modbus::Strictness(strictness),
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        QTEST(int(v.reason), "reason");
        QTEST(int(v.length), "length");
        QTEST(v.code, "code");
        QTEST(v.mayGrow, "mayGrow");
        QCOMPARE(v.believed(), v.reason == Reason::Believed);
    }

    // Every reason has its words, found by the reason; the logs' words as they stand.
    void words()
    {
        for (int r = 0; r < modbus::kReasonCount; ++r)
            QCOMPARE(int(modbus::wordsFor(Reason(r)).reason), r);
        QCOMPARE(text(modbus::wordsFor(Reason::Believed).session), QStringLiteral("ok"));
        QCOMPARE(text(modbus::wordsFor(Reason::Short).session), QStringLiteral("short"));
        QCOMPARE(text(modbus::wordsFor(Reason::Short).trace), QStringLiteral("incomplete"));
        QCOMPARE(text(modbus::wordsFor(Reason::NoReply).trace), QStringLiteral("no reply"));
        QCOMPARE(text(modbus::wordsFor(Reason::OtherFunction).session), QStringLiteral("other function"));
        QCOMPARE(text(modbus::wordsFor(Reason::OtherFunction).trace), QStringLiteral("malformed"));
        QCOMPARE(text(modbus::wordsFor(Reason::BadCount).trace), QStringLiteral("malformed"));
        QCOMPARE(text(modbus::wordsFor(Reason::BadCrc).trace), QStringLiteral("bad CRC"));
        QCOMPARE(text(modbus::wordsFor(Reason::Echo).session), QStringLiteral("echo"));
        QCOMPARE(text(modbus::wordsFor(Reason::Echo).trace), QStringLiteral("echo"));
        QCOMPARE(text(modbus::wordsFor(Reason::Believed).trace), QStringLiteral(""));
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
