#pragma once

// Marks a text of plain C++ code (no Qt) for the translation catalogue. The text stays what it
// is here, the source text; the code that shows it translates it in `context`
// (QCoreApplication::translate in the window, i18n::text in the command line). lupdate reads
// VR_TEXT as QT_TRANSLATE_NOOP.
#define VR_TEXT(context, source) source
