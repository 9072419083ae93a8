#include "tests/reliability/simlog.h"

#include <QJsonDocument>

SimLog::SimLog(const QString &path) : m_file(path) {}

int SimLog::update()
{
    const QList<QJsonObject> added = takeNew();
    m_events += added;
    return int(added.size());
}

QList<QJsonObject> SimLog::takeNew()
{
    QList<QJsonObject> added;
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return added;
    m_partial += m_file.readAll();
    qsizetype start = 0;
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0;
         start = end + 1, end = m_partial.indexOf('\n', start)) {
        added.append(QJsonDocument::fromJson(m_partial.mid(start, end - start)).object());
    }
    m_partial.remove(0, start);
    return added;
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
