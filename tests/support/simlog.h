#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The board simulator's event log (one JSON object a line), read as it grows: every update takes
// the complete lines written since the last one, so a test can look at it as often as it likes at
// little cost. It keeps the line settings of the start line and the times of the requests and
// replies (nanoseconds on the monotonic clock, which the reader shares with the simulator); it
// keeps every event as well unless it is made to keep the times only, as a long measurement does.
class SimLog final
{
public:
    enum class Keep { Events, TimesOnly };

    struct RequestTime {
        long seq = 0;
        std::int64_t arrived = 0;  // when the simulator read its first byte
    };
    struct ReplyTime {
        long request = 0;          // seq of the request it answers
        std::int64_t first = 0;    // when its first byte was written
        std::int64_t end = 0;      // when its last byte was written
    };

    explicit SimLog(const QString &path, Keep keep = Keep::Events);

    // Takes what has been added and keeps it; false when the file cannot be read.
    bool update();
    // Takes what has been added and hands it over without keeping anything, for runs too long to
    // keep every event.
    QList<QJsonObject> takeNew();

    // The next event of kind `event` after the last one this returned for that kind, waiting for
    // it at most timeoutMs with the event loop running; nothing when it does not come.
    std::optional<QJsonObject> next(const QString &event, int timeoutMs = 5000);

    // Every event so far, in the order written.
    const QList<QJsonObject> &events() const { return m_events; }
    // The events of one kind ("start", "request", "reply", "flood-end", ...) so far.
    QList<QJsonObject> events(const QString &event) const;
    int count(const QString &event) const;
    // The hex texts of every request from the n-th on, "01 03 00 00 00 18 45 C0".
    QStringList requests(int from = 0) const;

    // The start line's settings: the line's baud rate and the board's turnaround.
    int baud() const { return m_baud; }
    std::int64_t turnaroundNs() const { return m_turnaroundNs; }
    // The line time of one character at the simulator's rate, 10 bit times.
    std::int64_t charNs() const { return m_baud > 0 ? 10'000'000'000LL / m_baud : 0; }

    const std::vector<RequestTime> &requestTimes() const { return m_requestTimes; }
    const std::vector<ReplyTime> &replyTimes() const { return m_replyTimes; }
    // The request with that seq, or nullptr.
    const RequestTime *requestTime(long seq) const;

private:
    std::optional<QList<QJsonObject>> readNew();
    void note(const QJsonObject &event);

    QFile m_file;
    Keep m_keep;
    QByteArray m_partial;
    QList<QJsonObject> m_events;
    QHash<QString, qsizetype> m_cursors;  // per kind: where next() looks on
    int m_baud = 0;
    std::int64_t m_turnaroundNs = 0;
    std::vector<RequestTime> m_requestTimes;
    std::vector<ReplyTime> m_replyTimes;
};
