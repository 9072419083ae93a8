#pragma once

#include <QString>
#include <QStringList>

#include "serial/diagnostics.h"

// Catches the tool's diagnostics, in place of standard error, for as long as it lives.
class DiagnosticsCapture
{
public:
    DiagnosticsCapture()
        : m_previous(serial::setDiagnosticHandler(
            [this](const QString &line) { m_lines.append(line); }))
    {
    }
    ~DiagnosticsCapture() { serial::setDiagnosticHandler(std::move(m_previous)); }
    DiagnosticsCapture(const DiagnosticsCapture &) = delete;
    DiagnosticsCapture &operator=(const DiagnosticsCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    serial::DiagnosticHandler m_previous;
    QStringList m_lines;
};
