#pragma once

#include <QtGlobal>

// The slots of a grid laid out in rows whose rows lie within a band of a
// scrolled list: the list's window widened by a margin above and below.
// Lists that make their tile items only near the window (the catalogue
// grids, the downloads box) ask it which slots want an item.
struct SlotBand
{
    int first = 0;
    int last = -1;
    bool contains(int slot) const { return slot >= first && slot <= last; }

    // contentY: the content's y in the list (zero or less as it scrolls up).
    static SlotBand within(qreal contentY, qreal windowHeight, qreal margin, int count, int perRow, qreal rowPitch);
};
