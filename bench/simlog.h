#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// The board simulator's event log as the measurements read it: its line settings, and the
// requests and replies with their times (nanoseconds on the monotonic clock, which this process
// shares with the simulator). Read as it grows: each update() takes the lines completed since.
class SimLog final
{
public:
    struct Request {
        long seq = 0;
        std::int64_t arrived = 0;  // when the simulator read its first byte
    };
    struct Reply {
        long request = 0;          // seq of the request it answers
        std::int64_t first = 0;    // when its first byte was written
        std::int64_t end = 0;      // when its last byte was written
    };

    explicit SimLog(const QString &path);

    // Takes the lines written since the last call; false when the file cannot be read.
    [[nodiscard]] bool update();

    int baud() const { return m_baud; }
    std::int64_t turnaroundNs() const { return m_turnaroundNs; }
    // The line time of one character at the simulator's rate, 10 bit times.
    std::int64_t charNs() const { return m_baud > 0 ? 10'000'000'000LL / m_baud : 0; }

    const std::vector<Request> &requests() const { return m_requests; }
    const std::vector<Reply> &replies() const { return m_replies; }

    // The request with that seq, or nullptr.
    const Request *request(long seq) const;

private:
    void take(const QByteArray &line);

    QFile m_file;
    QByteArray m_partial;
    int m_baud = 0;
    std::int64_t m_turnaroundNs = 0;
    std::vector<Request> m_requests;
    std::vector<Reply> m_replies;
};
