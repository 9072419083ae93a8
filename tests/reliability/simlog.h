#pragma once

#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The board simulator's event log, read as it grows: every update takes the complete lines
// written since the last one, so a test can look at it as often as it likes at little cost.
class SimLog final
{
public:
    explicit SimLog(const QString &path);

    // Reads what has been added and keeps it; returns the number of new events.
    int update();
    // Reads what has been added and hands it over without keeping it, for runs too long to keep
    // every event.
    QList<QJsonObject> takeNew();

    // Every event so far, in the order written.
    const QList<QJsonObject> &events() const { return m_events; }
    // The events of one kind ("request", "reply", "flood-end", ...) so far.
    QList<QJsonObject> events(const QString &event) const;
    int count(const QString &event) const;

    // The hex texts of every request from the n-th on, "01 03 00 00 00 18 45 C0".
    QStringList requests(int from = 0) const;

private:
    QFile m_file;
    QByteArray m_partial;
    QList<QJsonObject> m_events;
};
