#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the window goes on a screen, and whether its content needs a scroll area to get there.
struct WindowPlacement
{
    QRect client;           // the window's own area, without the frame the window manager adds
    bool scrolled = false;  // the content does not fit: it sits in a scroll area of this size
};

// Places a window of `client` size with its `frame` (title bar and borders) on the `available`
// area of a screen. Where the framed window fits, it keeps its size, centred and moved just enough
// to keep the frame on the screen. Where it does not, it is cut down to the room there is, gaining
// `scrollBarExtent` across a direction that scrolls where there is room for it, and placed so that
// the frame, title bar included, is on the screen.
WindowPlacement placeWindow(QSize client, QMargins frame, QRect available, int scrollBarExtent);
