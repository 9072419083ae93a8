#include <QTest>

#include "sim/frameassembler.h"
#include "sim/linepacer.h"
#include "sim/simoptions.h"

namespace {

// Line times at 9600 baud, 8N1: one character is 10 bits.
constexpr qint64 kChar9600 = 1041666;
constexpr qint64 kGap9600 = kChar9600 * 7 / 2;

std::vector<std::uint8_t> hex(const QByteArray &text)
{
    const QByteArray b = QByteArray::fromHex(text);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

QByteArray text(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))
        .toHex(' ')
        .toUpper();
}

} // namespace

// The cutting of the received bytes into frames (8 bytes, or a gap of 3.5 characters), and the
// pacing of replies onto the line; all times are driven by the test.
class tst_SimFraming : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        // Each chunk of bytes is read at its arrival time; after the last, the line goes quiet.
        QTest::addColumn<qint64>("charNs");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<qint64>>("arrivals");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QList<qint64>>("completes");
        const QByteArray poll = "01 03 00 00 00 18 45 C0";
        const qint64 c = kChar9600;
        const qint64 g = kGap9600;

        QTest::newRow("01 03 00 00 00 18 45 C0 at once, unpaced")
            << qint64(0) << QList<QByteArray>{poll} << QList<qint64>{1000}
            << QList<QByteArray>{poll} << QList<qint64>{1000};
        QTest::newRow("01 03 00 00 00 18 45 C0 at once, 9600 baud: whole after 8 characters")
            << c << QList<QByteArray>{poll} << QList<qint64>{1000} << QList<QByteArray>{poll}
            << QList<qint64>{1000 + 8 * c};
        QTest::newRow("01 03 00 00 00 18 45 C0 01 03 00 0A 00 01 A4 08 back to back")
            << c << QList<QByteArray>{poll + " 01 03 00 0A 00 01 A4 08"} << QList<qint64>{0}
            << QList<QByteArray>{poll, "01 03 00 0A 00 01 A4 08"} << QList<qint64>{8 * c, 16 * c};
        QTest::newRow("01 03 00 then quiet: closed by the gap")
            << c << QList<QByteArray>{"01 03 00"} << QList<qint64>{0}
            << QList<QByteArray>{"01 03 00"} << QList<qint64>{3 * c + g};
        QTest::newRow("01 03 00 | 00 00 18 45 C0 just inside the gap: one frame")
            << c << QList<QByteArray>{"01 03 00", "00 00 18 45 C0"}
            << QList<qint64>{0, 3 * c + g - 1} << QList<QByteArray>{poll}
            << QList<qint64>{3 * c + g - 1 + 5 * c};
        QTest::newRow("01 03 00 | 00 00 18 45 C0 a whole gap apart: two frames")
            << c << QList<QByteArray>{"01 03 00", "00 00 18 45 C0"} << QList<qint64>{0, 3 * c + g}
            << QList<QByteArray>{"01 03 00", "00 00 18 45 C0"}
            << QList<qint64>{3 * c + g, 3 * c + g + 5 * c + g};
        QTest::newRow("AA BB | 01 03 00 00 00 18 45 C0 noise, a gap, a request")
            << c << QList<QByteArray>{"AA BB", poll} << QList<qint64>{0, 2 * c + g}
            << QList<QByteArray>{"AA BB", poll} << QList<qint64>{2 * c + g, 10 * c + g};
        QTest::newRow("AA BB 01 03 00 00 00 18 45 C0 noise run into a request")
            << c << QList<QByteArray>{"AA BB", poll} << QList<qint64>{0, 2 * c + g / 2}
            << QList<QByteArray>{"AA BB 01 03 00 00 00 18", "45 C0"}
            << QList<qint64>{2 * c + g / 2 + 6 * c, 2 * c + g / 2 + 8 * c + g};
        QTest::newRow("01 03 byte by byte, unpaced, 1 ms apart: gap at 9600 is 3.6 ms")
            << qint64(0) << QList<QByteArray>{"01", "03", "00", "0A", "00", "01", "A4", "08"}
            << QList<qint64>{0, 1000000, 2000000, 3000000, 4000000, 5000000, 6000000, 7000000}
            << QList<QByteArray>{"01 03 00 0A 00 01 A4 08"} << QList<qint64>{7000000};
    }

    void frames()
    {
        QFETCH(qint64, charNs);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<qint64>, arrivals);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QList<qint64>, completes);

        sim::FrameAssembler assembler(charNs, kGap9600);
        std::vector<sim::ReceivedFrame> out;
        for (qsizetype i = 0; i < chunks.size(); ++i)
            for (std::uint8_t b : hex(chunks[i]))
                assembler.push(b, arrivals[i], out);
        if (const std::optional<std::int64_t> deadline = assembler.deadline()) {
            QVERIFY(!assembler.expire(*deadline - 1));
            const std::optional<sim::ReceivedFrame> last = assembler.expire(*deadline);
            QVERIFY(last);
            out.push_back(*last);
        }
        QVERIFY(!assembler.deadline());

        QList<QByteArray> gotFrames;
        QList<qint64> gotCompletes;
        for (const sim::ReceivedFrame &f : out) {
            gotFrames << text(f.bytes);
            gotCompletes << f.complete;
        }
        QCOMPARE(gotFrames, frames);
        QCOMPARE(gotCompletes, completes);
        QCOMPARE(out.front().arrived, arrivals.front());
    }

    void deadlineFollowsTheLastByte()
    {
        sim::FrameAssembler assembler(kChar9600, kGap9600);
        std::vector<sim::ReceivedFrame> out;
        QVERIFY(!assembler.deadline());
        QVERIFY(!assembler.expire(1'000'000'000));
        assembler.push(0x01, 500, out);
        QCOMPARE(assembler.deadline(), std::optional<std::int64_t>(500 + kChar9600 + kGap9600));
        assembler.push(0x03, 600, out);  // still on the line behind the first byte
        QCOMPARE(assembler.deadline(),
                 std::optional<std::int64_t>(500 + 2 * kChar9600 + kGap9600));
        QVERIFY(out.empty());
    }

    void pacing_data()
    {
        QTest::addColumn<qint64>("charNs");
        QTest::addColumn<qint64>("pauseNs");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<qint64>>("dues");
        QTest::newRow("01 03 02 01 0A 39 D3 unpaced: all at once")
            << qint64(0) << qint64(20) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{100, 100, 100, 100, 100, 100, 100};
        QTest::newRow("01 03 02 01 0A 39 D3 at 10 ns a character")
            << qint64(10) << qint64(20) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{110, 120, 130, 140, 150, 160, 170};
        QTest::newRow("01 03 02 | 01 0A 39 D3 split, paced")
            << qint64(10) << qint64(20) << QList<QByteArray>{"01 03 02", "01 0A 39 D3"}
            << QList<qint64>{110, 120, 130, 160, 170, 180, 190};
        QTest::newRow("01 03 02 | 01 0A 39 D3 split, unpaced")
            << qint64(0) << qint64(20) << QList<QByteArray>{"01 03 02", "01 0A 39 D3"}
            << QList<qint64>{100, 100, 100, 120, 120, 120, 120};
        QTest::newRow("no reply") << qint64(10) << qint64(20) << QList<QByteArray>{}
                                  << QList<qint64>{};
    }

    void pacing()
    {
        QFETCH(qint64, charNs);
        QFETCH(qint64, pauseNs);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<qint64>, dues);
        sim::Pieces p;
        for (const QByteArray &piece : pieces)
            p.push_back(hex(piece));
        sim::LinePacer pacer(charNs, pauseNs);
        QList<qint64> got;
        for (const sim::TimedByte &b : pacer.schedule(p, 100))
            got << b.due;
        QCOMPARE(got, dues);
        QCOMPARE(pacer.lineFree(), dues.isEmpty() ? qint64(0) : dues.back());
    }

    // Through a USB adapter's latency timer: each byte waits for the next multiple of the chunk
    // period, and all that wait for the same one go on together.
    void chunks_data()
    {
        QTest::addColumn<qint64>("charNs");
        QTest::addColumn<qint64>("chunkNs");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<qint64>>("dues");
        QTest::newRow("01 03 02 01 0A 39 D3 in one chunk: all at its end")
            << qint64(10) << qint64(100) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{200, 200, 200, 200, 200, 200, 200};
        QTest::newRow("01 03 02 01 0A | 39 D3 across a chunk's end")
            << qint64(10) << qint64(50) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{150, 150, 150, 150, 150, 200, 200};
        QTest::newRow("01 03 02 | 01 0A 39 D3 split: the pause reaches into the next chunk")
            << qint64(10) << qint64(50) << QList<QByteArray>{"01 03 02", "01 0A 39 D3"}
            << QList<qint64>{150, 150, 150, 200, 200, 200, 200};
        QTest::newRow("01 03 02 01 0A 39 D3 unpaced, due on a chunk's end: at once")
            << qint64(0) << qint64(50) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{100, 100, 100, 100, 100, 100, 100};
        QTest::newRow("01 03 02 01 0A 39 D3 without chunks: as paced")
            << qint64(10) << qint64(0) << QList<QByteArray>{"01 03 02 01 0A 39 D3"}
            << QList<qint64>{110, 120, 130, 140, 150, 160, 170};
    }

    void chunks()
    {
        QFETCH(qint64, charNs);
        QFETCH(qint64, chunkNs);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<qint64>, dues);
        sim::Pieces p;
        for (const QByteArray &piece : pieces)
            p.push_back(hex(piece));
        sim::LinePacer pacer(charNs, 20, chunkNs);
        QList<qint64> got;
        for (const sim::TimedByte &b : pacer.schedule(p, 100))
            got << b.due;
        QCOMPARE(got, dues);
        // The line is free when the last byte has crossed it, not when the adapter hands it on.
        const std::vector<sim::TimedByte> unchunked = sim::LinePacer(charNs, 20).schedule(p, 100);
        QCOMPARE(pacer.lineFree(), unchunked.back().due);
    }

    void replyWaitsForTheLine()
    {
        // A reply due while the one before is still going out follows it directly.
        sim::LinePacer pacer(10, 0);
        QCOMPARE(pacer.schedule({hex("01 02 03")}, 100).back().due, 130);
        const std::vector<sim::TimedByte> next = pacer.schedule({hex("04 05")}, 105);
        QCOMPARE(next.front().due, 140);
        QCOMPARE(next.back().due, 150);
        QCOMPARE(pacer.schedule({hex("06")}, 500).front().due, 510);  // an idle line: on time
    }

    void lineTimes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<qint64>("charNs");
        QTest::addColumn<qint64>("gapNs");
        QTest::addColumn<qint64>("turnaroundNs");
        QTest::newRow("no --baud: gap at 9600, no turnaround")
            << QStringList{} << kChar9600 << kGap9600 << qint64(0);
        QTest::newRow("--baud 9600") << QStringList{"--baud", "9600"} << kChar9600 << kGap9600
                                     << qint64(3000000);
        QTest::newRow("--baud 38400 --turnaround 0.5")
            << QStringList{"--baud", "38400", "--turnaround", "0.5"} << qint64(260416)
            << qint64(911456) << qint64(500000);
        QTest::newRow("--baud 2400") << QStringList{"--baud", "2400"} << qint64(4166666)
                                     << qint64(14583331) << qint64(3000000);
    }

    void lineTimes()
    {
        QFETCH(QStringList, args);
        QFETCH(qint64, charNs);
        QFETCH(qint64, gapNs);
        QFETCH(qint64, turnaroundNs);
        std::vector<std::string> a;
        for (const QString &s : args)
            a.push_back(s.toStdString());
        std::string error;
        const std::optional<sim::SimOptions> o = sim::parseOptions(a, error);
        QVERIFY2(o, error.c_str());
        QCOMPARE(o->charNs(), charNs);
        QCOMPARE(o->gapNs(), gapNs);
        QCOMPARE(o->turnaroundNs(), turnaroundNs);
    }
};

QTEST_APPLESS_MAIN(tst_SimFraming)
#include "tst_simframing.moc"
