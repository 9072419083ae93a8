#include <QTest>

#include <set>

#include "sim/board.h"
#include "sim/faults.h"
#include "sim/responder.h"

using sim::FaultKind;

Q_DECLARE_METATYPE(sim::FaultKind)

namespace {

std::vector<std::uint8_t> hex(const char *text)
{
    const QByteArray b = QByteArray::fromHex(text);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

QStringList texts(const sim::Pieces &pieces)
{
    QStringList list;
    for (const std::vector<std::uint8_t> &p : pieces)
        list << QByteArray(reinterpret_cast<const char *>(p.data()), qsizetype(p.size()))
                    .toHex(' ')
                    .toUpper();
    return list;
}

QList<FaultKind> run(sim::FaultPlan &plan, int replies)
{
    QList<FaultKind> kinds;
    for (int i = 0; i < replies; ++i)
        kinds << plan.next();
    return kinds;
}

} // namespace

// The faults laid on replies, and which replies they hit.
class tst_SimFaults : public QObject
{
    Q_OBJECT

private slots:
    void applyFault_data()
    {
        QTest::addColumn<FaultKind>("kind");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("pieces");
        const QByteArray probe = "01 03 02 01 0A 39 D3";
        QTest::newRow("none") << FaultKind::None << probe << QStringList{"01 03 02 01 0A 39 D3"};
        QTest::newRow("no-reply") << FaultKind::NoReply << probe << QStringList{};
        QTest::newRow("bad-crc") << FaultKind::BadCrc << probe
                                 << QStringList{"01 03 02 01 0A 39 2C"};
        QTest::newRow("truncate") << FaultKind::Truncate << probe << QStringList{"01 03 02"};
        QTest::newRow("other-address") << FaultKind::OtherAddress << probe
                                       << QStringList{"02 03 02 01 0A 7D D3"};
        QTest::newRow("other-address from 250") << FaultKind::OtherAddress
                                                << QByteArray("FA 03 02 01 0A DC 07")
                                                << QStringList{"01 03 02 01 0A 39 D3"};
        QTest::newRow("split") << FaultKind::Split << probe
                               << QStringList{"01 03 02", "01 0A 39 D3"};
        QTest::newRow("exception") << FaultKind::Exception << probe
                                   << QStringList{"01 83 04 40 F3"};
        QTest::newRow("truncate of nothing")
            << FaultKind::Truncate << QByteArray() << QStringList{};
    }

    void applyFault()
    {
        QFETCH(FaultKind, kind);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, pieces);
        std::mt19937_64 rng(1);
        QCOMPARE(texts(sim::applyFault(kind, hex(reply.constData()), rng)), pieces);
    }

    void garbage_data()
    {
        QTest::addColumn<FaultKind>("kind");
        QTest::newRow("garbage-before") << FaultKind::GarbageBefore;
        QTest::newRow("garbage-after") << FaultKind::GarbageAfter;
    }

    void garbage()
    {
        QFETCH(FaultKind, kind);
        const std::vector<std::uint8_t> reply = hex("01 03 02 01 0A 39 D3");
        std::mt19937_64 rng(5);
        std::set<std::vector<std::uint8_t>> seen;
        std::set<std::size_t> lengths;
        for (int i = 0; i < 200; ++i) {
            const sim::Pieces pieces = sim::applyFault(kind, reply, rng);
            QCOMPARE(pieces.size(), std::size_t(1));
            const std::vector<std::uint8_t> &p = pieces[0];
            QVERIFY(p.size() >= reply.size() + 1 && p.size() <= reply.size() + 8);
            const auto at = kind == FaultKind::GarbageBefore
                                ? p.end() - std::ptrdiff_t(reply.size())
                                : p.begin();
            QVERIFY(std::equal(reply.begin(), reply.end(), at));
            seen.insert(p);
            lengths.insert(p.size());
        }
        QCOMPARE(lengths.size(), std::size_t(8));  // 1 to 8 bytes of garbage
        QVERIFY(seen.size() > 100);
    }

    void everyNthTakingTurns()
    {
        sim::FaultPlan plan({FaultKind::NoReply, FaultKind::Split}, 3, std::nullopt, 1);
        const QList<FaultKind> expected{FaultKind::None, FaultKind::None, FaultKind::NoReply,
                                        FaultKind::None, FaultKind::None, FaultKind::Split,
                                        FaultKind::None, FaultKind::None, FaultKind::NoReply};
        QCOMPARE(run(plan, 9), expected);
    }

    void everyReplyByDefault()
    {
        sim::FaultPlan plan({FaultKind::BadCrc}, 1, std::nullopt, 1);
        QCOMPARE(run(plan, 3), (QList<FaultKind>{FaultKind::BadCrc, FaultKind::BadCrc,
                                                 FaultKind::BadCrc}));
        sim::FaultPlan none;
        QCOMPARE(run(none, 3), (QList<FaultKind>{FaultKind::None, FaultKind::None,
                                                 FaultKind::None}));
    }

    void rate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::newRow("0") << 0.0 << 0 << 0;
        QTest::newRow("0.25") << 0.25 << 200 << 300;
        QTest::newRow("1") << 1.0 << 1000 << 1000;
    }

    void rate()
    {
        QFETCH(double, rate);
        QFETCH(int, fewest);
        QFETCH(int, most);
        sim::FaultPlan plan({FaultKind::Truncate}, 1, rate, 9);
        const auto hits = int(run(plan, 1000).count(FaultKind::Truncate));
        QVERIFY2(hits >= fewest && hits <= most, qPrintable(QString::number(hits)));
    }

    void silenceIsNoReplyToCount()
    {
        // Every second reply is hit; frames the board does not answer do not count as replies.
        sim::Responder responder(sim::Board(1, sim::RegisterWords{}, std::nullopt),
                                 sim::FaultPlan({FaultKind::NoReply}, 2, std::nullopt, 1));
        const std::vector<std::uint8_t> good = hex("01 03 00 0A 00 01 A4 08");
        const std::vector<std::uint8_t> bad = hex("01 03 00 0A 00 01 A4 09");
        const std::vector<std::uint8_t> other = hex("02 03 00 00 00 18 45 F3");

        sim::Response r = responder.respond(bad.data(), bad.size());
        QCOMPARE(int(r.answer.outcome), int(sim::Outcome::BadCrc));
        QCOMPARE(r.fault, FaultKind::None);
        QVERIFY(r.pieces.empty());
        r = responder.respond(other.data(), other.size());
        QVERIFY(r.pieces.empty());
        r = responder.respond(good.data(), good.size());
        QCOMPARE(r.fault, FaultKind::None);
        QCOMPARE(texts(r.pieces), QStringList{"01 03 02 00 00 B8 44"});
        r = responder.respond(good.data(), good.size());
        QCOMPARE(r.fault, FaultKind::NoReply);
        QVERIFY(r.pieces.empty());
        QCOMPARE(r.answer.reply.size(), std::size_t(7));  // the true reply is still known
    }

    void names()
    {
        for (FaultKind kind : sim::allFaults())
            QCOMPARE(sim::faultFromName(sim::faultName(kind)), std::optional<FaultKind>(kind));
        QCOMPARE(sim::allFaults().size(), std::size_t(8));
        QVERIFY(!sim::faultFromName("none"));
        QVERIFY(!sim::faultFromName("bad_crc"));
        QVERIFY(!sim::faultFromName(""));
    }
};

QTEST_APPLESS_MAIN(tst_SimFaults)
#include "tst_simfaults.moc"
