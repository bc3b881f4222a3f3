// The plain position: a board copy and a proximity map, listed by the plain listing. The search
// over it is the reference the shipped one is checked against.
#pragma once

#include "ai/classic/candidates.h"
#include "game/board.h"

namespace lumora::classic::reference {

class ReferencePosition {
  public:
    using Move = CellRef;

    void reset(const BoardGrid& board, const ProximityMap& proximity, bool beginner);
    int list(Side side, int width, Random& random, Move* moves, int* scores);
    void place(Move move, Side side);
    void takeBack(Move move);
    static CellRef cellOf(Move move) { return move; }

    const BoardGrid& board() const { return board_; }
    const ProximityMap& proximity() const { return proximity_; }

  private:
    BoardGrid board_ = emptyBoard();
    ProximityMap proximity_;
    bool beginner_ = true;
};

}  // namespace lumora::classic::reference
