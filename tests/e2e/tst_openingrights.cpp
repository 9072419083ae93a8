#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Missing rights to a device, as the window and the command line each report them when run as
// another user: the group to join, to log in again, or the device's owner, group and mode. Both
// programs say the same. Needs root, to run them as that user through setpriv.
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
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C.UTF-8");
        // Plain offscreen: the suite's screen file may lie in a folder this user cannot read.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("VR2750K_COM1", m_device);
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
        const QString window = runAsNobody(QStringLiteral(VR_TOOL_BINARY), {}, groups, gid_t(gid),
                                           "无法打开");
        QVERIFY2(window.contains("vr2750k-tool: 串口 COM1 无法打开：" + chinese), qPrintable(window));
    }
};

QTEST_GUILESS_MAIN(TestOpeningRights)
#include "tst_openingrights.moc"
