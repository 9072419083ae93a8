#pragma once

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <optional>

// The simulator run by a test: the terminal's path from its first line of output, then its log
// lines, one JSON object each.
class SimProcess final
{
public:
    ~SimProcess() { stop(); }

    // Starts the simulator and waits for the path line.
    [[nodiscard]] bool start(const QStringList &args, int timeoutMs = 5000)
    {
        process_.setProgram(QStringLiteral(VR_SIM_BINARY));
        process_.setArguments(args);
        process_.start();
        if (!process_.waitForStarted(timeoutMs))
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        while (path_.isEmpty() && !deadline.hasExpired()) {
            if (!process_.canReadLine()
                && !process_.waitForReadyRead(int(deadline.remainingTime())))
                break;
            takeOutput();
        }
        return !path_.isEmpty();
    }

    const QString &path() const { return path_; }
    QProcess &process() { return process_; }

    // The next log line of kind `event` (after the last one returned), waiting for it at most
    // timeoutMs; nothing when it does not come.
    std::optional<QJsonObject> next(const QString &event, int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            takeOutput();
            for (; cursor_ < lines_.size(); ++cursor_) {
                if (lines_[cursor_].value("event").toString() == event)
                    return lines_[cursor_++];
            }
            if (deadline.hasExpired() || process_.state() != QProcess::Running)
                return std::nullopt;
            process_.waitForReadyRead(int(deadline.remainingTime()));
        }
    }

    // Every log line read so far.
    const QList<QJsonObject> &lines() const { return lines_; }

    // Stops it with SIGTERM; its exit code, or -1 when it did not end normally.
    int stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
            return -1;
        }
        takeOutput();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    void takeOutput()
    {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (path_.isEmpty()) {
                path_ = QString::fromLocal8Bit(line);
                continue;
            }
            lines_ << QJsonDocument::fromJson(line).object();
        }
    }

    QProcess process_;
    QString path_;
    QList<QJsonObject> lines_;
    qsizetype cursor_ = 0;
};
