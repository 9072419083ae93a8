#include "tests/support/simlog.h"

#include <QJsonDocument>
#include <QtCore/qtestsupport_core.h>

#include <cmath>

namespace {

// The log's times are seconds with microsecond digits.
std::int64_t nanoseconds(const QJsonValue &seconds)
{
    return std::llround(seconds.toDouble() * 1e6) * 1000;
}

} // namespace

SimLog::SimLog(const QString &path, Keep keep) : m_file(path), m_keep(keep) {}

std::optional<QList<QJsonObject>> SimLog::readNew()
{
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QJsonObject> added;
    m_partial += m_file.readAll();
    qsizetype start = 0;
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0;
         start = end + 1, end = m_partial.indexOf('\n', start)) {
        const QJsonObject event = QJsonDocument::fromJson(m_partial.mid(start, end - start)).object();
        const QString kind = event.value(QStringLiteral("event")).toString();
        if (kind == QLatin1String("start")) {
            m_baud = event.value(QStringLiteral("baud")).toInt();
            m_turnaroundNs =
                std::int64_t(event.value(QStringLiteral("turnaround_us")).toDouble()) * 1000;
        }
        added.append(event);
    }
    m_partial.remove(0, start);
    return added;
}

QList<QJsonObject> SimLog::takeNew()
{
    return readNew().value_or(QList<QJsonObject>());
}

bool SimLog::update()
{
    const std::optional<QList<QJsonObject>> added = readNew();
    if (!added)
        return false;
    for (const QJsonObject &event : *added)
        note(event);
    if (m_keep == Keep::Events)
        m_events += *added;
    return true;
}

void SimLog::note(const QJsonObject &event)
{
    const QString kind = event.value(QStringLiteral("event")).toString();
    if (kind == QLatin1String("request")) {
        m_requestTimes.push_back({long(event.value(QStringLiteral("seq")).toInteger()),
                                  nanoseconds(event.value(QStringLiteral("mono")))});
    } else if (kind == QLatin1String("reply")) {
        m_replyTimes.push_back({long(event.value(QStringLiteral("re")).toInteger()),
                                nanoseconds(event.value(QStringLiteral("mono"))),
                                nanoseconds(event.value(QStringLiteral("end")))});
    }
}

std::optional<QJsonObject> SimLog::next(const QString &event, int timeoutMs)
{
    std::optional<QJsonObject> found;
    const auto look = [&] {
        update();
        qsizetype &cursor = m_cursors[event];
        for (; cursor < m_events.size(); ++cursor) {
            if (m_events[cursor].value(QStringLiteral("event")).toString() == event) {
                found = m_events[cursor++];
                return true;
            }
        }
        return false;
    };
    if (timeoutMs > 0)
        static_cast<void>(QTest::qWaitFor(look, timeoutMs));
    else
        look();
    return found;
}

QList<QJsonObject> SimLog::events(const QString &event) const
{
    QList<QJsonObject> matching;
    for (const QJsonObject &line : m_events) {
        if (line.value(QStringLiteral("event")).toString() == event)
            matching.append(line);
    }
    return matching;
}

int SimLog::count(const QString &event) const
{
    int n = 0;
    for (const QJsonObject &line : m_events)
        n += line.value(QStringLiteral("event")).toString() == event;
    return n;
}

QStringList SimLog::requests(int from) const
{
    QStringList frames;
    const QList<QJsonObject> lines = events(QStringLiteral("request"));
    for (qsizetype i = from; i < lines.size(); ++i)
        frames.append(lines.at(i).value(QStringLiteral("hex")).toString());
    return frames;
}

const SimLog::RequestTime *SimLog::requestTime(long seq) const
{
    for (const RequestTime &r : m_requestTimes) {
        if (r.seq == seq)
            return &r;
    }
    return nullptr;
}
