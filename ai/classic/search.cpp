#include "ai/classic/search.h"

#include "ai/classic/evaluate.h"

namespace lumora::classic {

CellRef bestValuedCell(const BoardGrid& board, bool beginner) {
    BoardGrid scratch = board;
    CellRef move;
    int best = 0;
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (scratch[c][r] != CellEmpty) continue;
            const int score = scorePoint(scratch, c, r, Side::Computer, beginner);
            if (move.column == 0 || score > best) {
                best = score;
                move = {c, r};
            }
        }
    }
    return move;
}

}  // namespace lumora::classic
