// Where the board's cells lie in pixels. This is the one place that knows the grid's 28-pixel
// spacing and the offsets of the stones and marks on it; everything else speaks of cells.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <optional>

#include "game/board.h"

namespace lumora::ui {

// The grid lines of column and row k lie 28 * k - 9 pixels from the board picture's left and top
// edges (k = 1..15: 19, 47, ..., 411). A geometry knows where that picture's top-left corner lies
// in the widget its stones and marks are placed on (the board picture's parent).
class BoardGeometry {
  public:
    static constexpr int Spacing = 28;
    // A stone sprite is this wide and high.
    static constexpr int StoneSize = 22;

    constexpr BoardGeometry() = default;
    explicit constexpr BoardGeometry(QPoint origin) : origin_(origin) {}

    // The column of a pointer at x, or the row of one at y, in the board picture's own pixels:
    // (pointer - 9) / 28 + 1, the division truncating toward zero, so cell k takes 28 * k - 19 ..
    // 28 * k + 8 and cell 1 reaches down to -18. 0 when that lies outside 1..15 (a refused click).
    static int lineAt(int pointer);
    // The cell under a pointer at `position` of the board picture; nothing when the column or the
    // row is refused.
    static std::optional<CellRef> cellAt(QPoint position);

    // The crossing of the cell's grid lines: where the hint's ring is centred.
    QPoint intersection(CellRef cell) const;
    // The place of the cell's stone sprite: its corner 19 pixels up and left of the crossing.
    QRect stoneRect(CellRef cell) const;
    // The middle of that sprite, one pixel right of and below the crossing.
    QPointF stoneCentre(CellRef cell) const;

  private:
    QPoint origin_;
};

}  // namespace lumora::ui
