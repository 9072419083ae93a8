#include "serial/diagnostics.h"

#include <cstdio>
#include <utility>

namespace serial {

namespace {

DiagnosticHandler &handler()
{
    static DiagnosticHandler installed;
    return installed;
}

} // namespace

void reportDiagnostic(const QString &line)
{
    if (const DiagnosticHandler &installed = handler()) {
        installed(line);
        return;
    }
    std::fputs((line + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

DiagnosticHandler setDiagnosticHandler(DiagnosticHandler replacement)
{
    return std::exchange(handler(), std::move(replacement));
}

} // namespace serial
