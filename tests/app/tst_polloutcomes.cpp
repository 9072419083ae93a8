// The outcome of each poll as the trend is told it, from the traffic of the real jobs on the fake
// line: a believed reply with the measurements it carried, by register; a poll without one; and
// the end of a run of polling, after the outcome of its last poll.
#include <QtTest>

#include "app/polloutcomes.h"
#include "tests/transactions/rig.h"

namespace {

constexpr std::int64_t kWall = 1'800'000'000'000;

// What the trend was told, an event a line: "measured TIME W0 W1 W2 W3 W4 W5" (a register the
// reply did not carry as "-"), "missed TIME", "stopped".
struct Told final : trend::PollFeed
{
    QStringList events;

    void measured(trend::Time time, const trend::Measurement &m) override
    {
        QStringList words;
        for (int r = 0; r < trend::kSeries; ++r)
            words.append(m.has(r) ? QString::number(m.words[std::size_t(r)])
                                  : QStringLiteral("-"));
        events.append(QStringLiteral("measured %1 %2").arg(time - kWall).arg(words.join(u' ')));
    }
    void missed(trend::Time time) override
    {
        events.append(QStringLiteral("missed %1").arg(time - kWall));
    }
    void stopped() override { events.append(QStringLiteral("stopped")); }
};

// The rig's jobs with the trend's outcomes told to `told`, on a wall clock the test moves.
struct Bench
{
    Rig rig;
    Told told;
    std::int64_t wall = kWall;  // ms
    PollOutcomes outcomes{told, rig.jobs.transaction, rig.jobs.polling, [this] {
                              return std::chrono::system_clock::time_point(
                                  std::chrono::milliseconds(wall));
                          }};

    Bench() { rig.jobs.transaction.setObserver(&outcomes); }

    // The reply to the poll last written, of `count` words 1000, 1001, ...
    QByteArray reply(int count) const
    {
        QList<std::uint16_t> words;
        for (int i = 0; i < count; ++i)
            words.append(std::uint16_t(1000 + i));
        return readReply(1, words);
    }
    // One step of a run: "start", "tick", "single", "reply", "stop", "time up", "lost".
    void act(const QString &step)
    {
        wall += 10;
        if (step == QLatin1String("start"))
            rig.jobs.polling.startCyclic();
        else if (step == QLatin1String("tick"))
            rig.jobs.polling.tick();
        else if (step == QLatin1String("single"))
            rig.jobs.polling.singlePoll();
        else if (step == QLatin1String("reply"))
            rig.comm.deliver(reply(24));
        else if (step == QLatin1String("stop"))
            rig.jobs.polling.stopCyclic();
        else if (step == QLatin1String("time up"))
            rig.passReplyTime();
        else if (step == QLatin1String("lost"))
            rig.comm.lose();
        else
            QFAIL(qPrintable(step));
    }
};

} // namespace

class TestPollOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void outcomeOfAPoll_data();
    void outcomeOfAPoll();
    void replyBehindAnEcho();
    void pollReplacedBeforeItsReplyIsMissed();
    void pollNotWrittenIsMissed();
    void runsOfPolling_data();
    void runsOfPolling();
};

void TestPollOutcomes::outcomeOfAPoll_data()
{
    QTest::addColumn<QString>("start");   // txtStartID
    QTest::addColumn<QString>("length");  // txtDataLength
    QTest::addColumn<QByteArray>("bytes");  // received; empty: none in the reply's time
    QTest::addColumn<QString>("told");

    const auto words = [](int count) {
        QList<std::uint16_t> w;
        for (int i = 0; i < count; ++i)
            w.append(std::uint16_t(1000 + i));
        return w;
    };
    QTest::newRow("24 registers from 0") << "0" << "24" << readReply(1, words(24))
                                         << "measured 30 1000 1001 1002 1003 1004 1005";
    QTest::newRow("2 registers from 3: rows 3 and 4") << "3" << "2" << readReply(1, words(2))
                                                      << "measured 30 - - - 1000 1001 -";
    QTest::newRow("8 from 4: rows 4 and 5") << "4" << "8" << readReply(1, words(8))
                                            << "measured 30 - - - - 1000 1001";
    QTest::newRow("3 from 0") << "0" << "3" << readReply(1, words(3))
                              << "measured 30 1000 1001 1002 - - -";
    QTest::newRow("the settings alone") << "6" << "18" << readReply(1, words(18))
                                        << "measured 30 - - - - - -";
    QByteArray bad = readReply(1, words(24));
    bad[bad.size() - 1] = char(bad.back() ^ 1);
    QTest::newRow("bad CRC") << "0" << "24" << bad << "missed 30";
    QTest::newRow("an exception") << "0" << "24" << withCrc(hex("01 83 02")) << "missed 30";
    QTest::newRow("another board's reply") << "0" << "24" << readReply(2, words(24))
                                           << "missed 30";
    QTest::newRow("no reply in its time") << "0" << "24" << QByteArray() << "missed 30";
}

// One poll of cyclic polling and what became of it, at the moment it became so.
void TestPollOutcomes::outcomeOfAPoll()
{
    QFETCH(QString, start);
    QFETCH(QString, length);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);

    Bench bench;
    bench.rig.setText(Rig::Control::txtStartID, start);
    bench.rig.setText(Rig::Control::txtDataLength, length);
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    QCOMPARE(bench.rig.comm.written.size(), 1);
    QVERIFY(bench.told.events.isEmpty());
    bench.wall += 10;
    if (bytes.isEmpty())
        bench.rig.passReplyTime();
    else
        bench.rig.comm.deliver(bytes);
    QCOMPARE(bench.told.events, QStringList{told});
}

// On an adapter that echoes, the reply is read after the request's own bytes.
void TestPollOutcomes::replyBehindAnEcho()
{
    Bench bench;
    bench.rig.jobs.transaction.setEchoDeclared(true);
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    bench.rig.comm.deliver(bench.rig.lastWritten() + bench.reply(24));
    QCOMPARE(bench.told.events, QStringList{"measured 20 1000 1001 1002 1003 1004 1005"});
}

// A poll sent while the one before awaits its reply takes its place on the line: the one before
// never gets a reply.
void TestPollOutcomes::pollReplacedBeforeItsReplyIsMissed()
{
    Bench bench;
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    bench.act(QStringLiteral("tick"));
    QCOMPARE(bench.rig.comm.written.size(), 2);
    bench.act(QStringLiteral("reply"));
    QCOMPARE(bench.told.events,
             (QStringList{"missed 30", "measured 40 1000 1001 1002 1003 1004 1005"}));
}

void TestPollOutcomes::pollNotWrittenIsMissed()
{
    Bench bench;
    bench.act(QStringLiteral("start"));
    bench.rig.comm.failWrites = true;
    bench.act(QStringLiteral("tick"));
    QCOMPARE(bench.told.events, QStringList{"missed 20"});
}

void TestPollOutcomes::runsOfPolling_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");  // without the times and words
    QTest::newRow("one single poll: a run of its own") << QStringList{"single", "reply"}
                                                       << QStringList{"measured", "stopped"};
    QTest::newRow("a single poll while polling runs")
        << QStringList{"start", "single", "reply", "tick", "reply"}
        << QStringList{"measured", "measured"};
    QTest::newRow("stopped between polls")
        << QStringList{"start", "tick", "reply", "tick", "reply", "stop"}
        << QStringList{"measured", "measured", "stopped"};
    QTest::newRow("stopped while a reply is due: after it")
        << QStringList{"start", "tick", "stop", "reply"} << QStringList{"measured", "stopped"};
    QTest::newRow("stopped, the reply due not coming")
        << QStringList{"start", "tick", "stop", "time up"} << QStringList{"missed", "stopped"};
    QTest::newRow("started again") << QStringList{"start", "tick", "reply", "stop", "start",
                                                  "tick", "reply"}
                                   << QStringList{"measured", "stopped", "measured"};
    QTest::newRow("the adapter pulled")
        << QStringList{"start", "tick", "reply", "lost", "tick"}
        << QStringList{"measured", "stopped"};
    QTest::newRow("a tick refused for a box") << QStringList{"start", "tick", "reply", "tick",
                                                             "reply", "bad box", "tick"}
                                              << QStringList{"measured", "measured", "stopped"};
}

// Where a run of polling ends, the line of the trend ends: after the last poll's outcome.
void TestPollOutcomes::runsOfPolling()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);

    Bench bench;
    for (const QString &step : steps) {
        if (step == QLatin1String("bad box"))
            bench.rig.setText(Rig::Control::txtStationID, QStringLiteral("x"));
        else
            bench.act(step);
    }
    QStringList kinds;
    for (const QString &event : bench.told.events)
        kinds.append(event.section(u' ', 0, 0));
    QCOMPARE(kinds, told);
}

QTEST_GUILESS_MAIN(TestPollOutcomes)
#include "tst_polloutcomes.moc"
