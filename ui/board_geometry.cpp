#include "ui/board_geometry.h"

#include <cstdint>

namespace lumora::ui {

namespace {

// The grid line of cell k lies at Spacing * k - LineOffset; a sprite's corner StoneOffset before.
constexpr int LineOffset = 9;
constexpr int StoneOffset = 19;

}  // namespace

int BoardGeometry::lineAt(int pointer) {
    // In 64 bits, so that no pointer value can overflow the subtraction.
    const std::int64_t line = (static_cast<std::int64_t>(pointer) - LineOffset) / Spacing + 1;
    return line >= 1 && line <= PlaySide ? static_cast<int>(line) : 0;
}

std::optional<CellRef> BoardGeometry::cellAt(QPoint position) {
    const int column = lineAt(position.x());
    const int row = lineAt(position.y());
    if (column == 0 || row == 0) return std::nullopt;
    return CellRef{column, row};
}

QPoint BoardGeometry::intersection(CellRef cell) const {
    return origin_ + QPoint(Spacing * cell.column - LineOffset, Spacing * cell.row - LineOffset);
}

QRect BoardGeometry::stoneRect(CellRef cell) const {
    const QPoint corner =
        origin_ + QPoint(Spacing * cell.column - StoneOffset, Spacing * cell.row - StoneOffset);
    return QRect(corner, QSize(StoneSize, StoneSize));
}

QPointF BoardGeometry::stoneCentre(CellRef cell) const {
    constexpr qreal Half = StoneSize / 2.0;
    return QPointF(stoneRect(cell).topLeft()) + QPointF(Half, Half);
}

}  // namespace lumora::ui
