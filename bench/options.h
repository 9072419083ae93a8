#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The "--name value" options of a benchmark driver.
class Options final
{
public:
    // Takes every "--name value" pair; false, with a message on stderr, for anything else.
    [[nodiscard]] bool parse(const QStringList &arguments);

    bool has(const QString &name) const { return m_values.count(name) > 0; }
    QString text(const QString &name, const QString &fallback = {}) const;
    std::optional<double> number(const QString &name) const;
    double number(const QString &name, double fallback) const;

    // Names that must be given; false, with a message on stderr, when one is missing.
    [[nodiscard]] bool require(const QStringList &names) const;

private:
    std::map<QString, QString> m_values;
};
