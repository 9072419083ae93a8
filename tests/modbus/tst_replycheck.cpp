/*
 * Holds the judging and the framing of replies to hand-built byte sequences. judge() passes a
 * row's bytes to judgeReply with the request that requestFor() picks, under one of two strictness
 * settings, and compares the reason, length, code and mayGrow. framer() asks frameReply the
 * narrower question of where a reply ends and how many bytes are still needed. The remaining slots
 * hold the words given to the reasons and the reply length expected for each request. The ended
 * flag matters throughout the judging: the same cut reply asks for more while bytes can still come
 * and is final afterwards.
 */
#include <QTest>

#include "modbus/replycheck.h"
#include "modbus/frame.h"

using modbus::Asked;
using modbus::Reason;

namespace {

// Works on its own copy and appends the CRC low byte first, as on the wire: five bytes given
// become a seven-byte frame.
std::vector<std::uint8_t> withCrc(std::vector<std::uint8_t> bytes)
{
    const std::uint16_t crc = modbus::crc16(bytes.data(), bytes.size());
    bytes.push_back(std::uint8_t(crc & 0xFF));
    bytes.push_back(std::uint8_t(crc >> 8));
    return bytes;
}

QByteArray bytesOf(const std::vector<std::uint8_t> &v)
{
    // The length is passed explicitly because frames contain zero bytes, which would otherwise end
    // the data early.
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

QString text(std::string_view words)
{
    // A string_view need not end in a zero, so its size has to go along.
    return QString::fromLatin1(words.data(), qsizetype(words.size()));
}

const modbus::Frame kRead = modbus::pollRequest(1, modbus::kReadHoldingRegisters, 0, 1);
const modbus::Frame kReadThree = modbus::pollRequest(1, modbus::kReadHoldingRegisters, 0, 3);
const modbus::Frame kProbe = kRead;  // the voltage read is a read of one register too
const modbus::Frame kAddressRead = modbus::addressReadRequest();
// The frame starts 01 06 0A 03 00 05; the rows for another register or another value change just
// one of these fields.
const modbus::Frame kWrite = modbus::settingWriteRequest(1, 3, 5);
// Moves address 1 to 17 (0x11), so both the old and the new address can turn up in an answer.
const modbus::Frame kChange = modbus::addressChangeRequest(1, 17);

constexpr auto kWhole = modbus::Strictness::WholeFrame;
constexpr auto kBoard = modbus::Strictness::BoardForm;

// Gives a reference to one of the constants above, so nothing is copied or owned. Nothing shares
// the plain read because judgeReply takes a request in that case too.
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

// A row judged with the bytes ended (the wait over), or so far, more yet to come.
void row(const char *name, Asked asked, modbus::Strictness strictness, const QByteArray &bytes,
         Reason reason, int length, int code = 0, bool mayGrow = false)
{
    // The order must match the columns of judge_data(). A row that leaves out code and mayGrow
    // still asserts 0 and false for them.
    QTest::newRow(name) << int(asked) << int(strictness) << bytes << true << int(reason) << length
                        << code << mayGrow;
}
void rowSoFar(const char *name, Asked asked, modbus::Strictness strictness,
              const QByteArray &bytes, Reason reason, int length, int code = 0,
              bool mayGrow = false)
{
    QTest::newRow(name) << int(asked) << int(strictness) << bytes << false << int(reason)
                        << length << code << mayGrow;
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
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("mayGrow");
        const auto good = withCrc({1, 3, 2, 0x09, 0x30});
        row("read whole", Asked::Read, kWhole, bytesOf(good), Reason::Believed, 7);
        // The length stays 7 with eight bytes given, which tells the caller where the frame stops.
        row("read, bytes after it kept out", Asked::Read, kWhole, bytesOf(good) + "\x55", Reason::Believed, 7);
        // Short reports the bytes received, here 4, and not the length hoped for.
        rowSoFar("read half, more coming", Asked::Read, kWhole, bytesOf(good).left(4), Reason::Short, 4);
        row("read half, ended", Asked::Read, kWhole, bytesOf(good).left(4), Reason::Short, 4);
        row("read bad CRC", Asked::Read, kWhole, bytesOf(good).left(6) + char(good.back() ^ 0xFF), Reason::BadCrc, 7);
        // For a wrong address the code carries the address that answered.
        row("read from 2", Asked::Read, kWhole, bytesOf(withCrc({2, 3, 2, 0x09, 0x30})), Reason::OtherAddress, 7, 2);
        // The frame is sound in itself: its count of 4 gives 3 + 4 + 2 = 9 bytes. It fails only
        // because one register was asked for, which needs a count of 2.
        row("read, wrong byte count", Asked::Read, kWhole, bytesOf(withCrc({1, 3, 4, 0, 0, 0, 0})), Reason::BadCount, 9);
        row("read, wrong function", Asked::Read, kWhole, bytesOf(withCrc({1, 4, 2, 0, 0})), Reason::OtherFunction, 7);
        // 0x83 is function 3 with the top bit set; the code is then the exception's own number.
        row("exception", Asked::Read, kWhole, bytesOf(withCrc({1, 0x83, 2})), Reason::Exception, 5, 2);
        // The address is judged before the exception, so the code is 9, the sender, and not 2.
        row("exception from 9", Asked::Read, kWhole, bytesOf(withCrc({9, 0x83, 2})), Reason::OtherAddress, 5, 9);
        // The request went to FA, but 17 answers with its real address, so the sender is not
        // compared with the request here.
        row("address read from 17", Asked::AddressRead, kWhole, bytesOf(withCrc({17, 3, 2, 0, 17})), Reason::Believed, 7);
        const std::vector<std::uint8_t> echo(kWrite.begin(), kWrite.end());
        row("write echo", Asked::SettingWrite, kWhole, bytesOf(echo), Reason::Believed, 8);
        // Bytes 4 and 5 are 00 05, which is not the CRC of the first four, so this is no six-byte
        // answer and two bytes are still to come.
        rowSoFar("write echo, 6 bytes so far", Asked::SettingWrite, kWhole, bytesOf(echo).left(6), Reason::Short, 6);
        // The short answer has a single byte after 0x0B, here the new address, and then the CRC.
        const auto shortChange = withCrc({17, 6, 0x0B, 17});
        // It is believed already, yet mayGrow stays true because a six-byte frame could still be
        // the start of an eight-byte one.
        rowSoFar("change, 6-byte frame: more may come", Asked::AddressChange, kWhole, bytesOf(shortChange), Reason::Believed, 6, 0, true);
        rowSoFar("change, 6-byte frame from the old address", Asked::AddressChange, kWhole, bytesOf(withCrc({1, 6, 0x0B, 0x22})), Reason::Believed, 6, 0, true);
        row("change, 6-byte frame from 5", Asked::AddressChange, kWhole, bytesOf(withCrc({5, 6, 0x0B, 5})), Reason::OtherAddress, 6, 5);
        // Eight bytes are there but only the first six close with a matching CRC, so the length is
        // 6 and the noise stays outside.
        row("change, 6-byte frame then noise", Asked::AddressChange, kWhole, bytesOf(shortChange) + "\x12\x34", Reason::Believed, 6);
        // The register bytes are 0B 01 where the write went to 0A 03; the short form is held to
        // the register as well.
        row("write, 6-byte frame of another register", Asked::SettingWrite, kWhole, bytesOf(withCrc({1, 6, 0x0B, 1})), Reason::OtherRegister, 6);
        const auto otherRegister = bytesOf(withCrc({1, 6, 0x0A, 4, 0, 5}));
        row("echo of another register", Asked::SettingWrite, kWhole, otherRegister, Reason::OtherRegister, 8);
        row("echo of another value", Asked::SettingWrite, kWhole, bytesOf(withCrc({1, 6, 0x0A, 3, 0, 6})), Reason::OtherValue, 8);

        // The same bytes held in the board's form, where it differs.
        QByteArray fromTwoBadCrc = bytesOf(withCrc({2, 3, 2, 0x09, 0x30}));
        fromTwoBadCrc[6] = char(fromTwoBadCrc[6] ^ 0xFF);
        // Both the address and the CRC are wrong here, and the board's form names the CRC.
        row("from 2, bad CRC: board", Asked::Read, kBoard, fromTwoBadCrc, Reason::BadCrc, 7);
        row("exception cut short: whole", Asked::Read, kWhole, QByteArray("\x01\x83", 2), Reason::Short, 2);
        // Once the bytes have ended, the board's form takes 01 83 as an exception; -1 stands for
        // the code that did not arrive.
        row("exception cut short: board", Asked::Read, kBoard, QByteArray("\x01\x83", 2), Reason::Exception, 2, -1);
        // The same two bytes are only Short while more can come, so the code is not given up too
        // early.
        rowSoFar("exception cut short, more coming: board", Asked::Read, kBoard, QByteArray("\x01\x83", 2), Reason::Short, 2);
        // Three bytes are enough in the board's form: the code is read although no CRC follows.
        row("exception without CRC: board", Asked::Read, kBoard, QByteArray("\x01\x83\x02", 3), Reason::Exception, 3, 2);
        const auto two = bytesOf(withCrc({1, 3, 4, 0, 1, 0, 2}));
        row("two registers for one: whole", Asked::Read, kWhole, two, Reason::BadCount, 9);
        // The board's form accepts a count of 4 for one register, which the whole form has just
        // refused.
        row("two registers for one: board", Asked::Read, kBoard, two, Reason::Believed, 9);
        const auto none = bytesOf(withCrc({1, 3, 0}));
        row("no voltage: whole", Asked::VoltageRead, kWhole, none, Reason::BadCount, 5);
        // A count of 0 is a closed frame of five bytes with no value in it, so it gets a reason of
        // its own.
        row("no voltage: board", Asked::VoltageRead, kBoard, none, Reason::NoData, 5);
        row("voltage: board", Asked::VoltageRead, kBoard, bytesOf(good), Reason::Believed, 7);
        // The last two bytes are not the CRC of the first four, so the bytes must not pass for the
        // six-byte answer.
        const QByteArray firstSixOfAnAnswer("\x01\x06\x0A\x03\x12\x34", 6);
        row("a write's answer cut short: board", Asked::SettingWrite, kBoard, firstSixOfAnAnswer, Reason::Short, 6);
        row("echo of another register: board", Asked::SettingWrite, kBoard, otherRegister, Reason::OtherRegister, 8);
        row("write from 2: board", Asked::SettingWrite, kBoard, bytesOf(withCrc({2, 6, 0x0A, 3, 0, 5})), Reason::OtherAddress, 8, 2);
        QByteArray writeBadCrc = bytesOf(echo);
        writeBadCrc[7] = char(writeBadCrc[7] ^ 0x01);
        row("write echo, bad CRC: board", Asked::SettingWrite, kBoard, writeBadCrc, Reason::BadCrc, 8);
        const auto changeEcho = bytesOf(withCrc({1, 6, 0x0B, 0, 0, 17}));
        row("change echo: whole", Asked::AddressChange, kWhole, changeEcho, Reason::Believed, 8);
        // The eight-byte echo is well formed, but the board's form sets it apart from the six-byte
        // answer instead of believing it.
        row("change echo: board", Asked::AddressChange, kBoard, changeEcho, Reason::StandardAnswer, 8);
        rowSoFar("change echo, 6 bytes so far: board", Asked::AddressChange, kBoard, changeEcho.left(6), Reason::Short, 6);
        // The board's own answer names the new address where the standard one has 0: it is whole.
        rowSoFar("change, 6-byte frame: board", Asked::AddressChange, kBoard, bytesOf(shortChange), Reason::Believed, 6);
        row("change, bad CRC: board", Asked::AddressChange, kBoard, bytesOf(shortChange).left(5) + char(shortChange[5] ^ 0xFF), Reason::BadCrc, 6);
        const auto fromZero = bytesOf(withCrc({0, 3, 2, 0, 0}));
        row("address read from 0: whole", Asked::AddressRead, kWhole, fromZero, Reason::Believed, 7);
        // Only the board's form refuses 0 as a sender; the whole form believes the same bytes.
        row("address read from 0: board", Asked::AddressRead, kBoard, fromZero, Reason::BadAddress, 7);
        // An address read has no known sender to compare with, so the exception from 5 is reported
        // with its code 2.
        row("address read, exception from 5: board", Asked::AddressRead, kBoard, bytesOf(withCrc({5, 0x83, 2})), Reason::Exception, 5, 2);
        // Good bytes do not help when nothing was asked, though the frame's length is still
        // reported.
        row("nothing asked: whole", Asked::Nothing, kWhole, bytesOf(good), Reason::NoRequest, 7);
        row("nothing asked: board", Asked::Nothing, kBoard, bytesOf(good), Reason::NoRequest, 7);
        row("nothing came: board", Asked::Read, kBoard, QByteArray(), Reason::Short, 0);
    }

    void judge()
    {
        QFETCH(int, asked);
        QFETCH(int, strictness);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ended);
        const modbus::Verdict v = modbus::judgeReply(
            Asked(asked), requestFor(Asked(asked)), modbus::Strictness(strictness),
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()),
            ended);
        // QTEST compares with the column of that name in the current row, so the strings must
        // match those in judge_data().
        QTEST(int(v.reason), "reason");
        QTEST(int(v.length), "length");
        QTEST(v.code, "code");
        QTEST(v.mayGrow, "mayGrow");
        QCOMPARE(v.believed(), v.reason == Reason::Believed);
        // Before the bytes have ended, a frame not whole yet asks for more; after, never.
        QCOMPARE(v.needsMore(), !ended && v.reason == Reason::Short);
    }

    // Every reason has its words; the logs' words as they stand.
    void words()
    {
        // The loop relies on the reasons being numbered from 0 without gaps up to kReasonCount. It
        // tries sessionWord only, as traceWord is empty for Believed.
        for (int r = 0; r < modbus::kReasonCount; ++r)
            QVERIFY(!modbus::sessionWord(Reason(r)).empty());
        QCOMPARE(text(modbus::sessionWord(Reason::Believed)), QStringLiteral("ok"));
        QCOMPARE(text(modbus::sessionWord(Reason::Short)), QStringLiteral("short"));
        QCOMPARE(text(modbus::traceWord(Reason::Short)), QStringLiteral("incomplete"));
        QCOMPARE(text(modbus::traceWord(Reason::NoReply)), QStringLiteral("no reply"));
        QCOMPARE(text(modbus::sessionWord(Reason::OtherFunction)), QStringLiteral("other function"));
        // The trace words are coarser: a wrong function and a wrong count share one word, while
        // the session words name the function.
        QCOMPARE(text(modbus::traceWord(Reason::OtherFunction)), QStringLiteral("malformed"));
        QCOMPARE(text(modbus::traceWord(Reason::BadCount)), QStringLiteral("malformed"));
        QCOMPARE(text(modbus::traceWord(Reason::BadCrc)), QStringLiteral("bad CRC"));
        QCOMPARE(text(modbus::sessionWord(Reason::Echo)), QStringLiteral("echo"));
        QCOMPARE(text(modbus::traceWord(Reason::Echo)), QStringLiteral("echo"));
        QCOMPARE(text(modbus::sessionWord(Reason::StandardAnswer)), QStringLiteral("standard answer"));
        QCOMPARE(text(modbus::traceWord(Reason::Believed)), QStringLiteral(""));
    }

    // Where a reply ends, from its own bytes and the request: a read's byte count as announced,
    // an exception's five bytes, a write's answer of eight bytes or of six, and the bytes still
    // needed at each place the frame's length is learnt.
    void framer_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");  // NeedMore: the bytes still needed
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("mayGrow");
        using F = modbus::Framing;
        // The default reason is a filler, since framer() compares the reason only for Invalid
        // rows.
        const auto frameRow = [](const char *name, Asked asked, const QByteArray &bytes,
                                 F::Kind kind, int length, Reason reason = Reason::Short,
                                 bool mayGrow = false) {
            QTest::newRow(name) << int(asked) << bytes << int(kind) << length << int(reason)
                                << mayGrow;
        };
        const QByteArray three = bytesOf(withCrc({1, 3, 6, 0, 1, 0, 2, 0, 3}));
        // The request was for one register, but framing follows the count in the reply: 3 + 6 + 2
        // = 11. Judging that count is left to judgeReply.
        frameRow("three registers, as announced", Asked::Read, three, F::Whole, 11);
        frameRow("bytes after the frame", Asked::Read, three + "\x01", F::Whole, 11);
        frameRow("CRC cut off", Asked::Read, three.left(10), F::NeedMore, 1);
        // Without a count, the length expected for the request is used: 7 - 2 = 5 bytes.
        frameRow("byte count not yet come", Asked::Read, three.left(2), F::NeedMore, 5);
        frameRow("nothing yet: the reply asked for", Asked::Read, QByteArray(), F::NeedMore, 7);
        QByteArray corrupted = three;
        // Changes a data byte and not the count, so the end is still found at 11 and only the CRC
        // fails.
        corrupted[4] = 9;
        frameRow("bad CRC", Asked::Read, corrupted, F::Invalid, 11, Reason::BadCrc);
        const QByteArray exception = bytesOf(withCrc({1, 0x83, 2}));
        frameRow("exception", Asked::Read, exception, F::Whole, 5);
        frameRow("exception, bad CRC", Asked::Read, exception.left(4) + QByteArray(1, 0x00),
                 F::Invalid, 5, Reason::BadCrc);
        // The second byte already fixes the length at five, so three received bytes leave two.
        frameRow("exception cut off", Asked::Read, exception.left(3), F::NeedMore, 2);
        frameRow("a write's echo to a read", Asked::Read, bytesOf(withCrc({1, 6, 0x0A, 3, 0, 5})),
                 F::Invalid, 8, Reason::OtherFunction);
        const std::vector<std::uint8_t> echo(kWrite.begin(), kWrite.end());
        frameRow("a write's eight bytes", Asked::SettingWrite, bytesOf(echo), F::Whole, 8);
        frameRow("a write's seven bytes", Asked::SettingWrite, bytesOf(echo).left(7), F::NeedMore, 1);
        // With five bytes the nearest possible end is the six-byte answer, so one more is asked
        // for and not three. With seven, the one missing byte completes the eight.
        frameRow("a write's five", Asked::SettingWrite, bytesOf(echo).left(5), F::NeedMore, 1);
        const QByteArray six = bytesOf(withCrc({1, 6, 0x0A, 3}));
        frameRow("the six-byte answer", Asked::SettingWrite, six, F::Whole, 6, Reason::Short, true);
        // Two more bytes have come without making a valid eight-byte frame, so the six stand and
        // mayGrow is false.
        frameRow("the six-byte answer and two more", Asked::SettingWrite, six + "\x12\x34",
                 F::Whole, 6);
        frameRow("an address change's six, expected", Asked::AddressChange, QByteArray(),
                 F::NeedMore, 6);
        // The length comes from the reply's own function and count, not from the write that was
        // asked, so the whole stray frame is measured.
        frameRow("a read reply to a write", Asked::SettingWrite, three, F::Invalid, 11,
                 Reason::OtherFunction);
    }

    void framer()
    {
        QFETCH(int, asked);
        QFETCH(QByteArray, bytes);
        const modbus::Framing f = modbus::frameReply(
            Asked(asked), requestFor(Asked(asked)),
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        QTEST(int(f.kind), "kind");
        QTEST(int(f.length), "length");
        // The reason has a meaning only for an invalid frame, so the filler in the other rows is
        // not compared.
        if (f.kind == modbus::Framing::Invalid)
            QTEST(int(f.reason), "reason");
        QTEST(f.mayGrow, "mayGrow");
    }

    // The one expected length per request.
    void expectedLengths()
    {
        // Three head bytes, 24 registers of two bytes and two CRC bytes give 53.
        QCOMPARE(modbus::expectedReplyLength(Asked::Read, modbus::pollRequest(1, 3, 0, 24)),
                 std::size_t(53));
        QCOMPARE(modbus::expectedReplyLength(Asked::VoltageRead, kProbe), std::size_t(7));
        QCOMPARE(modbus::expectedReplyLength(Asked::AddressRead, kAddressRead), std::size_t(7));
        QCOMPARE(modbus::expectedReplyLength(Asked::SettingWrite, kWrite), std::size_t(8));
        // An address change expects the board's short answer of six, although the eight-byte echo
        // can also be framed.
        QCOMPARE(modbus::expectedReplyLength(Asked::AddressChange, kChange), std::size_t(6));
        // No request means no reply to wait for, whatever frame is passed along.
        QCOMPARE(modbus::expectedReplyLength(Asked::Nothing, kRead), std::size_t(0));
    }
};

// These tests only call plain functions, so they run without an application object or event loop.
QTEST_APPLESS_MAIN(tst_ReplyCheck)
#include "tst_replycheck.moc"
