// The position the shipped search runs on: the incremental evaluator's values, listed by the
// fast picker.
#pragma once

#include "ai/classic/candidates.h"
#include "ai/classic/fast_picker.h"
#include "ai/classic/incremental_evaluator.h"
#include "game/board.h"

namespace lumora::classic {

class IncrementalPosition {
  public:
    using Move = int;  // a padded cell id

    void reset(const BoardGrid& board, const ProximityMap& proximity, bool beginner) {
        eval_.reset(board, proximity, beginner);
    }
    int list(Side side, int width, Random& random, Move* moves, int* scores) {
        return picker_.pick(eval_, stoneOf(side), width, random, moves, scores);
    }
    void place(Move move, Side side) { eval_.place(move, stoneOf(side)); }
    void takeBack(Move move) { eval_.remove(move); }
    static CellRef cellOf(Move move) { return cellOfId(move); }

    const IncrementalEvaluator& evaluator() const { return eval_; }

  private:
    IncrementalEvaluator eval_;
    FastPicker picker_;
};

}  // namespace lumora::classic
