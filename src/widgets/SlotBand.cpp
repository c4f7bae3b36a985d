#include "widgets/SlotBand.h"

#include <cmath>

SlotBand SlotBand::within(qreal contentY, qreal windowHeight, qreal margin, int count, int perRow, qreal rowPitch)
{
    if (count <= 0 || perRow <= 0 || rowPitch <= 0)
        return {};
    const qreal top = -contentY - margin;
    const qreal bottom = -contentY + windowHeight + margin;
    const int lastRow = (count - 1) / perRow;
    // Clamped in floating point first: a list flung far past its end still
    // lands on its rows.
    const int firstRow = int(qBound<qreal>(0, std::floor(top / rowPitch), lastRow + 1));
    const int endRow = int(qBound<qreal>(-1, std::floor(bottom / rowPitch), lastRow));
    if (endRow < firstRow)
        return {};
    return {firstRow * perRow, qMin(count - 1, (endRow + 1) * perRow - 1)};
}
