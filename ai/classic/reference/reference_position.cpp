#include "ai/classic/reference/reference_position.h"

#include "ai/classic/reference/plain_listing.h"

namespace lumora::classic::reference {

void ReferencePosition::reset(const BoardGrid& board, const ProximityMap& proximity,
                              bool beginner) {
    board_ = board;
    proximity_ = proximity;
    beginner_ = beginner;
}

int ReferencePosition::list(Side side, int width, Random& random, Move* moves, int* scores) {
    CandidateList list;
    listCandidates(board_, proximity_, width, side, beginner_, random, list);
    for (int k = 0; k < list.count; ++k) {
        moves[k] = {list[k].column, list[k].row};
        scores[k] = list[k].score;
    }
    return list.count;
}

void ReferencePosition::place(Move move, Side side) {
    board_[move.column][move.row] = stoneOf(side);
    proximity_.add(move.column, move.row);
}

void ReferencePosition::takeBack(Move move) {
    proximity_.remove(move.column, move.row);
    board_[move.column][move.row] = CellEmpty;
}

}  // namespace lumora::classic::reference
