/*
 * Turns the simulator's growing log of JSON lines into vectors of requests and replies. Each
 * update() reads what was added, hands the complete lines to take(), and keeps an unfinished tail
 * for the next call.
 */
#include "bench/simlog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The log's times are seconds with microsecond digits.
std::int64_t nanoseconds(const QJsonValue &seconds)
{
    // Rounds to whole microseconds first, so that binary fractions cannot cost one: 12.345678 s
    // becomes 12345678 us, then 12345678000 ns.
    return std::llround(seconds.toDouble() * 1e6) * 1000;
}

} // namespace

SimLog::SimLog(const QString &path) : m_file(path) {}

bool SimLog::update()
{
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return false;
    m_partial += m_file.readAll();
    qsizetype start = 0;
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0;
         start = end + 1, end = m_partial.indexOf('\n', start))
        take(m_partial.mid(start, end - start));
    m_partial.remove(0, start);
    return true;
}

void SimLog::take(const QByteArray &line)
{
    // A line that is not a JSON object yields an empty event name and is passed over.
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    const QString event = o.value(QStringLiteral("event")).toString();
    if (event == QLatin1String("start")) {
        m_baud = o.value(QStringLiteral("baud")).toInt();
        m_turnaroundNs = std::int64_t(o.value(QStringLiteral("turnaround_us")).toDouble()) * 1000;
    } else if (event == QLatin1String("request")) {
        m_requests.push_back({long(o.value(QStringLiteral("seq")).toInteger()),
                              nanoseconds(o.value(QStringLiteral("mono")))});
    } else if (event == QLatin1String("reply")) {
        m_replies.push_back({long(o.value(QStringLiteral("re")).toInteger()),
                             nanoseconds(o.value(QStringLiteral("mono"))),
                             nanoseconds(o.value(QStringLiteral("end")))});
    }
}

const SimLog::Request *SimLog::request(long seq) const
{
    // The pointer returned goes into the vector, so a later update() that adds requests may
    // invalidate it.
    for (const Request &r : m_requests) {
        if (r.seq == seq)
            return &r;
    }
    return nullptr;
}
