#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pty.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/portholder.h"

// Missing rights to a device, as the window and the command line each report them when run as
// another user: the group to join, to log in again, or the device's owner, group and mode. Both
// programs say the same. And a device that another program holds: named when it is the user's
// own, otherwise probably one run as root. Needs root, to run them as that user through setpriv.
class TestOpeningRights : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_device;

    // `program` with `args` as user nobody, with the groups `groups` ("--clear-groups" or
    // "--groups=N") and the real and effective group `gid`; its standard error until `until`
    // shows in it or the program ends.
    QString runAsNobody(const QString &program, const QStringList &args, const QString &groups,
                        gid_t gid, const QString &until)
    {
        return runAsNobody(program, args, groups, gid, until, m_device);
    }
    // The same with `device` as COM1.
    QString runAsNobody(const QString &program, const QStringList &args, const QString &groups,
                        gid_t gid, const QString &until, const QString &device)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C.UTF-8");
        // Plain offscreen: the suite's screen file may lie in a folder this user cannot read.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("VR2750K_TRANSLATIONS", m_dir.filePath("translations"));
        env.insert("VR2750K_COM1", device);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral("setpriv"), QStringList{"--reuid=65534", "--regid=" + QString::number(gid),
                                                       groups, program} + args);
        if (!p.waitForStarted())
            return {};
        QString err;
        (void)QTest::qWaitFor([&] {
            err += QString::fromUtf8(p.readAllStandardError());
            return err.contains(until) || p.state() == QProcess::NotRunning;
        }, 10000);
        p.kill();
        p.waitForFinished();
        return err + QString::fromUtf8(p.readAllStandardError());
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("runs the programs as another user: needs root");
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is not installed");
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                        | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                                        | QFileDevice::ExeGroup));
        // The catalogues too, where this user can read them: the build tree may be in a folder only
        // root reads.
        const QDir catalogues(qEnvironmentVariable("VR2750K_TRANSLATIONS"));
        QVERIFY(QDir(m_dir.path()).mkdir("translations"));
        const QFileInfoList files = catalogues.entryInfoList({"*.qm"}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo &qm : files)
            QVERIFY(QFile::copy(qm.filePath(), m_dir.filePath("translations/" + qm.fileName())));
        m_device = m_dir.filePath("ttyUSB0");
        QFile f(m_device);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void reasons_data()
    {
        QTest::addColumn<QString>("group");  // the device's
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<int>("gid");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        const group *dialout = getgrnam("dialout");
        const passwd *nobody = getpwuid(65534);
        if (!dialout || !nobody || !getgrgid(nobody->pw_gid))
            QSKIP("no group dialout, or no user nobody with a group");
        const int dialoutGid = int(dialout->gr_gid);
        const QString loginGroup = QString::fromLocal8Bit(getgrgid(nobody->pw_gid)->gr_name);
        QTest::newRow("not in the device's group")
            << "dialout" << 0660 << "--clear-groups" << 65534
            << "no rights to the port; it belongs to the group dialout, which this process is not "
               "in: add yourself to it (sudo adduser \"$USER\" dialout) and log in again"
            << "没有设备 " + m_device + " 的读写权限。设备属于 dialout 组，本程序不在该组中。请把当前"
               "用户加入 dialout 组（sudo adduser \"$USER\" dialout），然后重新登录。";
        QTest::newRow("in it, and the mode shuts the group out")
            << "dialout" << 0600 << "--groups=" + QString::number(dialoutGid) << 65534
            << "no rights to the port; it belongs to owner root, group dialout, mode -rw-------"
            << "没有设备 " + m_device + " 的读写权限。设备的属主为 root，属组为 dialout，权限为 -rw-------。";
        // The user's own group by the password database, which this session lacks.
        QTest::newRow("listed in the group, the session began before")
            << loginGroup << 0660 << "--clear-groups" << dialoutGid
            << "no rights to the port; you are listed in its group " + loginGroup
                   + ", but this session started before you were added: log in again"
            << "没有设备 " + m_device + " 的读写权限。当前用户已列在 " + loginGroup
                   + " 组中，但本次登录早于加入该组，请注销后重新登录。";
    }

    void reasons()
    {
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(QString, groups);
        QFETCH(int, gid);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const struct group *g = getgrnam(group.toLocal8Bit().constData());
        QVERIFY(g);
        QVERIFY(chown(m_device.toLocal8Bit().constData(), 0, g->gr_gid) == 0);
        QVERIFY(chmod(m_device.toLocal8Bit().constData(), mode_t(mode)) == 0);

        const QString cli = runAsNobody(QStringLiteral(VR_CLI_BINARY), {"read", "--port", m_device},
                                        groups, gid_t(gid), "\n");
        QCOMPARE(cli, "vr2750k: cannot open " + m_device + ": " + english + "\n");
        // In Chinese the command line gives the window's advice, after its own words.
        const QString cliInChinese = runAsNobody(QStringLiteral(VR_CLI_BINARY),
                                                 {"--lang", "zh", "read", "--port", m_device},
                                                 groups, gid_t(gid), "\n");
        const QString advice = chinese.mid(chinese.indexOf(QStringLiteral("。")) + 1);
        QCOMPARE(cliInChinese,
                 "vr2750k: 无法打开 " + m_device + "：没有使用该端口的权限；" + advice + "\n");
        const QString window = runAsNobody(QStringLiteral(VR_TOOL_BINARY), {}, groups, gid_t(gid),
                                           "无法打开");
        QVERIFY2(window.contains("vr2750k-tool: 串口 COM1 无法打开：" + chinese), qPrintable(window));
    }

    void heldByAnother_data()
    {
        QTest::addColumn<bool>("byRoot");  // the holder runs as root, else as the same user
        QTest::newRow("held by a program run as root") << true;
        QTest::newRow("held by a program of the user's own") << false;
    }

    // A terminal of this user's that another program holds in exclusive use: a program of the
    // user's own is named, one run as root cannot be seen and is named as the likely ones.
    void heldByAnother()
    {
        QFETCH(bool, byRoot);
        int master = -1;
        int slave = -1;
        char name[256] = {};
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        const QString device = QString::fromLocal8Bit(name);
        QVERIFY(fchown(slave, 65534, gid_t(-1)) == 0 && fchmod(slave, 0600) == 0);
        PortHolderProcess other;
        QVERIFY(other.holdExclusively(device, byRoot ? QStringList{}
                                                     : QStringList{"setpriv", "--reuid=65534",
                                                                   "--regid=65534", "--clear-groups"}));
        ::close(slave);

        const QString held = byRoot ? QString() : QString::number(other.pid());
        const QString cli = runAsNobody(QStringLiteral(VR_CLI_BINARY), {"read", "--port", device},
                                        "--clear-groups", 65534, "\n", device);
        const QString window = runAsNobody(QStringLiteral(VR_TOOL_BINARY), {}, "--clear-groups",
                                           65534, "无法打开", device);
        ::close(master);
        const QString english = byRoot ? QStringLiteral(", possibly one run as root (ModemManager, brltty)")
                                       : " (pid " + held + ", holdport)";
        QCOMPARE(cli, "vr2750k: cannot open " + device + ": the port is in use by another program"
                          + english + "\n");
        const QString chinese = byRoot ? QStringLiteral("，可能是以 root 身份运行的程序（如 ModemManager、brltty）。")
                                       : "（进程 " + held + "，holdport）。";
        QVERIFY2(window.contains("vr2750k-tool: 串口 COM1 无法打开：设备 " + device + " 已被其他程序占用"
                                 + chinese + "\n"),
                 qPrintable(window));
    }
};

QTEST_GUILESS_MAIN(TestOpeningRights)
#include "tst_openingrights.moc"
