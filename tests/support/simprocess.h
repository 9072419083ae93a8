#pragma once

#include <QFileInfo>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <cstdint>
#include <memory>

#include "tests/support/simlog.h"

// The board simulator as a test's peer, without blocking the test's event loop: it serves a
// pseudo-terminal behind a link (COM1 in a folder of its own, unless the test names another) and
// logs to a file in that folder, which the test reads whenever it likes. Its standard error
// reaches the test's.
class SimProcess final
{
public:
    SimProcess() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts it with `options` and waits, with the event loop running, until it has printed its
    // terminal's path (its link is in place by then).
    [[nodiscard]] bool start(const QStringList &options = {}, const QString &linkPath = {},
                             int timeoutMs = 5000)
    {
        m_link = linkPath.isEmpty() ? m_dir.filePath(QStringLiteral("COM1")) : linkPath;
        m_log = std::make_unique<SimLog>(logPath());
        m_process.setProgram(QStringLiteral(VR_SIM_BINARY));
        m_process.setArguments(QStringList{QStringLiteral("--link"), m_link,
                                           QStringLiteral("--log"), logPath()}
                               + options);
        m_process.start();
        if (!m_process.waitForStarted(timeoutMs))
            return false;
        return QTest::qWaitFor(
            [&] {
                if (m_process.canReadLine())
                    m_path = QString::fromLocal8Bit(m_process.readLine().trimmed());
                return !m_path.isEmpty() || m_process.state() != QProcess::Running;
            },
            timeoutMs)
               && !m_path.isEmpty();
    }

    // Stops it (SIGTERM) and waits until it has ended; true when it ended normally, status 0.
    bool stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
                return false;
            }
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

    // The link to its terminal, for the tool's COM1, and the terminal itself.
    const QString &link() const { return m_link; }
    const QString &path() const { return m_path; }
    QString logPath() const { return m_dir.filePath(QStringLiteral("sim.log")); }

    // Its log, read as it grows.
    SimLog &log() { return *m_log; }
    // The log brought up to date: every event of one kind ("request", "reply"; empty: all).
    QList<QJsonObject> events(const QString &event = {})
    {
        m_log->update();
        return event.isEmpty() ? m_log->events() : m_log->events(event);
    }
    // The log brought up to date: the hex texts of the requests that reached the line so far,
    // "01 03 00 00 00 18 45 C0".
    QStringList requests()
    {
        m_log->update();
        return m_log->requests();
    }
    // The next event of one kind (see SimLog::next).
    std::optional<QJsonObject> next(const QString &event, int timeoutMs = 5000)
    {
        return m_log->next(event, timeoutMs);
    }

private:
    QTemporaryDir m_dir;
    QString m_link;
    QString m_path;
    std::unique_ptr<SimLog> m_log = std::make_unique<SimLog>(QString());
    QProcess m_process;
};

// The register words of a read reply logged as hex text.
inline QList<std::uint16_t> wordsOf(const QString &replyHex)
{
    const QByteArray bytes = QByteArray::fromHex(replyHex.toLatin1().replace(' ', ""));
    QList<std::uint16_t> words;
    for (int i = 3; i + 1 < 3 + quint8(bytes.at(2)); i += 2)
        words.append(std::uint16_t(quint8(bytes.at(i)) << 8 | quint8(bytes.at(i + 1))));
    return words;
}

// The hex text of the last reply the simulator logged; empty before any.
inline QString lastReply(SimProcess &sim)
{
    const auto replies = sim.events(QStringLiteral("reply"));
    return replies.isEmpty() ? QString() : replies.last().value(QStringLiteral("hex")).toString();
}

