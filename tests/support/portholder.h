#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another program holding a device, started by a test (tests/support/holdport.cpp): it holds the
// device exclusively or its lock file until the test lets go or ends. `prefix`: a command that
// starts it (setpriv as another user), none by default.
class PortHolderProcess final
{
public:
    ~PortHolderProcess() { release(); }

    // Holds `device` in exclusive use; true once it does.
    [[nodiscard]] bool holdExclusively(const QString &device, const QStringList &prefix = {})
    {
        return start(QStringLiteral("exclusive"), device, prefix);
    }
    // Holds the lock file `lockFile`; true once it does.
    [[nodiscard]] bool holdLock(const QString &lockFile, const QStringList &prefix = {})
    {
        return start(QStringLiteral("lock"), lockFile, prefix);
    }
    qint64 pid() const { return m_process.processId(); }
    // Its command name as the system gives it.
    static QString command() { return QStringLiteral("holdport"); }

    // Lets go and waits until it has ended.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Ends without letting go, as a program that crashes: a lock file it holds stays behind.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    bool start(const QString &how, const QString &what, const QStringList &prefix)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The prefix execs the program: its pid is the holder's.
        QStringList args = prefix + QStringList{QStringLiteral(VR_HOLDPORT_BINARY), how, what};
        const QString program = args.takeFirst();
        m_process.start(program, args);
        return m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000)
               && m_process.readLine().trimmed() == "held";
    }

    QProcess m_process;
};
