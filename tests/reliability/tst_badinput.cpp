// Whatever the technician types into any box of the window, the operation that reads the box
// either sends exactly the request the box stands for, or shows one clear message and sends
// nothing. Every row runs on the window with its jobs on a fake line, what reached the line being
// what the serial control was given to write, on a clock the test moves. A few rows of each kind
// run end to end as well, on the real tool and serial control over a pseudo-terminal to the board
// simulator, what reached the line read from the simulator's log: a request of each operation
// through the serial control onto the line, a refusal of each that puts nothing on it, and a tick
// of the polling timer on the monotonic clock.
#include <QtTest>

#include <QLineEdit>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>

#include "registers/registermap.h"
#include "tests/reliability/waitfor.h"
#include "tests/support/messages.h"
#include "tests/support/simlog.h"
#include "tests/support/simprocess.h"
#include "tests/support/technician.h"
#include "tests/support/toolrig.h"
#include "tests/support/windowbench.h"

using namespace messages;

namespace {

// Sent after each row's click: once it has reached the line, everything the click sent has too.
// It reads no box, and the line answers nothing in this test, so it changes no box either.
const QString kMarkerRequest = QStringLiteral("FA 03 00 00 00 01 91 81");
// Between two messages where one was expected at most.
const QString kBetweenMessages = QStringLiteral(" | ");
// The poll's register count as it goes on the line: every register, as the window starts.
const QString kEveryRegister =
    QStringLiteral("%1").arg(registers::kRegisterCount, 2, 16, QLatin1Char('0')).toUpper();
// What the calibration's result boxes hold before each row.
const QString kUntouched = QStringLiteral("x");

// Texts that are no number in any box.
const QStringList kNoNumbers = {
    QString(), QStringLiteral("   "), QStringLiteral("abc"), QStringLiteral("1,5"),
    QStringLiteral("0x10"), QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
    QStringLiteral("1e"), QStringLiteral("--1"), QStringLiteral("1 2"), QStringLiteral("１２"),
};
// Ten thousand digits: far beyond a double, and, with leading zeros, just 7.
const QString kHugeDigits(10000, QLatin1Char('9'));
const QString kSevenDigits = QString(9999, QLatin1Char('0')) + QLatin1Char('7');

// A text and what it comes to: the message shown (none: empty) and the bytes that then go on the
// line in place of "%1" in the box's request ("": nothing is sent).
struct Case {
    QString text;
    QString message;
    QString bytes;
};
using Cases = QList<Case>;

// Every text that is no number gives the box's first message.
Cases noNumbers(const QString &message)
{
    Cases cases;
    for (const QString &text : kNoNumbers)
        cases.append({text, message, {}});
    return cases;
}

// A box rounded down to a byte, refused outside 0 to 255 (device address of the poll and of the
// probe reads, start address).
Cases floorToByte(const QString &refusal)
{
    return noNumbers(refusal) + Cases{
        {"1e39", refusal, {}}, {"-0", {}, "00"}, {kHugeDigits, refusal, {}},
        {kSevenDigits, {}, "07"}, {"1e400", refusal, {}}, {"1e-400", {}, "00"},
        {"-1", refusal, {}}, {"2.5", {}, "02"}, {"3.5", {}, "03"}, {" 7 ", {}, "07"},
        {"0", {}, "00"}, {"-0.1", refusal, {}}, {"255.9", {}, "FF"}, {"256", refusal, {}},
    };
}

// A box rounded to the nearest byte, ties to even, refused outside 0 to 255 (function code,
// device address of the setting write).
Cases roundToByte(const QString &refusal)
{
    return noNumbers(refusal) + Cases{
        {"1e39", refusal, {}}, {"-0", {}, "00"}, {kHugeDigits, refusal, {}},
        {kSevenDigits, {}, "07"}, {"1e400", refusal, {}}, {"1e-400", {}, "00"},
        {"-1", refusal, {}}, {"2.5", {}, "02"}, {"3.5", {}, "04"}, {"2.6", {}, "03"},
        {" 7 ", {}, "07"}, {"-0.5", {}, "00"}, {"-0.51", refusal, {}}, {"255.49", {}, "FF"},
        {"255.5", refusal, {}},
    };
}

// The poll's function: only what rounds (halves to even) to 3, a read, goes on the line.
Cases readFunction()
{
    return noNumbers(kBadFunction) + Cases{
        {"1e39", kBadFunction, {}}, {"-0", kBadFunction, {}}, {kHugeDigits, kBadFunction, {}},
        {QString(9999, QLatin1Char('0')) + QLatin1Char('3'), {}, "03"},
        {kSevenDigits, kBadFunction, {}}, {"1e-400", kBadFunction, {}}, {"-1", kBadFunction, {}},
        {"2.5", kBadFunction, {}}, {"2.51", {}, "03"}, {"3.5", kBadFunction, {}},
        {"3.49", {}, "03"}, {" 3 ", {}, "03"}, {"6", kBadFunction, {}}, {"4", kBadFunction, {}},
        {"255.5", kBadFunction, {}},
    };
}

Cases registerCount()
{
    return noNumbers(kBadLength) + Cases{
        {"1e39", kLengthRange, {}}, {"-0", {}, "00"}, {kHugeDigits, kLengthRange, {}},
        {kSevenDigits, {}, "07"}, {"1e400", kLengthRange, {}}, {"1e-400", {}, "00"},
        {"-1", kLengthRange, {}}, {"2.5", {}, "02"}, {"3.5", {}, "03"}, {" 7 ", {}, "07"},
        {"0", {}, "00"}, {"-0.1", kLengthRange, {}}, {"30.9", {}, "1E"}, {"31", kLengthRange, {}},
    };
}

// Settings 0 and 1: scaled by 100, -10 to 10.
Cases hundredthsWithin10()
{
    return noNumbers(kNotDigits) + Cases{
        {"1e39", kWordRange, {}}, {"-0", {}, "00 00"}, {kHugeDigits, kWordRange, {}},
        {kSevenDigits, {}, "02 BC"}, {"1e400", kWordRange, {}}, {"1e-400", {}, "00 00"},
        {"1e38", kSettingRange, {}}, {"-1", {}, "FF 9C"}, {"2.5", {}, "00 FA"},
        {"3.5", {}, "01 5E"}, {" 7 ", {}, "02 BC"}, {"10", {}, "03 E8"},
        {"10.0000001", {}, "03 E8"}, {"10.01", kSettingRange, {}}, {"-10", {}, "FC 18"},
        {"-10.01", kSettingRange, {}}, {"0.005", {}, "00 00"}, {"-0.004", kWordRange, {}},
    };
}

// Settings 2 and 6: scaled by 10000; the word holds 0 to 6.5535, and down to -3.2768 wrapped once.
Cases tenThousandths()
{
    return noNumbers(kNotDigits) + Cases{
        {"1e39", kWordRange, {}}, {"-0", {}, "00 00"}, {kHugeDigits, kWordRange, {}},
        {kSevenDigits, kWordRange, {}}, {"1e400", kWordRange, {}}, {"1e-400", {}, "00 00"},
        {"-1", {}, "D8 F0"}, {"2.5", {}, "61 A8"}, {"3.5", {}, "88 B8"},
        {" 7 ", kWordRange, {}}, {"0.00005", {}, "00 00"}, {"0.00015", {}, "00 02"},
        {"6.5535", {}, "FF FF"}, {"6.5536", kWordRange, {}}, {"-3.2768", {}, "80 00"},
        {"-3.2769", kWordRange, {}}, {"-6.5535", kWordRange, {}}, {"-6.5536", kWordRange, {}},
        {"-6.5537", kWordRange, {}},
    };
}

// The other settings: written as they are; the word holds 0 to 65535, and down to -32768 wrapped
// once.
Cases wholeWords()
{
    return noNumbers(kNotDigits) + Cases{
        {"1e39", kWordRange, {}}, {"-0", {}, "00 00"}, {kHugeDigits, kWordRange, {}},
        {kSevenDigits, {}, "00 07"}, {"1e400", kWordRange, {}}, {"1e-400", {}, "00 00"},
        {"-1", {}, "FF FF"}, {"2.5", {}, "00 02"}, {"3.5", {}, "00 04"}, {" 7 ", {}, "00 07"},
        {"65535", {}, "FF FF"}, {"65535.5", kWordRange, {}}, {"-32768", {}, "80 00"},
        {"-32769", kWordRange, {}}, {"-65535", kWordRange, {}}, {"-65536", kWordRange, {}},
        {"-65537", kWordRange, {}}, {"-0.5", kWordRange, {}}, {"-0.6", {}, "FF FF"},
    };
}

// The old address of the change: rounded down, 0 refused, anything beyond a byte refused.
Cases oldAddress()
{
    return noNumbers(kBadOldAddress) + Cases{
        {"1e39", kAddressRange, {}}, {"-0", kAddressZero, {}}, {kHugeDigits, kAddressRange, {}},
        {kSevenDigits, {}, "07"}, {"1e400", kAddressRange, {}}, {"1e-400", kAddressZero, {}},
        {"-1", kAddressRange, {}}, {"2.5", {}, "02"}, {"3.5", {}, "03"}, {" 7 ", {}, "07"},
        {"0.9", kAddressZero, {}}, {"1", {}, "01"}, {"-0.1", kAddressRange, {}},
        {"255.9", {}, "FF"}, {"256", kAddressRange, {}},
    };
}

// The new address of the change: rounded down, 1 to 250.
Cases newAddress()
{
    return noNumbers(kBadNewAddress) + Cases{
        {"1e39", kAddressRange, {}}, {"-0", kAddressZero, {}}, {kHugeDigits, kAddressRange, {}},
        {kSevenDigits, {}, "07"}, {"1e400", kAddressRange, {}}, {"1e-400", kAddressZero, {}},
        {"-1", kAddressRange, {}}, {"2.5", {}, "02"}, {"3.5", {}, "03"}, {" 7 ", {}, "07"},
        {"0.9", kAddressZero, {}}, {"1", {}, "01"}, {"-0.1", kAddressRange, {}},
        {"250.9", {}, "FA"}, {"251", kAddressRange, {}},
    };
}

// A calibration box and what the compute makes of the row's text with the other three at their
// start-up texts (low voltage 2352, high 352, low resistance 107.79, high 119.4): the message,
// or the slope and the intercept shown in boxes 7 and 8.
struct CalibrationCase {
    QString text;
    QString message;
    QString slope;
    QString intercept;
};

QList<CalibrationCase> calibration(const char *box)
{
    QList<CalibrationCase> cases;
    for (const QString &text : kNoNumbers)
        cases.append({text, kNotDigits, kUntouched, kUntouched});
    const auto add = [&cases](const QString &text, const char *slope, const char *intercept) {
        cases.append({text, {}, QString::fromLatin1(slope), QString::fromLatin1(intercept)});
    };
    const auto refuse = [&cases](const QString &text, const QString &message) {
        cases.append({text, message, kUntouched, kUntouched});
    };
    const QByteArray name(box);
    if (name == "txtVoltageL") {
        add("1e39", "-1", "11940");
        add("-0", "32982", "10779");
        add(kHugeDigits, "0", "11940");
        add(kSevenDigits, "33652", "10755");
        add("1e-400", "32982", "10779");
        add("-1", "32889", "10782");
        add("2.5", "33218", "10770");
        add("3.5", "33314", "10767");
        refuse("352", kDivideByZero);
        refuse("352.0", kDivideByZero);
        add("-1e308", "0", "11940");
    } else if (name == "txtVoltageH") {
        add("1e39", "0", "10779");
        add("-0", "-4937", "11940");
        refuse(kHugeDigits, kResultRange);
        add(kSevenDigits, "-4951", "11943");
        refuse("1e400", kResultRange);
        add("-1", "-4935", "11939");
        add("2.5", "-4942", "11941");
        add("3.5", "-4944", "11941");
        refuse("2352", kDivideByZero);
        add("352.0", "-5805", "12144");
        add("-1e308", "-1", "10779");
    } else if (name == "txtDisplayLS") {
        refuse("1e39", kResultRange);
        add("-0", "-59700", "14041");
        refuse(kHugeDigits, kResultRange);
        add(kSevenDigits, "-56200", "13918");
        add("1e-400", "-59700", "14041");
        add("-1", "-60200", "14059");
        add("2.5", "-58450", "13997");
        add("3.5", "-57950", "13979");
        add("2352", "1116299", "-27354");
        refuse("1e38", kResultRange);
    } else {
        refuse("1e39", kResultRange);
        add("-0", "53895", "-1898");
        refuse(kHugeDigits, kResultRange);
        add(kSevenDigits, "50395", "-1074");
        add("1e-400", "53895", "-1898");
        add("-1", "54395", "-2015");
        add("2.5", "52645", "-1604");
        add("3.5", "52145", "-1486");
        add("2352", "-1122105", "274698");
        refuse("-1e308", kResultRange);
    }
    return cases;
}

// CRC-16/MODBUS, worked out here bit by bit so that the expected frames do not come from the
// code under test.
QString withCrc(const QString &bytesText)
{
    const QByteArray bytes = QByteArray::fromHex(bytesText.toLatin1());
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return QStringLiteral("%1 %2 %3")
        .arg(bytesText)
        .arg(crc & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(crc >> 8, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A row's name: the box, the button, and the text, shortened when long.
QByteArray rowName(const char *box, int index, const char *button, int buttonIndex,
                   const QString &text)
{
    const auto named = [](const char *name, int i) {
        return i < 0 ? QByteArray(name) : QByteArray(name) + '(' + QByteArray::number(i) + ')';
    };
    const QString shown = text.size() > 12
        ? QStringLiteral("%1...%2 (%3 characters)")
              .arg(text.left(3), text.right(4))
              .arg(text.size())
        : text;
    return named(box, index) + ' ' + named(button, buttonIndex) + ": \"" + shown.toUtf8() + '"';
}

// The boxes the jobs read, with the texts they have after start-up.
const char *const kInputBoxes[] = {
    "txtStationID", "txtFunID", "txtStartID", "txtDataLength", "txtTimerSet",
    "txtVoltageL", "txtVoltageH", "txtDisplayLS", "txtDisplayHS",
};

// One row of the table: the box typed into and the text, the button clicked, and what comes of
// it.
struct Row {
    QByteArray name;
    QString box;
    int index = layout::kNotArray;
    QString button;
    int buttonIndex = layout::kNotArray;
    QString text;
    QString message;     // the one message shown, "" for none
    QString sent;        // the request that reached the line, "" for none
    int interval = 0;    // the polling timer's, 0 when it does not run
    QStringList results; // boxes 7 and 8 after the click
};
using Rows = QList<Row>;

// The rows of every box with the button that reads it, each case's request in place of "%1".
void addRows(Rows &rows, const char *box, int index, const char *button, int buttonIndex,
             const QString &request, const Cases &cases)
{
    const bool valueBox = QByteArray(box) == "txtValue";
    for (const Case &c : cases) {
        // Boxes 7 and 8 keep what they hold; when one is the box under test, that is the text.
        const QStringList results = {valueBox && index == 7 ? c.text : kUntouched,
                                     valueBox && index == 8 ? c.text : kUntouched};
        rows.append({rowName(box, index, button, buttonIndex, c.text), QString::fromLatin1(box),
                     index, QString::fromLatin1(button), buttonIndex, c.text, c.message,
                     c.bytes.isEmpty() ? QString() : withCrc(request.arg(c.bytes)), 0, results});
    }
}

Rows everyBoxRows()
{
    Rows rows;
    const int none = layout::kNotArray;

    // The four Modbus settings boxes, read by the poll; the device address also by the probe
    // reads and the setting write.
    const QString poll = QStringLiteral("%1 03 00 00 00 ") + kEveryRegister;
    addRows(rows, "txtStationID", none, "comDoOnce", none, poll, floorToByte(kBadStation));
    addRows(rows, "txtStationID", none, "cmdReadVL", none, "%1 03 00 0A 00 01",
            floorToByte(kBadStation));
    addRows(rows, "txtStationID", none, "cmdReadVH", none, "%1 03 00 0A 00 01",
            floorToByte(kBadStation));
    addRows(rows, "txtStationID", none, "cmdSet", 3, "%1 06 0A 03 00 00",
            roundToByte(kBadStation));
    addRows(rows, "txtFunID", none, "comDoOnce", none,
            QStringLiteral("01 %1 00 00 00 ") + kEveryRegister, readFunction());
    addRows(rows, "txtStartID", none, "comDoOnce", none,
            QStringLiteral("01 03 00 %1 00 ") + kEveryRegister, floorToByte(kBadStart));
    addRows(rows, "txtDataLength", none, "comDoOnce", none, "01 03 00 00 00 %1",
            registerCount());

    // The polling interval: nothing is sent at once, the timer takes the rounded interval.
    const QList<QPair<QString, int>> accepted = {
        {"50", 50}, {"60000.9", 60001}, {"50.5", 50}, {"51.5", 52}, {" 100 ", 100},
        {QString(9996, QLatin1Char('0')) + QStringLiteral("1000"), 1000},
    };
    Cases refused = noNumbers(kIntervalNotNumber);
    for (const char *text : {"1e39", "-0", "1e400", "1e-400", "-1", "2.5", "3.5", " 7 ", "49.99",
                             "60001"}) {
        refused.append({QString::fromLatin1(text), kIntervalRange, {}});
    }
    refused.append({kHugeDigits, kIntervalRange, {}});
    refused.append({kSevenDigits, kIntervalRange, {}});
    addRows(rows, "txtTimerSet", none, "cmdOneM", none, {}, refused);
    for (const auto &[text, interval] : accepted) {
        rows.append({rowName("txtTimerSet", none, "cmdOneM", none, text), "txtTimerSet", none,
                     "cmdOneM", none, text, QString(), QString(), interval,
                     QStringList{kUntouched, kUntouched}});
    }

    // Every setting box whose button is on the window.
    for (int k = 0; k < registers::kSettingCount; ++k) {
        if (k == 4 || k == 8)
            continue;  // no button on the window
        const Cases cases = k < 2 ? hundredthsWithin10()
                                  : (k == 2 || k == 6) ? tenThousandths() : wholeWords();
        addRows(rows, "txtValue", registers::kFirstSetting + k, "cmdSet", k,
                QStringLiteral("01 06 0A ")
                    + QStringLiteral("%1").arg(k, 2, 16, QLatin1Char('0')).toUpper()
                    + QStringLiteral(" %1"),
                cases);
    }

    // Both address boxes.
    addRows(rows, "txtSetID", 0, "cmdChangeID", none, "%1 06 0B 00 00 01", oldAddress());
    addRows(rows, "txtSetID", 1, "cmdChangeID", none, "01 06 0B 00 00 %1", newAddress());

    // The four calibration boxes: nothing is ever sent, the results go to boxes 7 and 8.
    for (const char *box : {"txtVoltageL", "txtVoltageH", "txtDisplayLS", "txtDisplayHS"}) {
        for (const CalibrationCase &c : calibration(box)) {
            rows.append({rowName(box, none, "cmdCatalute", none, c.text), QString::fromLatin1(box),
                         none, "cmdCatalute", none, c.text, c.message, QString(), 0,
                         QStringList{c.slope, c.intercept}});
        }
    }
    return rows;
}

// The rows that also run end to end, and why: what only the real tool shows. The calibration
// rows put nothing on the line and compute in the window that the fake line has too, and the
// interval rows only arm the polling timer, whose ticks on the monotonic clock atTheTickEndToEnd
// runs; none of them runs end to end.
const std::set<QByteArray> kEndToEndRows = {
    // A request of each operation reaching the line through the serial control, byte for byte:
    // the poll and both probe reads (the guarded send), a setting write with a rounded address
    // and one with a wrapped word, and the address change (the plain send).
    "txtStationID comDoOnce: \" 7 \"",
    "txtStationID cmdReadVL: \"2.5\"",
    "txtStationID cmdReadVH: \"255.9\"",
    "txtStationID cmdSet(3): \"3.5\"",
    "txtValue(9) cmdSet(3): \"-1\"",
    "txtSetID(1) cmdChangeID: \"250.9\"",
    // A refusal of each operation: its one message shown, nothing on the real line.
    "txtStationID comDoOnce: \"256\"",
    "txtStationID cmdReadVL: \"abc\"",
    "txtValue(6) cmdSet(0): \"10.01\"",
    "txtSetID(0) cmdChangeID: \"-0\"",
};

void addColumns()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("buttonIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QStringList>("results");
}

void addToTable(const Row &row)
{
    QTest::newRow(row.name.constData())
        << row.box << row.index << row.button << row.buttonIndex << row.text << row.message
        << row.sent << row.interval << row.results;
}

// The tick of cyclic polling runs the same checks as the single poll, except that a register
// count that is no number is set to "1" first; one tick, one message at most.
struct TickRow {
    QByteArray name;
    QString box;
    QString text;
    QString message;
    QString sent;
    QString countAfter;  // txtDataLength after the tick
};

QList<TickRow> tickRows()
{
    const QString every = QString::number(registers::kRegisterCount);
    return {
        {"count \"abc\" becomes 1", "txtDataLength", "abc", {}, withCrc("01 03 00 00 00 01"), "1"},
        {"count empty becomes 1", "txtDataLength", "", {}, withCrc("01 03 00 00 00 01"), "1"},
        {"count 1e400", "txtDataLength", "1e400", kLengthRange, {}, "1e400"},
        {"count 31", "txtDataLength", "31", kLengthRange, {}, "31"},
        {"count -1", "txtDataLength", "-1", kLengthRange, {}, "-1"},
        {"address \"abc\"", "txtStationID", "abc", kBadStation, {}, every},
        {"address 256", "txtStationID", "256", kBadStation, {}, every},
        {"function 255.5", "txtFunID", "255.5", kBadFunction, {}, every},
        {"start 2.5", "txtStartID", "2.5", {}, withCrc("01 03 00 02 00 " + kEveryRegister),
         every},
    };
}

// The tick rows that also run end to end: a tick of the timer armed on the monotonic clock sends
// its poll through the serial control, and one that is refused shows its one message.
const std::set<QByteArray> kEndToEndTicks = {"count \"abc\" becomes 1", "address 256"};

void addTickColumns()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("countAfter");
}

void addToTable(const TickRow &row)
{
    QTest::newRow(row.name.constData())
        << row.box << row.text << row.message << row.sent << row.countAfter;
}

// Where a row runs: the window and its jobs, worked by the technician, on a line that hears
// everything and answers nothing, so that no reply ever changes a box.
class Bed
{
public:
    virtual ~Bed() = default;

    virtual Technician &hands() = 0;
    virtual Jobs &jobs() = 0;
    virtual QStringList messages() const = 0;
    virtual void clearMessages() = 0;
    // How many requests reached the line so far.
    virtual int requestsHeard() = 0;
    // The requests that reached the line after the first `requests`, as hex texts, one blank
    // between them.
    virtual QString sentSince(int requests) = 0;
    // Until the marker has reached the line after the first `requests` and its reply's time is
    // up, so that the next row finds the line free; false when that does not come.
    [[nodiscard]] virtual bool settle(int requests) = 0;
    // Until cyclic polling has ticked `ticks` times; false when it does not.
    [[nodiscard]] virtual bool awaitTicks(const int &ticks, int wanted) = 0;

    // Remembers the texts of the boxes the jobs read as the window started.
    void keepStartTexts()
    {
        for (const char *name : kInputBoxes)
            keep(name, layout::kNotArray, false);
        for (int i = 0; i < 2; ++i)
            keep("txtSetID", i, false);
        for (int r = 0; r < registers::kRegisterCount; ++r)
            keep("txtValue", r, r == 7 || r == 8);
    }
    bool startTextsKept() const
    {
        for (const auto &[box, text] : m_startTexts) {
            if (!box)
                return false;
        }
        return !m_startTexts.isEmpty();
    }
    // Puts them back, before each row.
    void restoreBoxes()
    {
        for (const auto &[box, text] : m_startTexts)
            box->setText(text);
    }

private:
    // `untouched`: one of the calibration's result boxes, which starts each row holding a mark.
    void keep(const char *name, int index, bool untouched)
    {
        m_startTexts.append({qobject_cast<QLineEdit *>(hands().control(name, index)),
                             untouched ? kUntouched : hands().text(name, index)});
    }

    QList<QPair<QLineEdit *, QString>> m_startTexts;
};

// The window with its jobs on a fake line: what reached the line is what the serial control was
// given to write. The clock stands still until a row moves it past a reply's time.
class FakeLineBed final : public Bed
{
public:
    FakeLineBed()
    {
        m_bench.jobs.startUp();
        m_bench.window.show();
    }

    Technician &hands() override { return m_hands; }
    Jobs &jobs() override { return m_bench.jobs; }
    QStringList messages() const override { return m_bench.messages; }
    void clearMessages() override { m_bench.messages.clear(); }
    int requestsHeard() override { return int(m_bench.comm.written.size()); }
    QString sentSince(int requests) override
    {
        QStringList texts;
        for (const QByteArray &request : m_bench.comm.written.mid(requests))
            texts.append(QString::fromLatin1(request.toHex(' ').toUpper()));
        return texts.join(QLatin1Char(' '));
    }
    bool settle(int requests) override
    {
        // A reply's time, then the guard after it, for each request the row and the marker sent.
        for (int step = 0; step < 8; ++step) {
            if (sentSince(requests).endsWith(kMarkerRequest)
                && !m_bench.jobs.transaction.holdsPolls())
                return true;
            m_bench.passReplyTime();
        }
        return false;
    }
    bool awaitTicks(const int &ticks, int wanted) override
    {
        transactions::PollTimer &timer = m_bench.jobs.polling.pollTimer();
        for (int tick = 0; tick < wanted && timer.isActive(); ++tick) {
            m_bench.advance(std::chrono::duration_cast<std::chrono::microseconds>(
                timer.deadline() - m_bench.now));
            timer.expire();
        }
        return ticks == wanted;
    }

private:
    WindowBench m_bench;
    Technician m_hands{m_bench.window};
};

// The real tool and serial control on the simulator's pseudo-terminal, the board hearing every
// request and answering none: what reached the line is what the simulator logged.
class SimulatorBed final : public Bed
{
public:
    [[nodiscard]] bool start()
    {
        m_sim = std::make_unique<SimProcess>();
        if (!m_sim->start({"--fixed", "--fault", "no-reply"}))
            return false;
        m_log = std::make_unique<SimLog>(m_sim->logPath());
        m_rig = std::make_unique<ToolRig>(m_sim->link());
        return true;
    }
    [[nodiscard]] bool stop()
    {
        m_rig.reset();
        return !m_sim || m_sim->stop();
    }

    Technician &hands() override { return *m_rig; }
    Jobs &jobs() override { return m_rig->jobs(); }
    QStringList messages() const override { return m_rig->messages(); }
    void clearMessages() override { m_rig->clearMessages(); }
    int requestsHeard() override
    {
        m_log->update();
        return m_log->count(QStringLiteral("request"));
    }
    QString sentSince(int requests) override
    {
        m_log->update();
        return m_log->requests(requests).join(QLatin1Char(' '));
    }
    bool settle(int requests) override
    {
        return waitFor([&] {
            return sentSince(requests).endsWith(kMarkerRequest)
                && !m_rig->jobs().transaction.holdsPolls();
        });
    }
    bool awaitTicks(const int &ticks, int wanted) override
    {
        return waitFor([&] { return ticks >= wanted; });
    }

private:
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<SimLog> m_log;
    std::unique_ptr<ToolRig> m_rig;
};

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyBox_data();
    void everyBox();
    void atTheTick_data();
    void atTheTick();
    void everyBoxEndToEnd_data();
    void everyBoxEndToEnd();
    void atTheTickEndToEnd_data();
    void atTheTickEndToEnd();

private:
    // What the real tool must show of a row is what the window on the fake line shows.
    void runRow(Bed &bed);
    void runTick(Bed &bed);
    [[nodiscard]] static bool started(Bed &bed);

    std::unique_ptr<FakeLineBed> m_fakeLine;
    SimulatorBed m_simulator;
};

bool TestBadInput::started(Bed &bed)
{
    bed.keepStartTexts();
    return bed.hands().lampSeen("imgConnected") && bed.messages().isEmpty()
        && bed.startTextsKept() && bed.hands().text("txtStationID") == QStringLiteral("1");
}

void TestBadInput::initTestCase()
{
    m_fakeLine = std::make_unique<FakeLineBed>();
    QVERIFY(started(*m_fakeLine));
    QVERIFY(m_simulator.start());
    QVERIFY(started(m_simulator));
}

void TestBadInput::cleanupTestCase()
{
    m_fakeLine.reset();
    QVERIFY(m_simulator.stop());
}

void TestBadInput::everyBox_data()
{
    addColumns();
    for (const Row &row : everyBoxRows())
        addToTable(row);
}

void TestBadInput::everyBox()
{
    runRow(*m_fakeLine);
}

void TestBadInput::everyBoxEndToEnd_data()
{
    addColumns();
    std::set<QByteArray> found;
    for (const Row &row : everyBoxRows()) {
        if (kEndToEndRows.count(row.name) > 0) {
            addToTable(row);
            found.insert(row.name);
        }
    }
    QCOMPARE(found, kEndToEndRows);  // each one names a row of the table
}

void TestBadInput::everyBoxEndToEnd()
{
    runRow(m_simulator);
}

void TestBadInput::runRow(Bed &bed)
{
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, button);
    QFETCH(int, buttonIndex);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    QFETCH(int, interval);
    QFETCH(QStringList, results);

    Technician &hands = bed.hands();
    bed.restoreBoxes();
    QVERIFY(hands.type(box.toStdString(), text, index));
    const int before = bed.requestsHeard();
    bed.clearMessages();

    QVERIFY(hands.click(button.toStdString(), buttonIndex));
    // A cyclic start sends nothing at once; it is stopped before its first tick could come.
    const transactions::PollTimer &timer = bed.jobs().polling.pollTimer();
    const int running = timer.isActive() ? timer.interval() : 0;
    QVERIFY(hands.click("cmdStopOnce"));
    QVERIFY(hands.click("cmdReadAdd"));
    QVERIFY(bed.settle(before));

    QCOMPARE(bed.messages().join(kBetweenMessages), message);
    const QString expected = sent.isEmpty() ? kMarkerRequest : sent + ' ' + kMarkerRequest;
    QCOMPARE(bed.sentSince(before), expected);
    QCOMPARE(running, interval);
    QCOMPARE((QStringList{hands.text("txtValue", 7), hands.text("txtValue", 8)}), results);
    // The window is usable afterwards: the typed text stays for the technician to mend.
    QCOMPARE(hands.text(box.toStdString(), index), text);
}

void TestBadInput::atTheTick_data()
{
    addTickColumns();
    for (const TickRow &row : tickRows())
        addToTable(row);
}

void TestBadInput::atTheTick()
{
    runTick(*m_fakeLine);
}

void TestBadInput::atTheTickEndToEnd_data()
{
    addTickColumns();
    std::set<QByteArray> found;
    for (const TickRow &row : tickRows()) {
        if (kEndToEndTicks.count(row.name) > 0) {
            addToTable(row);
            found.insert(row.name);
        }
    }
    QCOMPARE(found, kEndToEndTicks);
}

void TestBadInput::atTheTickEndToEnd()
{
    runTick(m_simulator);
}

void TestBadInput::runTick(Bed &bed)
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    QFETCH(QString, countAfter);

    Technician &hands = bed.hands();
    bed.restoreBoxes();
    QVERIFY(hands.type(box.toStdString(), text));
    QVERIFY(hands.type("txtTimerSet", QStringLiteral("50")));
    const int before = bed.requestsHeard();
    bed.clearMessages();

    // Exactly one tick: the stop button is clicked as soon as it has run.
    int ticks = 0;
    const QMetaObject::Connection stopper = connect(
        &bed.jobs().polling.pollTimer(), &transactions::PollTimer::timeout, this, [&] {
            ++ticks;
            QVERIFY(hands.click("cmdStopOnce"));
        });
    QVERIFY(hands.click("cmdOneM"));
    QVERIFY(bed.awaitTicks(ticks, 1));
    disconnect(stopper);
    QVERIFY(hands.click("cmdReadAdd"));
    QVERIFY(bed.settle(before));

    QCOMPARE(ticks, 1);
    QCOMPARE(bed.messages().join(kBetweenMessages), message);
    const QString expected = sent.isEmpty() ? kMarkerRequest : sent + ' ' + kMarkerRequest;
    QCOMPARE(bed.sentSince(before), expected);
    QCOMPARE(hands.text("txtDataLength"), countAfter);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
