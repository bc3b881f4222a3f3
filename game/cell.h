// The two ways of counting the board's cells: the game's, from 1, and the computer players',
// from 0. toPoint and toCell are the one place where the two meet. Header-only and free of any
// state, so that the strong engine can name its points by the same type.
#pragma once

namespace lumora {

// A playing cell, 1-based; (0, 0) names no cell.
struct CellRef {
    int column = 0;
    int row = 0;
    bool operator==(const CellRef&) const = default;
};

// A cell counted from 0, as the computer players, the renju judge and the brain's protocol count
// cells: x is the column less one, y the row less one.
struct BoardPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BoardPoint&) const = default;
};

// The point of `cell`, (1, 1) being (0, 0).
constexpr BoardPoint toPoint(CellRef cell) {
    return {cell.column - 1, cell.row - 1};
}

// The cell of `point`.
constexpr CellRef toCell(BoardPoint point) {
    return {point.x + 1, point.y + 1};
}

}  // namespace lumora
