#pragma once

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The board simulator as a test's peer, without blocking the test's event loop: it serves a
// pseudo-terminal behind a link in a folder of its own and logs to a file there, which the test
// reads whenever it likes. COM1 of the tool is pointed at the link.
class BoardSim final
{
public:
    BoardSim() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~BoardSim() { stop(); }

    QString link() const { return m_dir.filePath(QStringLiteral("COM1")); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("sim.log")); }

    // Starts it and waits, with the event loop running, until its link is in place.
    [[nodiscard]] bool start(const QStringList &options = {}, const QString &linkPath = {})
    {
        m_link = linkPath.isEmpty() ? link() : linkPath;
        m_process.setProgram(QStringLiteral(VR_SIM_BINARY));
        m_process.setArguments(QStringList{QStringLiteral("--link"), m_link,
                                           QStringLiteral("--log"), logPath()}
                               + options);
        m_process.start();
        return m_process.waitForStarted(5000)
               && QTest::qWaitFor([&] { return QFileInfo::exists(m_link); }, 5000);
    }

    // Stops it (SIGTERM) and waits until it has ended; true when it ended normally.
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return false;
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

    // Every log line of the given event ("request", "reply"; empty: all) so far.
    QList<QJsonObject> log(const QString &event = {}) const
    {
        QList<QJsonObject> lines;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            if (!line.endsWith('\n'))
                break;  // still being written
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (event.isEmpty() || object.value(QStringLiteral("event")).toString() == event)
                lines.append(object);
        }
        return lines;
    }

    // The hex texts of the requests that reached the line so far, "01 03 00 00 00 18 45 C0".
    QStringList requests() const
    {
        QStringList frames;
        for (const QJsonObject &line : log(QStringLiteral("request")))
            frames.append(line.value(QStringLiteral("hex")).toString());
        return frames;
    }

private:
    QTemporaryDir m_dir;
    QString m_link;
    QProcess m_process;
};
