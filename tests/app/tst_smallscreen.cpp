// The window on screens of several sizes, as the tool opens it, and the trend window opened
// beside it: each row starts a bare X server (Xvfb, no window manager) of that size on a free
// display and runs windowfit there, which reports where the windows went. A 1366x768 laptop with
// a 27 px top panel is a screen of 1366x741; 125 % is QT_SCALE_FACTOR=1.25. Skipped, saying so,
// where Xvfb is not installed.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "app/frmmain.h"

namespace {

constexpr int kWait = 10000;
const QSize kDesign(822, 728);

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

QSize sizeOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 2 ? QSize(a[0].toInt(), a[1].toInt()) : QSize();
}

// A bare X server on a display of its own choosing, for the life of the object.
class XServer
{
public:
    ~XServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(kWait))
                m_process.kill();
            m_process.waitForFinished(kWait);
        }
    }

    [[nodiscard]] bool start(const QString &screen)
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"), screen + "x24",
                         QStringLiteral("-dpi"), QStringLiteral("96"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_process.waitForStarted(kWait))
            return false;
        QByteArray out;
        const bool named = QTest::qWaitFor([&] {
            out += m_process.readAllStandardOutput();
            return out.contains('\n') || m_process.state() != QProcess::Running;
        }, kWait);
        m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        return named && m_process.state() == QProcess::Running && m_display.size() > 1;
    }

    const QString &display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOnTheScreen_data();
    void windowOnTheScreen();

private:
    QJsonArray m_designTabOrder;  // Tab's way through the window where it fits
};

void TestSmallScreen::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (Debian package xvfb): the window is not tried on small "
              "screens");
}

void TestSmallScreen::windowOnTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("scale");  // QT_SCALE_FACTOR; empty for none
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("across");    // a horizontal scroll bar too

    QTest::newRow("1920x1080: as designed") << "1920x1080" << "" << false << false;
    QTest::newRow("1366x768: fits") << "1366x768" << "" << false << false;
    QTest::newRow("1366x768, 27 px top panel") << "1366x741" << "" << true << false;
    QTest::newRow("1366x768 at 125 %") << "1366x768" << "1.25" << true << false;
    QTest::newRow("1366x768, panel, at 125 %") << "1366x741" << "1.25" << true << false;
    QTest::newRow("800x600: both ways") << "800x600" << "" << true << true;
}

void TestSmallScreen::windowOnTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, scale);
    QFETCH(bool, scrolled);
    QFETCH(bool, across);

    XServer server;
    QVERIFY2(server.start(screen), "Xvfb did not start");
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QStringLiteral("VR2750K_COM1"), dir.filePath(QStringLiteral("no board")));
    // Under LeakSanitizer, the D-Bus library's own start-up memory is not counted.
    const QString leaks = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       (leaks.isEmpty() ? QString() : leaks + u':')
                           + QStringLiteral("suppressions=" VR_WINDOWFIT_SUPPRESSIONS));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/windowfit"), {});
    QVERIFY(probe.waitForFinished(kWait));
    QCOMPARE(probe.exitCode(), 0);
    const QJsonObject seen = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    QVERIFY(!seen.isEmpty());
    qInfo("%s", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());

    const QRect available = rectOf(seen["available"]);
    const QRect window = rectOf(seen["geometry"]);
    const double factor = scale.isEmpty() ? 1.0 : scale.toDouble();
    const QStringList wh = screen.split(u'x');
    QCOMPARE(available.width(), qRound(wh[0].toInt() / factor));
    // The whole window on the screen, room for its title bar above it.
    QVERIFY(available.contains(window));
    QVERIFY(window.top() - frmMain::kTitleBarAllowance >= available.top());

    // The trend window on the screen too, title bar and all, and no smaller than it can be.
    const QRect trend = rectOf(seen["trend"]);
    QVERIFY2(available.contains(trend), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(trend.x())
                                                       .arg(trend.y()).arg(trend.width())
                                                       .arg(trend.height())));
    QVERIFY(trend.top() - frmMain::kTitleBarAllowance >= available.top());
    const QSize least = sizeOf(seen["trendMinimum"]);
    QVERIFY(trend.width() >= least.width() && trend.height() >= least.height());

    QCOMPARE(seen["scrolled"].toBool(), scrolled);
    // Tab goes the same way through every control, and each one it reaches is in view.
    const QJsonArray tabOrder = seen["tabOrder"].toArray();
    QVERIFY2(tabOrder.size() > 50, "Tab did not go round the window");
    if (m_designTabOrder.isEmpty())
        m_designTabOrder = tabOrder;  // the first row: the window as designed
    QCOMPARE(tabOrder, m_designTabOrder);
    QVERIFY2(seen["allInView"].toBool(), "Tab reached a control out of view");
    if (!scrolled) {
        // Nothing changes: the design's size, no scroll area, centred across.
        QCOMPARE(window.size(), kDesign);
        QVERIFY(qAbs(window.center().x() - available.center().x()) <= 1);
        if (available.height() >= kDesign.height() + 2 * frmMain::kTitleBarAllowance)
            QVERIFY(qAbs(window.center().y() - available.center().y()) <= 1);
        return;
    }
    // Every control within reach: the page is the design, the window cut to the room there is.
    QCOMPARE(sizeOf(seen["page"]), kDesign);
    QCOMPARE(seen["vbar"].toBool(), true);
    QCOMPARE(seen["hbar"].toBool(), across);
    QCOMPARE(window.bottom(), available.bottom());
    if (!across) {
        QCOMPARE(sizeOf(seen["viewport"]).width(), kDesign.width());  // nothing hidden across
        QVERIFY(window.width() > kDesign.width());
    }
}

QTEST_GUILESS_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
