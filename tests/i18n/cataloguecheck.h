#pragma once

#include <QString>
#include <QStringList>

#include "i18n/language.h"

// The completeness rule of a catalogue file (.ts), as the test command checks it.
//
// In the English file every message has a finished, non-empty translation without Chinese
// characters; in either file every translation there is keeps its source's placeholders (%1 to
// %99, %n). A message marked obsolete or vanished is no longer in the sources and is passed over.
namespace cataloguecheck {

struct Report {
    int messages = 0;    // the messages checked
    QStringList faults;  // one line a message at fault: "CONTEXT: SOURCE: FAULT, FAULT"
    QString error;       // why the file could not be read; empty when it was
};

Report check(const QString &path, i18n::Language language);

// Whether `text` holds Chinese: CJK punctuation and ideographs (U+3000 to U+9FFF) or full-width
// forms (U+FF00 to U+FFEF), as scripts/translations takes it.
bool holdsChinese(const QString &text);

// The placeholders of `text`, each once, sorted: "%1", "%2", "%n" (%L1 counts as %1).
QStringList placeholders(const QString &text);

} // namespace cataloguecheck
