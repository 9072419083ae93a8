#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "serial/portholder.h"
#include "tests/serial/ptypair.h"
#include "tests/support/portholder.h"

using serial::PortHolder;

Q_DECLARE_METATYPE(PortHolder::Found)

namespace {

// A pid that no process has: a child's that has ended and been reaped.
pid_t deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QByteArray binaryPid(std::int32_t pid)
{
    QByteArray bytes(sizeof pid, '\0');
    std::memcpy(bytes.data(), &pid, sizeof pid);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A process file system of a test's own under `root`: processes by pid, each with a command name
// (none: no comm file) and descriptors leading where `fds` says.
class FakeProc
{
public:
    explicit FakeProc(const QString &root) : m_root(root) {}

    bool add(int pid, const QString &command, const QStringList &fds)
    {
        return addBytes(pid, command.isNull() ? QByteArray() : command.toUtf8(), fds);
    }
    // With a command name of any bytes (a null one: no comm file).
    bool addBytes(int pid, const QByteArray &command, const QStringList &fds)
    {
        const QString folder = m_root + u'/' + QString::number(pid);
        if (!QDir().mkpath(folder + "/fd"))
            return false;
        if (!command.isNull() && !writeFile(folder + "/comm", command + '\n'))
            return false;
        for (int fd = 0; fd < fds.size(); ++fd) {
            if (!QFile::link(fds[fd], folder + "/fd/" + QString::number(fd)))
                return false;
        }
        return true;
    }
    // A process whose descriptors cannot be read: its fd is no folder.
    bool addUnreadable(int pid)
    {
        const QString folder = m_root + u'/' + QString::number(pid);
        return QDir().mkpath(folder) && writeFile(folder + "/fd", {});
    }

private:
    QString m_root;
};

} // namespace

// Who holds a busy port: the live process its lock file names, else a process with it open.
class TestPortHolder : public QObject
{
    Q_OBJECT

private slots:
    void lockFilePid_data();
    void lockFilePid();
    void lockFileAsTheSerialLibraryWritesIt();
    void holders_data();
    void holders();
    void processFiles_data();
    void processFiles();
    void commandNameMadePrintable_data();
    void commandNameMadePrintable();
};

void TestPortHolder::lockFilePid_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("pid");  // 0: none
    QTest::newRow("pid, program, machine")
        << QByteArray("1234\nminicom\nsite-laptop\n") << 1234;
    QTest::newRow("ten characters") << QByteArray("      1234\n") << 1234;
    QTest::newRow("ten characters, no newline") << QByteArray("      1234") << 1234;
    QTest::newRow("a bare number") << QByteArray("77") << 77;
    QTest::newRow("4 bytes binary") << binaryPid(1234) << 1234;
    QTest::newRow("4 bytes binary, a high pid") << binaryPid(4194304) << 4194304;
    QTest::newRow("4 ASCII bytes") << QByteArray("123\n") << 123;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("blank") << QByteArray("   \n") << 0;
    QTest::newRow("no number") << QByteArray("minicom\n1234\n") << 0;
    QTest::newRow("a number and more") << QByteArray("1234 minicom\n") << 0;
    QTest::newRow("negative") << QByteArray("-1234\n") << 0;
    QTest::newRow("zero") << QByteArray("0000000000\n") << 0;
    QTest::newRow("above every pid") << QByteArray("4194305\n") << 0;
    QTest::newRow("far above every pid") << QByteArray("99999999999999999999\n") << 0;
    QTest::newRow("4 bytes binary, zero") << binaryPid(0) << 0;
    QTest::newRow("4 bytes binary, negative") << binaryPid(-7) << 0;
}

void TestPortHolder::lockFilePid()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, pid);
    const std::optional<pid_t> found = serial::lockFilePid(contents.toStdString());
    QCOMPARE(found.value_or(0), pid_t(pid));
}

// The lock files this program's own serial library writes (and the window's port takes) name this
// process.
void TestPortHolder::lockFileAsTheSerialLibraryWritesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LCK..ttyUSB0");
    QLockFile lock(path);
    QVERIFY(lock.tryLock());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(serial::lockFilePid(file.readAll().toStdString()).value_or(0), ::getpid());
}

void TestPortHolder::holders_data()
{
    QTest::addColumn<QString>("holds");     // "lock", "exclusive" or "": what the other program holds
    QTest::addColumn<QString>("lockFile");  // "held", "stale" or "": the lock file as found
    QTest::addColumn<bool>("fakeProc");     // a process file system that does not show it
    QTest::addColumn<bool>("found");
    QTest::addColumn<PortHolder::Found>("foundBy");
    using F = PortHolder::Found;
    QTest::newRow("lock file of a live process") << "lock" << "held" << false << true << F::LockFile;
    QTest::newRow("exclusive use, no lock file") << "exclusive" << "" << false << true << F::OpenDescriptor;
    QTest::newRow("exclusive use, a stale lock file")
        << "exclusive" << "stale" << false << true << F::OpenDescriptor;
    QTest::newRow("a stale lock file, nobody else") << "" << "stale" << false << false << F::LockFile;
    QTest::newRow("nobody else: this process's own descriptor passed over")
        << "" << "" << false << false << F::LockFile;
    QTest::newRow("exclusive use, not shown") << "exclusive" << "" << true << false << F::LockFile;
    QTest::newRow("lock file, its process not shown") << "lock" << "held" << true << false << F::LockFile;
}

// Real processes on a pseudo-terminal that this test also has open: another program holding it
// exclusively or by its lock file is named, a stale lock file is not.
void TestPortHolder::holders()
{
    QFETCH(QString, holds);
    QFETCH(QString, lockFile);
    QFETCH(bool, fakeProc);
    QFETCH(bool, found);
    QFETCH(PortHolder::Found, foundBy);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString lock = dir.filePath("LCK..pts");
    PortHolderProcess other;
    if (holds == "lock")
        QVERIFY(other.holdLock(lock));
    if (holds == "exclusive")
        QVERIFY(other.holdExclusively(pty.slavePath()));
    if (lockFile == "stale")
        QVERIFY(writeFile(lock, QByteArray::number(deadPid()) + "\nholdport\nsite-laptop\n"));
    const QString procRoot = fakeProc ? dir.filePath("proc") : QStringLiteral("/proc");
    if (fakeProc)
        QVERIFY(FakeProc(procRoot).add(1, "init", {"/dev/null"}));

    const std::optional<PortHolder> holder = serial::portHolder(
        pty.slavePath().toStdString(), lock.toStdString(), procRoot.toStdString());
    QCOMPARE(holder.has_value(), found);
    if (!found)
        return;
    QCOMPARE(holder->pid, pid_t(other.pid()));
    QCOMPARE(QString::fromStdString(holder->command), PortHolderProcess::command());
    QCOMPARE(holder->found, foundBy);
}

void TestPortHolder::processFiles_data()
{
    QTest::addColumn<int>("lockPid");  // the pid in the lock file; 0: no lock file
    QTest::addColumn<bool>("minicomHasIt");
    QTest::addColumn<bool>("selfHasIt");
    QTest::addColumn<int>("pid");      // the holder found; 0: none
    QTest::addColumn<QString>("command");
    QTest::addColumn<PortHolder::Found>("foundBy");
    using F = PortHolder::Found;
    QTest::newRow("lock file of a process shown")
        << 300 << true << false << 300 << "picocom" << F::LockFile;
    QTest::newRow("lock file of a process gone")
        << 301 << true << false << 200 << "minicom" << F::OpenDescriptor;
    QTest::newRow("no lock file") << 0 << true << true << 200 << "minicom" << F::OpenDescriptor;
    QTest::newRow("lock file of a process without a command name")
        << 400 << false << false << 400 << "" << F::LockFile;
    QTest::newRow("only this process has it open") << 0 << false << true << 0 << "" << F::LockFile;
    QTest::newRow("nobody has it open") << 0 << false << false << 0 << "" << F::LockFile;
}

// The process file system handed in: processes 100 (other devices), 150 (descriptors unreadable,
// as another user's), 200 minicom (the device open when `minicomHasIt`), 300 picocom, 400 (no
// comm), and this process (the device open when `selfHasIt`).
void TestPortHolder::processFiles()
{
    QFETCH(int, lockPid);
    QFETCH(bool, minicomHasIt);
    QFETCH(bool, selfHasIt);
    QFETCH(int, pid);
    QFETCH(QString, command);
    QFETCH(PortHolder::Found, foundBy);
    QTemporaryDir dir;
    const QString root = dir.filePath("proc");
    const QString device = QStringLiteral("/dev/ttyUSB0");
    FakeProc proc(root);
    QVERIFY(proc.add(100, "sh", {"/dev/pts/1", "/dev/ttyUSB1", "/dev/ttyUSB00"}));
    QVERIFY(proc.addUnreadable(150));
    QVERIFY(proc.add(200, "minicom", minicomHasIt ? QStringList{"/dev/null", device} : QStringList{}));
    QVERIFY(proc.add(300, "picocom", {}));
    QVERIFY(proc.add(400, QString(), {}));
    QVERIFY(proc.add(int(::getpid()), "self", selfHasIt ? QStringList{device} : QStringList{}));
    const QString lock = dir.filePath("LCK..ttyUSB0");
    if (lockPid != 0)
        QVERIFY(writeFile(lock, QByteArray::number(lockPid) + '\n'));

    const std::optional<PortHolder> holder =
        serial::portHolder(device.toStdString(), lock.toStdString(), root.toStdString());
    QCOMPARE(holder.has_value(), pid != 0);
    if (!holder)
        return;
    QCOMPARE(holder->pid, pid_t(pid));
    QCOMPARE(QString::fromStdString(holder->command), command);
    QCOMPARE(holder->found, foundBy);
}

void TestPortHolder::commandNameMadePrintable_data()
{
    QTest::addColumn<QByteArray>("comm");
    QTest::addColumn<QString>("command");
    QTest::newRow("plain") << QByteArray("minicom") << "minicom";
    QTest::newRow("escape sequences colouring the terminal")
        << QByteArray("\x1b[31mred\x1b[0m") << "\\x1B[31mred\\x1B[0m";
    QTest::newRow("clearing the screen") << QByteArray("\x1b[2J\x1b[H") << "\\x1B[2J\\x1B[H";
    QTest::newRow("a C1 control sequence introducer")
        << QByteArray("a\xc2\x9b" "31m") << "a\\xC2\\x9B31m";
    QTest::newRow("a carriage return") << QByteArray("ok\rfake") << "ok\\x0Dfake";
    QTest::newRow("Chinese as it is") << QByteArray("串口助手") << "串口助手";
    QTest::newRow("bytes that are no UTF-8") << QByteArray("a\xff\xfe") << "a\\xFF\\xFE";
}

// A program's command name is whatever bytes it gave itself: the holder found names it printably.
void TestPortHolder::commandNameMadePrintable()
{
    QFETCH(QByteArray, comm);
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString root = dir.filePath("proc");
    const QString device = QStringLiteral("/dev/ttyUSB0");
    QVERIFY(FakeProc(root).addBytes(200, comm, {device}));
    const QString lock = dir.filePath("LCK..ttyUSB0");
    for (const bool byLockFile : {false, true}) {
        if (byLockFile)
            QVERIFY(writeFile(lock, "200\n"));
        const std::optional<PortHolder> holder =
            serial::portHolder(device.toStdString(), lock.toStdString(), root.toStdString());
        QVERIFY(holder);
        QCOMPARE(QString::fromStdString(holder->command), command);
    }
}

QTEST_GUILESS_MAIN(TestPortHolder)
#include "tst_portholder.moc"
