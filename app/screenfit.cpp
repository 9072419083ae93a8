#include "app/screenfit.h"

#include <algorithm>

namespace {

// The start of a span of `length` centred in [low, high] of the screen, then moved just enough
// to lie inside [roomLow, roomHigh], the low end first.
int centredStart(int low, int high, int roomLow, int roomHigh, int length)
{
    const int centred = low + (high - low + 1 - length) / 2;
    return std::max(roomLow, std::min(centred, roomHigh + 1 - length));
}

} // namespace

WindowPlacement placeWindow(QSize client, QMargins frame, QRect available, int scrollBarExtent)
{
    const QRect room = available.marginsRemoved(frame);
    const bool tall = client.height() > room.height();
    const bool wide = client.width() > room.width();
    WindowPlacement placement;
    placement.scrolled = tall || wide;
    QSize size = client;
    if (tall)
        size.rwidth() += scrollBarExtent;
    if (wide)
        size.rheight() += scrollBarExtent;
    if (placement.scrolled)
        size = size.boundedTo(room.size());
    placement.client = QRect(
        centredStart(available.left(), available.right(), room.left(), room.right(),
                     size.width()),
        centredStart(available.top(), available.bottom(), room.top(), room.bottom(),
                     size.height()),
        size.width(), size.height());
    return placement;
}
