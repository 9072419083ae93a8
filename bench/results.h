#pragma once

#include <QString>

#include <utility>

// The figures of a run, appended one JSON line each ({"key": ..., "value": ...}) to a file
// that several drivers share; the report reads them back.
class Results final
{
public:
    explicit Results(QString path) : m_path(std::move(path)) {}

    // Appends one figure; false when the file cannot be written.
    [[nodiscard]] bool add(const QString &key, double value) const;

private:
    QString m_path;
};
