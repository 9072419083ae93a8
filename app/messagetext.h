#pragma once

#include <QList>
#include <QString>

// The text of a message box as it is laid out: a path ("/dev/ttyS2",
// "/home/tech/.config/vr2750k/ports.conf"), a setting ("COM3=/dev/ttyUSB0") or an option with its
// value ("--port COM3=DEVICE", "--echo COM3") stays on one line. Qt would break such a word after
// each '/' or '-' and at its blank; word joiners (U+2060) between its characters and a no-break
// space for its blank keep it whole, and a path too wide for any line gets a zero-width space
// (U+200B) after each of its inner '/' instead.
namespace messagetext {

enum class PathBreaks {
    None,       // nothing is broken
    AtSlashes,  // a path may break after a '/' that ends a folder's name
};

// Where a word to keep whole lies in `text`: its start and length.
struct Span {
    qsizetype start;
    qsizetype length;

    bool operator==(const Span &other) const
    {
        return start == other.start && length == other.length;
    }
};

// The paths, settings and options of `text`, in order. A word of letters, digits and the
// characters _ . ~ / = + @ % … and - is one when it holds a '/' or a '=', or starts with '-' and a
// letter (an option); an option takes the next word as its value when that starts with a capital,
// a digit, '/' or '~'. Chinese after a '=' belongs to the word ("--port COM3=设备"); full stops at
// its end do not.
QList<Span> wholeWords(const QString &text);

// `text` with its whole words marked as `breaks` says.
QString keptWhole(const QString &text, PathBreaks breaks);

// The text as the technician reads it: the marks of keptWhole removed.
QString readable(const QString &marked);

} // namespace messagetext
