#include <QTest>

#include <set>

#include "registers/registermap.h"
#include "sim/board.h"
#include "sim/measurements.h"
#include "sim/responder.h"
#include "tests/support/frames.h"

using sim::Board;
using sim::RegisterWords;

namespace {

// Register r holds 0x0100 + r, so every word in a reply shows where it came from.
RegisterWords markedWords()
{
    RegisterWords words{};
    for (std::size_t r = 0; r < words.size(); ++r)
        words[r] = static_cast<std::uint16_t>(0x0100 + r);
    return words;
}

QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

sim::Answer answer(Board &board, const QByteArray &frame)
{
    return board.answer(reinterpret_cast<const std::uint8_t *>(frame.constData()),
                        std::size_t(frame.size()));
}

} // namespace

// The board's answer to each frame, with fixed registers: each row is named by the frame on the
// line.
class tst_SimBoard : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<int>("boardAddress");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("addressAfter");
        const auto row = [](const char *frame, const char *what, int address, const char *reply,
                            const char *outcome, int after) {
            QTest::addRow("%s %s", frame, what)
                << address << hex(frame) << hex(reply) << QString(outcome) << after;
        };
        row("01 03 00 00 00 18 45 C0", "poll of all 24", 1,
            "01 03 30 01 00 01 01 01 02 01 03 01 04 01 05 01 06 01 07 01 08 01 09 01 0A 01 0B"
            " 01 0C 01 0D 01 0E 01 0F 01 10 01 11 01 12 01 13 01 14 01 15 01 16 01 17 63 62",
            "read", 1);
        row("01 03 00 0A 00 01 A4 08", "probe voltage", 1, "01 03 02 01 0A 39 D3", "read", 1);
        row("01 03 00 16 00 04 A5 CD", "past register 23 reads 0", 1,
            "01 03 08 01 16 01 17 00 00 00 00 56 08", "read", 1);
        row("FA 03 00 00 00 01 91 81", "address read from 1", 1, "01 03 02 01 00 B9 D4",
            "address-read", 1);
        row("FA 03 00 00 00 01 91 81", "address read from 7", 7, "07 03 02 01 00 31 D4",
            "address-read", 7);
        row("01 06 0A 11 12 34 D7 60", "setting 17 echoed", 1, "01 06 0A 11 12 34 D7 60",
            "setting-write", 1);
        row("01 06 0B 00 00 05 4B ED", "address 1 to 5", 1, "05 06 0B 05 27 DA",
            "address-change", 5);
        row("07 06 0B 00 00 FA 0B CB", "address 7 to 250", 7, "FA 06 0B FA 57 8E",
            "address-change", 250);
        row("01 06 0B 00 00 00 8B EE", "address 0 refused", 1, "01 86 03 02 61", "exception", 1);
        row("01 06 0B 00 00 FB CA 6D", "address 251 refused", 1, "01 86 03 02 61", "exception",
            1);
        row("01 06 00 06 00 01 A8 0B", "write outside the setting block", 1, "01 86 02 C3 A1",
            "exception", 1);
        row("01 04 00 00 00 01 31 CA", "function 4", 1, "01 84 01 82 C0", "exception", 1);
        row("01 10 00 00 00 01 01 C9", "function 16", 1, "01 90 01 8D C0", "exception", 1);
        row("01 03 00 00 00 00 45 CA", "count 0", 1, "01 83 03 01 31", "exception", 1);
        row("01 03 00 00 00 7E C5 EA", "count 126", 1, "01 83 03 01 31", "exception", 1);
        row("01 03 FF FF 00 02 C4 2F", "past address 65535", 1, "01 83 02 C0 F1", "exception",
            1);
        row("01 03 00 00 00 18 45 C1", "bad CRC", 1, "", "bad-crc", 1);
        row("01 06 0B 00 00 05 4B EE", "bad CRC on an address change", 1, "", "bad-crc", 1);
        row("02 03 00 00 00 18 45 F3", "another device", 1, "", "not-addressed", 1);
        row("FA 03 00 00 00 02 D1 80", "address 250 but two registers", 1, "", "not-addressed",
            1);
        row("FA 03 00 0A 00 01 B1 83", "address 250 but register 10", 1, "", "not-addressed", 1);
        row("07 03 00 00 00 01 84 6C", "to 7 when at 1", 1, "", "not-addressed", 1);
        row("01 03 00 00 F1 D8", "function 3 in six bytes", 1, "", "malformed", 1);
        row("01 83 00", "three bytes", 1, "", "too-short", 1);
    }

    void answers()
    {
        QFETCH(int, boardAddress);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(int, addressAfter);

        Board board(std::uint8_t(boardAddress), markedWords(), std::nullopt);
        const sim::Answer a = answer(board, request);
        QCOMPARE(bytes(a.reply).toHex(' ').toUpper(), reply.toHex(' ').toUpper());
        QCOMPARE(QString::fromLatin1(sim::outcomeName(a.outcome).data(),
                                     qsizetype(sim::outcomeName(a.outcome).size())),
                 outcome);
        QCOMPARE(int(board.address()), addressAfter);
    }

    // With standard answers an address change is answered by the request itself, from the old
    // address, and carried out all the same.
    void standardAddressAnswer()
    {
        Board board(1, markedWords(), std::nullopt);
        board.answerAddressChangeInStandardForm();
        const sim::Answer a = answer(board, hex("01 06 0B 00 00 05 4B ED"));
        QCOMPARE(bytes(a.reply), hex("01 06 0B 00 00 05 4B ED"));
        QCOMPARE(a.outcome, sim::Outcome::AddressChange);
        QCOMPARE(int(board.address()), 5);
        QCOMPARE(bytes(answer(board, hex("05 06 0A 11 12 34 D6 E4")).reply),
                 hex("05 06 0A 11 12 34 D6 E4"));
    }

    void severalBoardsOnOneLine_data()
    {
        // Boards at 3, 17 and 200, register 0 holding 0x0100 on each.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("line");  // what goes back on the line
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QList<int>>("answered");
        const auto row = [](const char *frame, const char *what, const char *line,
                            const char *outcome, QList<int> answered) {
            QTest::addRow("%s %s", frame, what) << hex(frame) << hex(line) << QString(outcome)
                                                << answered;
        };
        row("03 03 00 00 00 01 85 E8", "read at 3", "03 03 02 01 00 C0 14", "read", {3});
        row("11 03 00 00 00 01 86 9A", "read at 17", "11 03 02 01 00 78 17", "read", {17});
        row("C8 03 00 00 00 01 95 93", "read at 200", "C8 03 02 01 00 65 C4", "read", {200});
        row("05 03 00 00 00 01 85 8E", "read at 5, no board there", "", "not-addressed", {});
        row("11 03 00 00 F5 18", "function 3 in six bytes to 17", "", "malformed", {});
        row("11 03 00 00 00 01 86 9B", "bad CRC", "", "bad-crc", {});
        // 03 03 02 01 00 C0 14, 11 03 02 01 00 78 17 and C8 03 02 01 00 65 C4 at once.
        row("FA 03 00 00 00 01 91 81", "address read: the three replies collide",
            "00 03 02 01 00 40 04", "address-read", {3, 17, 200});
    }

    void severalBoardsOnOneLine()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, line);
        QFETCH(QString, outcome);
        QFETCH(QList<int>, answered);
        std::vector<Board> boards;
        for (std::uint8_t a : {3, 17, 200})
            boards.emplace_back(a, markedWords(), std::nullopt);
        sim::Responder responder(std::move(boards), sim::FaultPlan());
        const sim::Response r =
            responder.respond(reinterpret_cast<const std::uint8_t *>(request.constData()),
                              std::size_t(request.size()));
        QCOMPARE(bytes(r.answer.reply).toHex(' ').toUpper(), line.toHex(' ').toUpper());
        QCOMPARE(r.pieces.empty(), line.isEmpty());
        QCOMPARE(QString::fromLatin1(sim::outcomeName(r.answer.outcome).data(),
                                     qsizetype(sim::outcomeName(r.answer.outcome).size())),
                 outcome);
        QCOMPARE(QList<int>(r.answered.begin(), r.answered.end()), answered);
    }

    void oneBoardChangesItsAddressAmongOthers()
    {
        std::vector<Board> boards;
        for (std::uint8_t a : {3, 17})
            boards.emplace_back(a, markedWords(), std::nullopt);
        sim::Responder responder(std::move(boards), sim::FaultPlan());
        const QByteArray change = hex("03 06 0B 00 00 05 4A 0F");  // 3 becomes 5
        const sim::Response r = responder.respond(
            reinterpret_cast<const std::uint8_t *>(change.constData()), std::size_t(change.size()));
        QCOMPARE(r.answered, std::vector<std::uint8_t>{3});
        QCOMPARE(int(responder.boards()[0].address()), 5);
        QCOMPARE(int(responder.boards()[1].address()), 17);
    }

    // A read-only board among others refuses every write and keeps its words; the others write.
    void readOnlyBoardRefusesWrites()
    {
        std::vector<Board> boards;
        boards.emplace_back(3, markedWords(), std::nullopt);
        boards.emplace_back(17, markedWords(), std::nullopt, true);
        sim::Responder responder(std::move(boards), sim::FaultPlan());
        const auto respond = [&responder](const char *frame) {
            const QByteArray request = hex(frame);
            return responder.respond(reinterpret_cast<const std::uint8_t *>(request.constData()),
                                     std::size_t(request.size()));
        };
        const sim::Response refused = respond("11 06 0A 00 FF 83 88 D3");  // 17: setting 0
        QCOMPARE(bytes(refused.answer.reply).toHex(' ').toUpper(), QByteArray("11 86 01 82 65"));
        QCOMPARE(QString::fromLatin1(sim::outcomeName(refused.answer.outcome).data()),
                 QStringLiteral("exception"));
        QCOMPARE(respond("11 06 0B 00 00 05 49 7D").answer.reply.at(1), std::uint8_t(0x86));
        QCOMPARE(int(responder.boards()[1].address()), 17);
        QCOMPARE(responder.boards()[1].words(), markedWords());
        const sim::Response written = respond("03 06 0A 00 FF 83 8B A1");  // 3: setting 0
        QCOMPARE(bytes(written.answer.reply), hex("03 06 0A 00 FF 83 8B A1"));
        QCOMPARE(responder.boards()[0].words()[registers::kFirstSetting], std::uint16_t(0xFF83));
    }

    void collisionIsTheAndOfTheBytes()
    {
        QCOMPARE(bytes(sim::collide({{0xF0, 0x0F, 0xFF}, {0x3C, 0xFF}})),
                 hex("30 0F FF"));  // the shorter reply leaves the line idle after its end
        QCOMPARE(bytes(sim::collide({{0x12, 0x34}})), hex("12 34"));
    }

    void settingReadsBackAtItsRegister_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::newRow("01 06 0A 00 FF 83 8A 43 setting 0 to 0xFF83") << 0 << 0xFF83;
        QTest::newRow("01 06 0A 03 00 0C 7A 17 setting 3 to 12") << 3 << 12;
        QTest::newRow("01 06 0A 11 12 34 D7 60 setting 17 to 0x1234") << 17 << 0x1234;
    }

    void settingReadsBackAtItsRegister()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        Board board(1, markedWords(), std::nullopt);
        const QByteArray frame = QTest::currentDataTag();
        std::vector<std::uint8_t> write{1, 6, 0x0A, std::uint8_t(setting),
                                        std::uint8_t(value >> 8), std::uint8_t(value & 0xFF)};
        sim::appendCrc(write);
        QCOMPARE(bytes(write).toHex(' ').toUpper(), frame.left(23));

        const sim::Answer a = board.answer(write.data(), write.size());
        QCOMPARE(int(a.outcome), int(sim::Outcome::SettingWrite));
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const int expected = r == setting + registers::kFirstSetting ? value : 0x0100 + r;
            QCOMPARE(int(board.word(unsigned(r))), expected);
        }
    }

    void fixedBoardKeepsItsWords()
    {
        Board board(1, markedWords(), std::nullopt);
        const QByteArray poll = kPoll;
        const QByteArray first = bytes(answer(board, poll).reply);
        QCOMPARE(bytes(answer(board, poll).reply), first);
        QCOMPARE(bytes(answer(board, poll).reply), first);
    }

    // A board fresh from the factory: typical measurements, the register map's default settings
    // and the live voltages that go with the measurements.
    void freshBoardWords()
    {
        const RegisterWords words = sim::Measurements::typicalWords(false);
        const RegisterWords expected{
            2000,  5000, 350,  1850, 3200, 600,   // rows 0 to 5
            0,     0,    10000, 0,   2452, 3300,  // rows 6 to 11
            10000, 0,    1168, 400,  2800, 0,     // rows 12 to 17
            100,   592,  400,  2000, 0,    5000,  // rows 18 to 23
        };
        for (int r = 0; r < registers::kRegisterCount; ++r)
            QCOMPARE(int(words[std::size_t(r)]), int(expected[std::size_t(r)]));
    }

    void liveMeasurementsMoveWithinTheirRanges()
    {
        const RegisterWords start = sim::Measurements::typicalWords(false);
        Board board(1, start, sim::Measurements(42, false));
        const QByteArray poll = kPoll;
        std::set<std::uint16_t> airTemperatures;
        for (int i = 0; i < 500; ++i) {
            answer(board, poll);
            const RegisterWords &w = board.words();
            airTemperatures.insert(w[0]);
            QVERIFY2(w[0] >= 1000 && w[0] <= 3000, qPrintable(QString::number(w[0])));  // 10..30
            QVERIFY(w[1] >= 2000 && w[1] <= 8000);     // 20..80 %RH
            QVERIFY(w[2] <= 1400);                     // W/m2
            QVERIFY(w[3] >= 800 && w[3] <= 2900);      // soil 8..29 degrees
            QVERIFY(w[4] <= 10000);                    // soil moisture %
            QVERIFY(w[5] >= 350 && w[5] <= 1000);      // CO2 ppm
            // The probe voltage follows the soil temperature: 2352 at 20 degrees, 352 at 50.
            const double soil = w[3] / 100.0;
            QVERIFY(std::abs(w[10] - (2352.0 - (soil - 20.0) * 2000.0 / 30.0)) <= 1.0);
            for (int r = 6; r < registers::kRegisterCount; ++r)
                if (r != 10 && r != 14 && r != 19)
                    QCOMPARE(w[std::size_t(r)], start[std::size_t(r)]);
        }
        QVERIFY2(airTemperatures.size() > 50, "the air temperature hardly moves");
    }

    void sameSeedSameReadings_data()
    {
        QTest::addColumn<int>("otherSeed");
        QTest::addColumn<bool>("same");
        QTest::newRow("seed 7 twice") << 7 << true;
        QTest::newRow("seeds 7 and 8") << 8 << false;
    }

    void sameSeedSameReadings()
    {
        QFETCH(int, otherSeed);
        QFETCH(bool, same);
        const RegisterWords start = sim::Measurements::typicalWords(false);
        Board a(1, start, sim::Measurements(7, false));
        Board b(1, start, sim::Measurements(std::uint64_t(otherSeed), false));
        const QByteArray poll = kPoll;
        bool allEqual = true;
        for (int i = 0; i < 20; ++i)
            allEqual = allEqual && bytes(answer(a, poll).reply) == bytes(answer(b, poll).reply);
        QCOMPARE(allEqual, same);
    }

    void coldShowsTheWrapRules()
    {
        // The board keeps negative values in two's complement, which the display rules wrap.
        const RegisterWords cold = sim::Measurements::typicalWords(true);
        QCOMPARE(int(cold[0]), 65536 - 500);
        QVERIFY(QString::fromStdString(registers::displayText(0, cold[0])).startsWith("-"));

        Board board(1, cold, sim::Measurements(3, true));
        const QByteArray poll = kPoll;
        int soilBelowZero = 0;
        for (int i = 0; i < 500; ++i) {
            answer(board, poll);
            QVERIFY(board.words()[0] > 32768);  // the air stays below zero
            soilBelowZero += board.words()[3] > 32768 ? 1 : 0;
        }
        QVERIFY2(soilBelowZero > 0 && soilBelowZero < 500, "the soil should cross zero");
    }

    void wordsAndValues_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("word");
        QTest::newRow("air 20.00") << 0 << 20.0 << 2000;
        QTest::newRow("air -5.00") << 0 << -5.0 << 65036;
        QTest::newRow("soil -0.01") << 3 << -0.01 << 65535;
        QTest::newRow("coefficient 1.0000") << 8 << 1.0 << 10000;
        QTest::newRow("CO2 612") << 5 << 612.0 << 612;
        QTest::newRow("voltage below 0 is 0") << 10 << -3.0 << 0;
    }

    void wordsAndValues()
    {
        QFETCH(int, reg);
        QFETCH(double, value);
        QFETCH(int, word);
        QCOMPARE(int(sim::wordOf(reg, value)), word);
        if (value >= 0 || reg != 10)
            QCOMPARE(sim::valueOf(reg, std::uint16_t(word)), value);
    }
};

QTEST_APPLESS_MAIN(tst_SimBoard)
#include "tst_simboard.moc"
