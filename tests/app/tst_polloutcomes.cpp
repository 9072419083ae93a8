// The outcome of each poll as the trend is told it, from the traffic of the real jobs on the fake
// line: a believed reply with the measurements it carried, each by its row; a poll without one;
// and the end of a run of polling, after the outcome of its last poll.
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

    // A reply from the board at `address` of `count` words 1000, 1001, ...
    static QByteArray reply(int count, std::uint8_t address = 1)
    {
        QList<std::uint16_t> words;
        for (int i = 0; i < count; ++i)
            words.append(std::uint16_t(1000 + i));
        return readReply(address, words);
    }
    // Bytes from the line, then the line quiet for a while within the reply's time: bytes not
    // believed are taken once the line is quiet.
    void receive(const QByteArray &bytes)
    {
        rig.comm.receive(bytes);
        rig.advance(std::chrono::milliseconds(10));
    }
    // One step of a run: "start", "tick", "single", "reply", "stop", "time up", "lost", "close".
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
            receive(reply(registers::kRegisterCount));
        else if (step == QLatin1String("stop"))
            rig.jobs.polling.stopCyclic();
        else if (step == QLatin1String("time up"))
            rig.passReplyTime();
        else if (step == QLatin1String("lost"))
            rig.comm.lose();
        else if (step == QLatin1String("close"))
            rig.jobs.port.closePort();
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
    void pollWaitingItsTurnGetsItsOwnReply();
    void lateReplyOfAPollGivenUpIsNoPollsOutcome();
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

    const QString all = QString::number(registers::kRegisterCount);
    const auto reply = [](int count) { return Bench::reply(count); };
    QTest::newRow("every register from 0") << "0" << all << reply(registers::kRegisterCount)
                                           << "measured 30 1000 1001 1002 1003 1004 1005";
    QTest::newRow("2 registers from 3: rows 3 and 4") << "3" << "2" << reply(2)
                                                      << "measured 30 - - - 1000 1001 -";
    QTest::newRow("8 from 4: rows 4 and 5") << "4" << "8" << reply(8)
                                            << "measured 30 - - - - 1000 1001";
    QTest::newRow("1 from 5: row 5 alone") << "5" << "1" << reply(1)
                                           << "measured 30 - - - - - 1000";
    QTest::newRow("3 from 0") << "0" << "3" << reply(3) << "measured 30 1000 1001 1002 - - -";
    // The board's form leaves a reply's byte count unchecked: a reply of fewer words than its
    // read asked is believed, and the rows past its last word are not read.
    QTest::newRow("a reply of 3 words to a read of every register")
        << "0" << all << reply(3) << "measured 30 1000 1001 1002 - - -";
    QTest::newRow("a reply of 2 words to a read of 4 from 2")
        << "2" << "4" << reply(2) << "measured 30 - - 1000 1001 - -";
    QTest::newRow("the settings alone") << "6" << "18" << reply(18) << "measured 30 - - - - - -";
    QByteArray bad = reply(registers::kRegisterCount);
    bad[bad.size() - 1] = char(bad.back() ^ 1);
    QTest::newRow("bad CRC") << "0" << all << bad << "missed 30";
    QTest::newRow("an exception") << "0" << all << withCrc(hex("01 83 02")) << "missed 30";
    QTest::newRow("another board's reply")
        << "0" << all << Bench::reply(registers::kRegisterCount, 2) << "missed 30";
    QTest::newRow("no reply in its time") << "0" << all << QByteArray() << "missed 30";
}

// One poll of cyclic polling and what became of it, at the moment it became so. The window's
// boxes hold other words before it, so that a row the reply did not carry cannot be read back
// from them.
void TestPollOutcomes::outcomeOfAPoll()
{
    QFETCH(QString, start);
    QFETCH(QString, length);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);

    Bench bench;
    bench.rig.jobs.polling.singlePoll();
    bench.rig.comm.receive(pollReplyCounting(2000));
    bench.rig.passReplyTime();
    QCOMPARE(bench.rig.text(Rig::Control::txtValue, 0), QStringLiteral("20.00"));
    bench.told.events.clear();
    bench.rig.comm.written.clear();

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
        bench.receive(bytes);
    QCOMPARE(bench.told.events, QStringList{told});
}

// On an adapter that echoes, the reply is read after the request's own bytes.
void TestPollOutcomes::replyBehindAnEcho()
{
    Bench bench;
    bench.rig.jobs.transaction.portOpened(true);
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    bench.receive(bench.rig.lastWritten() + bench.reply(registers::kRegisterCount));
    QCOMPARE(bench.told.events, QStringList{"measured 20 1000 1001 1002 1003 1004 1005"});
}

// A tick while the poll before awaits its reply: its poll waits its turn, and each poll is told
// with its own reply.
void TestPollOutcomes::pollWaitingItsTurnGetsItsOwnReply()
{
    Bench bench;
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    bench.act(QStringLiteral("tick"));
    QCOMPARE(bench.rig.comm.written.size(), 1);
    bench.act(QStringLiteral("reply"));
    QCOMPARE(bench.told.events, QStringList{"measured 40 1000 1001 1002 1003 1004 1005"});
    QCOMPARE(bench.rig.comm.written.size(), 2);
    bench.wall += 10;
    bench.receive(readReply(1, {7, 8, 9, 10, 11, 12}));
    QCOMPARE(bench.told.events, (QStringList{"measured 40 1000 1001 1002 1003 1004 1005",
                                             "measured 50 7 8 9 10 11 12"}));
}

// The reply of a poll given up comes while the next poll awaits its own: the poll given up stays
// missed, and the poll on the line is told with its own reply, not with the late one.
void TestPollOutcomes::lateReplyOfAPollGivenUpIsNoPollsOutcome()
{
    Bench bench;
    bench.act(QStringLiteral("start"));
    bench.act(QStringLiteral("tick"));
    bench.act(QStringLiteral("time up"));
    QCOMPARE(bench.told.events, QStringList{"missed 30"});

    bench.rig.setText(Rig::Control::txtStationID, QStringLiteral("2"));
    bench.rig.setText(Rig::Control::txtDataLength, QStringLiteral("3"));
    bench.act(QStringLiteral("tick"));
    QCOMPARE(bench.rig.comm.written.size(), 2);
    bench.wall += 10;
    bench.receive(bench.reply(registers::kRegisterCount, 1));  // the first poll's, late
    QCOMPARE(bench.told.events, QStringList{"missed 30"});
    bench.wall += 10;
    bench.receive(bench.reply(3, 2));
    QCOMPARE(bench.told.events, (QStringList{"missed 30", "measured 60 1000 1001 1002 - - -"}));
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
    QTest::newRow("the adapter pulled while a reply is due")
        << QStringList{"start", "tick", "lost", "tick"} << QStringList{"missed", "stopped"};
    QTest::newRow("the port closed while a reply is due")
        << QStringList{"start", "tick", "close", "tick"} << QStringList{"missed", "stopped"};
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
