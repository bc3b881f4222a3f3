#include "ai/classic/candidates.h"

namespace lumora::classic {

void ProximityMap::clear() {
    counts_ = {};
}

void ProximityMap::rebuild(const MoveRecord& record, int moveCount) {
    clear();
    if (moveCount > MaxMoves) moveCount = MaxMoves;
    for (int i = 1; i <= moveCount; ++i) add(record.column[i], record.row[i]);
}

void ProximityMap::add(int column, int row) {
    change(column, row, 1);
}

void ProximityMap::remove(int column, int row) {
    change(column, row, -1);
}

int ProximityMap::at(int column, int row) const {
    if (column < -1 || column > 17 || row < -1 || row > 17) return 0;
    return counts_[column + 1][row + 1];
}

void ProximityMap::change(int column, int row, int delta) {
    // Only stones on playing cells count; the margin then holds every square.
    if (!isPlayingCell(column, row)) return;
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr) counts_[column + dc + 1][row + dr + 1] += delta;
}

}  // namespace lumora::classic
