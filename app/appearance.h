#pragma once

#include <QColor>
#include <QFont>

// Colours and fonts of the window.
namespace appearance {

inline const QColor kGrey(224, 224, 224);  // window, frames, picture box, opaque labels
inline const QColor kRed(255, 0, 0);
inline const QColor kNavy(0, 0, 128);
inline const QColor kDarkRed(128, 0, 0);  // received bytes that were not believed
inline const QColor kStale(128, 128, 128);  // a value that the last poll asked for and did not get

// The window's default font: a CJK sans font at 9 pt. The layout was drawn for a font whose
// Latin letters, digits and blanks are half as wide as an ideograph, so such a face comes first.
QFont windowFont();

// The font of the unit labels: Arial 10.5 pt (on Linux its metric twin Liberation Sans).
QFont unitFont();

} // namespace appearance
