#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>

#include <sys/stat.h>

#include "i18n/language.h"
#include "serial/deviceopening.h"
#include "tests/serial/ptypair.h"

using serial::Accounts;
using serial::DeviceOwnership;
using serial::GroupEntry;
using serial::OpeningFailure;
using serial::ProcessIdentity;
using serial::RightsAdvice;

Q_DECLARE_METATYPE(OpeningFailure)
Q_DECLARE_METATYPE(RightsAdvice::Kind)

namespace {

constexpr gid_t kDialout = 20;
constexpr gid_t kTech = 1000;
constexpr gid_t kPlugdev = 46;
constexpr uid_t kTechUid = 1000;

// A machine's accounts: the user tech (group tech), dialout listing `dialoutMembers`, and a group
// and an owner without a name.
Accounts accounts(const std::vector<std::string> &dialoutMembers)
{
    const std::map<gid_t, GroupEntry> groups = {
        {0, {"root", {}}},
        {kDialout, {"dialout", dialoutMembers}},
        {kPlugdev, {"plugdev", {"tech"}}},
        {kTech, {"tech", {}}},
    };
    Accounts a;
    a.group = [groups](gid_t gid) -> std::optional<GroupEntry> {
        const auto found = groups.find(gid);
        return found == groups.end() ? std::nullopt : std::optional<GroupEntry>(found->second);
    };
    a.userName = [](uid_t uid) -> std::optional<std::string> {
        if (uid == 0)
            return "root";
        if (uid == kTechUid)
            return "tech";
        return std::nullopt;
    };
    return a;
}

// A path of `length` bytes in folders of 100-byte names under `base`, made as far as its file.
std::string pathOfLength(const QString &base, int length)
{
    QString path = base;
    while (length - path.size() > 101) {
        path += u'/' + QString(100, u'd');
        if (!QDir().mkpath(path))
            return {};
    }
    return (path + u'/' + QString(length - path.size() - 1, u'c')).toStdString();
}

} // namespace

// How a device is opened, for the window and the command line alike: the path, the lock file,
// why an opening failed, and what to do about missing rights.
class TestDeviceOpening : public QObject
{
    Q_OBJECT

private slots:
    void openingPathFollowsLinks();
    void lockFileName_data();
    void lockFileName();
    void lockFileThroughALinkIsTheWindows();
    void failures_data();
    void failures();
    void rightsAdvice_data();
    void rightsAdvice();
    void adviceTexts_data();
    void adviceTexts();
    void adviceFilledOnce();
};

// A link, and a link to a link, are opened by the device they lead to; a path that leads nowhere
// is opened as given.
void TestDeviceOpening::openingPathFollowsLinks()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString byId = dir.filePath("usb-Adapter_A1-if00-port0");
    const QString again = dir.filePath("again");
    QVERIFY(QFile::link(pty.slavePath(), byId));
    QVERIFY(QFile::link(byId, again));
    const std::string device = pty.slavePath().toStdString();
    QCOMPARE(serial::openingPath(byId.toStdString()), device);
    QCOMPARE(serial::openingPath(again.toStdString()), device);
    QCOMPARE(serial::openingPath(device), device);
    const std::string dangling = dir.filePath("gone").toStdString();
    QVERIFY(QFile::link(dir.filePath("nothing"), QString::fromStdString(dangling)));
    QCOMPARE(serial::openingPath(dangling), dangling);
}

void TestDeviceOpening::lockFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("a UART") << "/dev/ttyS0" << "LCK..ttyS0" << false;
    QTest::newRow("a pseudo-terminal") << "/dev/pts/7" << "LCK..pts_7" << false;
    QTest::newRow("outside /dev") << "/tmp/x/COM1" << "LCK.._tmp_x_COM1" << false;
    QTest::newRow("255 bytes") << "/dev/" + QString(250, 'a') << "LCK.." + QString(250, 'a') << false;
    QTest::newRow("256 bytes") << "/dev/" + QString(251, 'a') << "LCK.." + QString(251, 'a') << true;
}

void TestDeviceOpening::lockFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, tooLong);
    QCOMPARE(QString::fromStdString(serial::lockFileName(path.toStdString())), name);
    QCOMPARE(serial::lockNameTooLong(path.toStdString()), tooLong);
}

// The serial port library the window opens with takes the lock file that the command line reckons
// for a /dev/serial/by-id-like link to the device: both stay off each other's line.
void TestDeviceOpening::lockFileThroughALinkIsTheWindows()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString byId = dir.filePath("usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0");
    QVERIFY(QFile::link(pty.slavePath(), byId));
    const std::string lock = serial::lockFilePath(serial::openingPath(byId.toStdString()));
    QVERIFY(!lock.empty());
    QCOMPARE(lock, serial::lockFilePath(pty.slavePath().toStdString()));
    QVERIFY(!QFile::exists(QString::fromStdString(lock)));

    QSerialPort window(pty.slavePath());
    QVERIFY2(window.open(QIODevice::ReadWrite), qPrintable(window.errorString()));
    QVERIFY(QFile::exists(QString::fromStdString(lock)));
    window.close();
    QVERIFY(!QFile::exists(QString::fromStdString(lock)));
}

void TestDeviceOpening::failures_data()
{
    QTest::addColumn<QString>("path");  // "$DIR/..." made in a folder of the test's own
    QTest::addColumn<int>("error");
    QTest::addColumn<OpeningFailure>("failure");
    QTest::newRow("no such file") << "$DIR/none" << ENOENT << OpeningFailure::Missing;
    QTest::newRow("missing, whatever the number says") << "$DIR/none" << EBUSY << OpeningFailure::Missing;
    QTest::newRow("no device behind it") << "$DIR/file" << ENXIO << OpeningFailure::Missing;
    QTest::newRow("lock name too long") << "$LONG" << EBUSY << OpeningFailure::LockNameTooLong;
    QTest::newRow("held by another") << "$DIR/file" << EBUSY << OpeningFailure::Busy;
    QTest::newRow("refused rights") << "$DIR/file" << EACCES << OpeningFailure::NoRights;
    QTest::newRow("not a terminal") << "$DIR/file" << ENOTTY << OpeningFailure::NotSerial;
    QTest::newRow("anything else") << "$DIR/file" << EIO << OpeningFailure::Other;
}

void TestDeviceOpening::failures()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(OpeningFailure, failure);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    std::string opened = path.replace("$DIR", dir.path()).toStdString();
    if (path == "$LONG") {
        opened = pathOfLength(dir.path(), 300);
        QFile longFile(QString::fromStdString(opened));
        QVERIFY(longFile.open(QIODevice::WriteOnly));
    }
    QCOMPARE(serial::openingFailure(opened, error), failure);
}

void TestDeviceOpening::rightsAdvice_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QList<uint>>("processGroups");
    QTest::addColumn<QStringList>("dialoutMembers");
    QTest::addColumn<RightsAdvice::Kind>("kind");
    QTest::addColumn<QString>("shownGroup");
    QTest::addColumn<QString>("shownOwner");
    QTest::addColumn<QString>("shownMode");
    const uint tty = S_IFCHR | 0660;
    using K = RightsAdvice;
    QTest::newRow("not in dialout, not listed")
        << 0u << uint(kDialout) << tty << QList<uint>{kTech, kPlugdev} << QStringList{}
        << K::JoinGroup << "dialout" << "root" << "crw-rw----";
    QTest::newRow("listed in /etc/group, the process started before")
        << 0u << uint(kDialout) << tty << QList<uint>{kTech} << QStringList{"other", "tech"}
        << K::LogInAgain << "dialout" << "root" << "crw-rw----";
    QTest::newRow("in dialout already: the owner and mode say why")
        << 0u << uint(kDialout) << uint(S_IFCHR | 0600) << QList<uint>{kTech, kDialout}
        << QStringList{"tech"} << K::SeeOwner << "dialout" << "root" << "crw-------";
    QTest::newRow("the group may not write: joining it does not help")
        << 0u << uint(kDialout) << uint(S_IFCHR | 0640) << QList<uint>{kTech} << QStringList{}
        << K::SeeOwner << "dialout" << "root" << "crw-r-----";
    QTest::newRow("root's group is never the advice")
        << 0u << 0u << tty << QList<uint>{kTech} << QStringList{} << K::SeeOwner << "root"
        << "root" << "crw-rw----";
    QTest::newRow("the device's group is the user's login group")
        << 0u << uint(kTech) << tty << QList<uint>{kPlugdev} << QStringList{} << K::LogInAgain
        << "tech" << "root" << "crw-rw----";
    QTest::newRow("owner and group without a name")
        << 4242u << 4343u << uint(S_IFCHR | 0600) << QList<uint>{kTech} << QStringList{}
        << K::SeeOwner << "4343" << "4242" << "crw-------";
    QTest::newRow("a regular file of mode 000")
        << uint(kTechUid) << uint(kTech) << uint(S_IFREG) << QList<uint>{kTech} << QStringList{}
        << K::SeeOwner << "tech" << "tech" << "----------";
}

void TestDeviceOpening::rightsAdvice()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(QList<uint>, processGroups);
    QFETCH(QStringList, dialoutMembers);
    QFETCH(RightsAdvice::Kind, kind);
    QFETCH(QString, shownGroup);
    QFETCH(QString, shownOwner);
    QFETCH(QString, shownMode);
    ProcessIdentity process;
    process.uid = kTechUid;
    process.user = "tech";
    process.loginGroup = kTech;
    for (uint g : processGroups)
        process.groups.push_back(gid_t(g));
    std::vector<std::string> members;
    for (const QString &m : dialoutMembers)
        members.push_back(m.toStdString());
    const RightsAdvice advice = serial::rightsAdvice(
        DeviceOwnership{uid_t(owner), gid_t(group), mode_t(mode)}, process, accounts(members));
    QCOMPARE(advice.kind, kind);
    QCOMPARE(QString::fromStdString(advice.group), shownGroup);
    QCOMPARE(QString::fromStdString(advice.owner), shownOwner);
    QCOMPARE(QString::fromStdString(advice.mode), shownMode);
}

void TestDeviceOpening::adviceTexts_data()
{
    QTest::addColumn<RightsAdvice::Kind>("kind");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("text");
    QTest::newRow("join, English")
        << RightsAdvice::JoinGroup << true
        << "it belongs to the group dialout, which this process is not in: add yourself to it "
           "(sudo adduser \"$USER\" dialout) and log in again";
    QTest::newRow("join, Chinese")
        << RightsAdvice::JoinGroup << false
        << "设备属于 dialout 组，本程序不在该组中。请把当前用户加入 dialout 组"
           "（sudo adduser \"$USER\" dialout），然后重新登录。";
    QTest::newRow("log in again, English")
        << RightsAdvice::LogInAgain << true
        << "you are listed in its group dialout, but this session started before you were added: "
           "log in again";
    QTest::newRow("log in again, Chinese")
        << RightsAdvice::LogInAgain << false
        << "当前用户已列在 dialout 组中，但本次登录早于加入该组，请注销后重新登录。";
    QTest::newRow("owner, English") << RightsAdvice::SeeOwner << true
                                    << "it belongs to owner root, group dialout, mode crw-------";
    QTest::newRow("owner, Chinese") << RightsAdvice::SeeOwner << false
                                    << "设备的属主为 root，属组为 dialout，权限为 crw-------。";
}

// Both programs say the same: the one source text, Chinese, and its English from the catalogue.
void TestDeviceOpening::adviceTexts()
{
    QFETCH(RightsAdvice::Kind, kind);
    QFETCH(bool, english);
    QFETCH(QString, text);
    const RightsAdvice advice{kind, "dialout", "root", "crw-------"};
    const char *source = serial::rightsAdviceSource(kind);
    std::string shown = source;
    if (english) {
        QVERIFY(i18n::useLanguage(i18n::Language::English));
        shown = i18n::text("DeviceOpening", source);
    }
    QCOMPARE(QString::fromStdString(serial::rightsAdviceText(advice, shown)), text);
}

// The group, owner and mode go into the text as they are: a % in them is no placeholder.
void TestDeviceOpening::adviceFilledOnce()
{
    const RightsAdvice advice{RightsAdvice::SeeOwner, "g%2", "o%3", "m%1"};
    QCOMPARE(serial::rightsAdviceText(advice, "%2/%1/%3 %4 100%"),
             std::string("o%3/g%2/m%1 %4 100%"));
}

QTEST_GUILESS_MAIN(TestDeviceOpening)
#include "tst_deviceopening.moc"
