/*
 * Appends a figure to the results file as one line of JSON and echoes it to stdout, opening the
 * file anew on each call.
 */
#include "bench/results.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

bool Results::add(const QString &key, double value) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(m_path));
        return false;
    }
    const QJsonObject line{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    std::printf("  %-44s %.6g\n", qPrintable(key), value);
    // Shows progress at once even when stdout is a pipe.
    std::fflush(stdout);
    return true;
}
