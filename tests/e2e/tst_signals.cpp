// The tool as a process: a termination signal closes the port and ends it cleanly, the port's
// lock file removed.
#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

#include "tests/support/files.h"
#include "tests/support/simprocess.h"

namespace {

constexpr int kWait = 5000;

// The lock files there are for a device opened by `path`, in every folder the port may keep
// them in: "LCK.." and the path, less a leading /dev/, with '_' for each '/'.
QStringList lockFiles(const QString &path)
{
    QString name = path.startsWith(QLatin1String("/dev/")) ? path.mid(5) : path;
    name.replace(u'/', u'_');
    QStringList found;
    for (const char *folder : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks",
                               "/var/spool/uucp", "/tmp", "/var/tmp", "/var/lock/lockdev"}) {
        const QString file = QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name;
        if (QFileInfo::exists(file))
            found.append(file);
    }
    return found;
}

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void terminationSignalClosesThePort_data();
    void terminationSignalClosesThePort();
};

void TestSignals::terminationSignalClosesThePort_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestSignals::terminationSignalClosesThePort()
{
    QFETCH(int, signal);
    SimProcess sim;
    QVERIFY(sim.start());
    const QString terminal = QFileInfo(sim.link()).canonicalFilePath();
    QVERIFY(terminal.startsWith(QLatin1String("/dev/pts/")));

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VR2750K_COM1"), sim.link());
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(VR_TOOL_BINARY), {QStringLiteral("-platform"),
                                                QStringLiteral("offscreen")});
    QVERIFY(tool.waitForStarted(kWait));
    QVERIFY2(QTest::qWaitFor([&] { return holdsOpen(tool.processId(), terminal); }, kWait),
             "the tool does not hold the board's terminal open");
    const auto locks = [&] { return lockFiles(terminal) + lockFiles(sim.link()); };
    QVERIFY2(QTest::qWaitFor([&] { return !locks().isEmpty(); }, kWait), "no lock file");

    QCOMPARE(::kill(pid_t(tool.processId()), signal), 0);
    QVERIFY(tool.waitForFinished(kWait));

    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(locks(), QStringList());
    QVERIFY(sim.running());
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
