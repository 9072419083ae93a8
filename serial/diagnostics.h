#pragma once

#include <QString>

#include <functional>

namespace serial {

// What the tool has to tell the technician beyond the window: a port that would not open and
// why, a bad line of the settings file, a session log that cannot be written. Each diagnostic is
// one line, written to standard error at once; nothing of it appears in the window.
void reportDiagnostic(const QString &line);

// Where the diagnostics go instead of standard error, for a test to catch them; an empty handler
// sends them to standard error again. Returns the handler it replaces. The tool reports from its
// one user-interface thread.
using DiagnosticHandler = std::function<void(const QString &line)>;
DiagnosticHandler setDiagnosticHandler(DiagnosticHandler handler);

} // namespace serial
