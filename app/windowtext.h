#pragma once

#include <QString>

#include <string_view>

// A text of the window in the language chosen. Where the English of a control's text is longer
// than the control shows at the window's fonts, the catalogue also holds a short form of it, in
// the context "Short": the control shows the short form, with the full text as its tooltip.
struct WindowText {
    QString text;  // what the control shows
    QString tip;   // the full text where `text` is its short form; empty otherwise
};

// The source text `source` (UTF-8) of the catalogue context `context`, as the control shows it.
WindowText windowText(const char *context, std::string_view source);

// The translation alone; the source text where the catalogue has none.
QString translated(const char *context, std::string_view source);
