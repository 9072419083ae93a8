/*
 * Checks how durations are worded, how long a scan plan says its address reads and its sweep can
 * take, and the sentence that announces both. The estimates are compared as numbers within a
 * tolerance that grows with the retries, the texts to the letter. Only arithmetic and wording are
 * run here, so no port or simulator is needed.
 */
#include <QTest>

#include "cli/scanplan.h"

// The scan's plan and its estimates, which count every request as unanswered.
class tst_ScanPlan : public QObject
{
    Q_OBJECT

private slots:
    void durations_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0.0 s";
        QTest::newRow("below a second") << 420.0 << "0.4 s";
        QTest::newRow("seconds") << 2564.6 << "2.6 s";
        QTest::newRow("just below a minute") << 59940.0 << "59.9 s";
        // At one decimal 59.96 s would become 60.0 s, so the minute form takes over; 59.94 s above
        // still rounds down to 59.9 s.
        QTest::newRow("rounds to a minute") << 59960.0 << "1 min 0 s";
        QTest::newRow("minutes") << 124014.0 << "2 min 4 s";
        QTest::newRow("never below zero") << -5.0 << "0.0 s";
    }

    void durations()
    {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(cli::durationText(ms)), text);
    }

    void estimates_data()
    {
        QTest::addColumn<QList<int>>("bauds");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("retries");
        QTest::addColumn<double>("readsMs");      // every address read
        QTest::addColumn<double>("sweepMs");      // the sweep at the first speed
        QTest::addColumn<double>("sweepFrom10");  // its part from address 10 on
        // A request waits its timeout, then the guard: 3.5 characters, at least 5 ms.
        QTest::newRow("a timeout, one speed") << QList<int>{9600} << 1 << 247 << 500 << 0
                                              << 505.0 << 247 * 505.0 << 238 * 505.0;
        // 3.5 characters of 10 bits are 35 bits: 14.583 ms at 2400 baud and 7.292 ms at 4800. From
        // 9600 baud up they fall below 5 ms, and the floor applies.
        QTest::newRow("every speed") << QList<int>{2400, 4800, 9600, 19200, 38400} << 1 << 247 << 500 << 0
                                     << 514.583 + 507.292 + 3 * 505.0 << 247 * 514.583 << 238 * 514.583;
        // Two retries make three requests for each address, each with its own timeout and guard.
        QTest::newRow("retries ask again") << QList<int>{38400} << 1 << 247 << 500 << 2
                                           << 3 * 505.0 << 247 * 3 * 505.0 << 238 * 3 * 505.0;
        // Addresses 5 to 20 are 16, of which 10 to 20 are 11.
        QTest::newRow("a few addresses") << QList<int>{19200} << 5 << 20 << 100 << 0
                                         << 105.0 << 16 * 105.0 << 11 * 105.0;
        // The range ends at 8, so nothing is left from address 10 on: zero, not a negative time.
        QTest::newRow("past the end") << QList<int>{19200} << 1 << 8 << 100 << 0
                                      << 105.0 << 8 * 105.0 << 0.0;
        // No timeout given: the master's time for the reply, 15 characters on the line and 66 ms.
        QTest::newRow("the default, at 9600") << QList<int>{9600} << 1 << 247 << 0 << 0
                                              << 86.615 << 247 * 86.615 << 238 * 86.615;
        // 150 bits at 38400 baud are 3.906 ms; with the 66 ms and the guard of 5 ms that makes
        // 74.906 ms.
        QTest::newRow("the default, at 38400") << QList<int>{38400} << 1 << 247 << 0 << 0
                                               << 74.906 << 247 * 74.906 << 238 * 74.906;
    }

    void estimates()
    {
        QFETCH(QList<int>, bauds);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, timeoutMs);
        QFETCH(int, retries);
        QFETCH(double, readsMs);
        QFETCH(double, sweepMs);
        QFETCH(double, sweepFrom10);
        const cli::ScanPlan plan{std::vector<int>(bauds.begin(), bauds.end()), from, to, timeoutMs, retries};
        QVERIFY(qAbs(plan.addressReadsMs() - readsMs) < 0.01 * bauds.size() * (1 + retries));
        // The bound takes 247 addresses even for a shorter range.
        QVERIFY(qAbs(plan.sweepMs(bauds.front()) - sweepMs) < 0.01 * 247 * (1 + retries));
        QVERIFY(qAbs(plan.sweepMs(bauds.front(), 10) - sweepFrom10) < 0.01 * 247 * (1 + retries));
        QCOMPARE(plan.addressReadsMs(bauds.size()), 0.0);
    }

    void planText()
    {
        // 247 requests of 505 ms are 124.735 s, shown as 2 min 5 s, so seconds are rounded, not
        // cut; at 2400 baud they are 127.102 s.
        const cli::ScanPlan all{{2400, 4800, 9600, 19200, 38400}, 1, 247, 500, 0};
        QCOMPARE(QString::fromStdString(cli::planText(all)),
                 QStringLiteral("scan: an address read at 2400, 4800, 9600, 19200 and 38400 baud, "
                                "at most 2.5 s; then, where replies collide, addresses 1 to 247 at "
                                "that speed, at most 2 min 5 s to 2 min 7 s a speed"));
        // One speed gives one figure instead of a range: ten addresses at 505 ms.
        const cli::ScanPlan one{{9600}, 1, 10, 500, 0};
        QCOMPARE(QString::fromStdString(cli::planText(one)),
                 QStringLiteral("scan: an address read at 9600 baud, at most 0.5 s; then, where "
                                "replies collide, addresses 1 to 10 at that speed, at most 5.0 s a "
                                "speed"));
    }
};

QTEST_GUILESS_MAIN(tst_ScanPlan)
#include "tst_scanplan.moc"
