/*
 * Feeds lists of times to cli::ResponseTimes one by one, then demands the exact count, minimum and
 * maximum but allows the two quantiles a tolerance. Each data row gives the times with their
 * expected median and 99th percentile, and runs on a fresh counter.
 */
#include <QTest>

#include "cli/responsetimes.h"

// Percentiles of response times counted in constant memory: within 1 % of the exact ones (within
// 0.01 ms below 1 ms).
class tst_ResponseTimes : public QObject
{
    Q_OBJECT

private slots:
    void quantiles_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p99");
        QList<double> hundred;
        for (int i = 1; i <= 100; ++i)
            hundred << double(i);
        // Of 1000 replies the 990th in order is the last at 12 ms, so p99 is 12.0 although ten
        // took 480 ms.
        QList<double> slowTail(990, 12.0);
        slowTail << QList<double>(10, 480.0);
        QTest::newRow("one reply") << QList<double>{17.3} << 17.3 << 17.3;
        QTest::newRow("1 to 100 ms") << hundred << 50.0 << 99.0;
        QTest::newRow("1 % slow: p99 still fast") << slowTail << 12.0 << 12.0;
        QTest::newRow("instant and beyond the last bucket") << QList<double>{0.0, 0.0, 0.0, 1e9} << 0.0 << 1e9;
    }

    void quantiles()
    {
        QFETCH(QList<double>, times);
        QFETCH(double, median);
        QFETCH(double, p99);
        cli::ResponseTimes r;
        for (const double t : times)
            r.add(t);
        QCOMPARE(r.count(), long(times.size()));
        QCOMPARE(r.min(), *std::min_element(times.begin(), times.end()));
        QCOMPARE(r.max(), *std::max_element(times.begin(), times.end()));
        // The larger bound counts: 0.173 ms for a median of 17.3, but 0.011 ms for one of 0.0.
        QVERIFY2(qAbs(r.quantile(0.5) - median) <= qMax(median * 0.01, 0.011), qPrintable(QString::number(r.quantile(0.5))));
        QVERIFY2(qAbs(r.quantile(0.99) - p99) <= qMax(p99 * 0.01, 0.011), qPrintable(QString::number(r.quantile(0.99))));
    }
};

QTEST_APPLESS_MAIN(tst_ResponseTimes)
#include "tst_responsetimes.moc"
