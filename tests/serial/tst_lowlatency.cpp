#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <vector>

#include "ptypair.h"
#include "serial/lowlatency.h"

Q_DECLARE_METATYPE(serial::LowLatency)

namespace {

// A serial driver as TIOCGSERIAL and TIOCSSERIAL see it: its flags, and how it takes a request.
struct FakeDriver {
    enum Takes { Accepts, Refuses, Forgets };  // Forgets: accepts, but the flag does not stay
    bool hasSettings = true;
    Takes takes = Accepts;
    int flags = 0;
    std::vector<int> written;  // the flags of each TIOCSSERIAL

    serial::SerialIoctl ioctl()
    {
        return [this](int, unsigned long request, serial_struct &s) {
            if (!hasSettings) {
                errno = ENOTTY;
                return -1;
            }
            if (request == TIOCGSERIAL) {
                s = serial_struct{};
                s.flags = flags;
                s.baud_base = 24000000;
                return 0;
            }
            if (request != TIOCSSERIAL)
                return -1;
            written.push_back(s.flags);
            if (takes == Refuses) {
                errno = EPERM;
                return -1;
            }
            if (takes == Accepts)
                flags = s.flags;
            return 0;
        };
    }
};

// A sysfs of its own, with the usb-serial port behind a tty as the kernel lays it out, and the
// device nodes with a /dev/serial/by-id link.
class FakeSystem
{
public:
    explicit FakeSystem(const QTemporaryDir &dir) : m_root(dir.path()) {}

    QString sysfs() const { return m_root + "/sys"; }

    // The tty `name` under /dev; with a timer, its usb-serial port's latency_timer reading it.
    QString addTty(const QString &name, const QString &timer)
    {
        QDir().mkpath(m_root + "/dev/serial/by-id");
        QFile node(m_root + "/dev/" + name);
        if (!node.open(QIODevice::WriteOnly))
            return {};
        const QString port = sysfs() + "/bus/usb-serial/devices/" + name;
        const QString tty = sysfs() + "/class/tty/" + name;
        QDir().mkpath(port);
        QDir().mkpath(tty);
        QFile::link(port, tty + "/device");
        if (!timer.isNull()) {
            QFile attribute(port + "/latency_timer");
            if (!attribute.open(QIODevice::WriteOnly))
                return {};
            attribute.write(timer.toLatin1() + '\n');
        }
        const QString byId = m_root + "/dev/serial/by-id/usb-Adapter_RS485_" + name + "-if00-port0";
        QFile::link("../../" + name, byId);
        return byId;
    }

    QString attribute(const QString &name) const
    {
        return sysfs() + "/class/tty/" + name + "/device/latency_timer";
    }

private:
    QString m_root;
};

std::string local(const QString &path) { return path.toLocal8Bit().toStdString(); }

} // namespace

// Low latency asked of the driver at each opening, and the adapter's latency timer read from
// sysfs: the request and what the driver makes of it, and the slow timer told of once.
class tst_LowLatency : public QObject
{
    Q_OBJECT

private slots:
    void opening_data()
    {
        QTest::addColumn<bool>("hasSettings");
        QTest::addColumn<int>("takes");
        QTest::addColumn<bool>("lowAlready");
        QTest::addColumn<QString>("timer");  // latency_timer's text; null: no such attribute
        QTest::addColumn<serial::LowLatency>("request");
        QTest::addColumn<int>("slowMs");  // the timer told of; 0 for none
        using L = serial::LowLatency;
        QTest::newRow("requested and kept, timer 1: nothing to tell")
            << true << int(FakeDriver::Accepts) << false << "1" << L::Kept << 0;
        QTest::newRow("already low: kept, not written again")
            << true << int(FakeDriver::Accepts) << true << "1" << L::Kept << 0;
        QTest::newRow("kept, but the timer reads 16 after the request: told")
            << true << int(FakeDriver::Accepts) << false << "16" << L::Kept << 16;
        QTest::newRow("refused, timer 16: told")
            << true << int(FakeDriver::Refuses) << false << "16" << L::Refused << 16;
        QTest::newRow("accepted, but the flag did not stay: refused")
            << true << int(FakeDriver::Forgets) << false << "16" << L::Refused << 16;
        QTest::newRow("timer 2: told")
            << true << int(FakeDriver::Accepts) << false << "2" << L::Kept << 2;
        QTest::newRow("no such settings, no such attribute (a pseudo-terminal)")
            << false << int(FakeDriver::Accepts) << false << QString() << L::Unsupported << 0;
        QTest::newRow("settings but no latency timer (not an FTDI-type chip)")
            << true << int(FakeDriver::Refuses) << false << QString() << L::Refused << 0;
        QTest::newRow("a timer that does not read as a number")
            << true << int(FakeDriver::Refuses) << false << "sixteen" << L::Refused << 0;
        QTest::newRow("an empty attribute")
            << true << int(FakeDriver::Refuses) << false << "" << L::Refused << 0;
    }

    void opening()
    {
        QFETCH(bool, hasSettings);
        QFETCH(int, takes);
        QFETCH(bool, lowAlready);
        QFETCH(QString, timer);
        QFETCH(serial::LowLatency, request);
        QFETCH(int, slowMs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FakeSystem system(dir);
        const QString byId = system.addTty("ttyUSB0", timer);
        QVERIFY(!byId.isEmpty());
        FakeDriver driver;
        driver.hasSettings = hasSettings;
        driver.takes = FakeDriver::Takes(takes);
        const int others = ASYNC_SKIP_TEST | ASYNC_SPD_HI;  // whatever else the driver had set
        driver.flags = others | (lowAlready ? int(ASYNC_LOW_LATENCY) : 0);

        serial::LatencyAdvisor advisor(driver.ioctl(), local(system.sysfs()));
        const serial::LatencyCheck check = advisor.opened(-1, local(byId));

        QCOMPARE(check.request, request);
        // Only the flag is asked for, every other flag as the driver had it; nothing is written
        // where the driver has no settings or the flag is set already.
        const bool asks = hasSettings && !lowAlready;
        QCOMPARE(driver.written, asks ? std::vector<int>{others | int(ASYNC_LOW_LATENCY)}
                                      : std::vector<int>{});
        QCOMPARE(check.slowTimer.has_value(), slowMs > 0);
        if (check.slowTimer) {
            QCOMPARE(check.slowTimer->ms, slowMs);
            QCOMPARE(check.slowTimer->tty, std::string("ttyUSB0"));
            QCOMPARE(QString::fromStdString(check.slowTimer->attribute),
                     system.attribute("ttyUSB0"));
        }
    }

    // A slow adapter is told of at its first opening of the run, not at every one; another
    // adapter is told of in its turn.
    void toldOncePerDevice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FakeSystem system(dir);
        const QString first = system.addTty("ttyUSB0", "16");
        const QString second = system.addTty("ttyUSB1", "16");
        FakeDriver driver;
        driver.takes = FakeDriver::Refuses;
        serial::LatencyAdvisor advisor(driver.ioctl(), local(system.sysfs()));

        QVERIFY(advisor.opened(-1, local(first)).slowTimer);
        QVERIFY(!advisor.opened(-1, local(first)).slowTimer);
        // The same device by its own name rather than the link: the same adapter.
        QVERIFY(!advisor.opened(-1, local(dir.filePath("dev/ttyUSB0"))).slowTimer);
        const serial::LatencyCheck other = advisor.opened(-1, local(second));
        QVERIFY(other.slowTimer);
        QCOMPARE(other.slowTimer->tty, std::string("ttyUSB1"));
        QVERIFY(!advisor.opened(-1, local(second)).slowTimer);
        // The driver is asked at every opening all the same.
        QCOMPARE(driver.written.size(), std::size_t(5));
    }

    // The system's own ioctl on a pseudo-terminal, which has no serial settings: unsupported, and
    // nothing to tell under the real /sys.
    void pseudoTerminalHasNoSettings()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        const serial::LowLatency request =
            serial::requestLowLatency(pty.slaveFd(), serial::systemSerialIoctl());
        QCOMPARE(request, serial::LowLatency::Unsupported);
        serial::LatencyAdvisor advisor;
        const serial::LatencyCheck check = advisor.opened(pty.slaveFd(), local(pty.slavePath()));
        QCOMPARE(check.request, serial::LowLatency::Unsupported);
        QVERIFY(!check.slowTimer);
    }
};

QTEST_APPLESS_MAIN(tst_LowLatency)
#include "tst_lowlatency.moc"
