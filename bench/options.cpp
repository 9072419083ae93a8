/*
 * Turns a command line of name and value pairs into a map that the lookups read, so parse has to
 * succeed before their answers mean anything.
 */
#include "bench/options.h"

#include <cstdio>

bool Options::parse(const QStringList &arguments)
{
    // The value is taken as it stands, even with leading dashes: --prefix --x stores --x under
    // prefix. A repeated name keeps its last value.
    for (int i = 0; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (!name.startsWith(QStringLiteral("--")) || i + 1 >= arguments.size()) {
            std::fprintf(stderr, "expected --name value, got \"%s\"\n", qPrintable(name));
            return false;
        }
        m_values[name.mid(2)] = arguments.at(i + 1);
    }
    return true;
}

QString Options::text(const QString &name, const QString &fallback) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

std::optional<double> Options::number(const QString &name) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    bool ok = false;
    const double value = it->second.toDouble(&ok);
    // Text that is no number counts as absent, so --runs ten gives the caller its fallback,
    // without a message.
    if (!ok)
        return std::nullopt;
    return value;
}

double Options::number(const QString &name, double fallback) const
{
    return number(name).value_or(fallback);
}

bool Options::require(const QStringList &names) const
{
    for (const QString &name : names) {
        if (!has(name)) {
            std::fprintf(stderr, "missing --%s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}
