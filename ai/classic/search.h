// One computer move around the search, for any position type: the opening reply, the opening
// depth, the repaint before the search, and the answer when the root finds nothing to try; and
// the player that makes such moves at a chosen level.
#pragma once

#include <utility>

#include "ai/classic/alpha_beta.h"
#include "ai/classic/candidates.h"
#include "ai/classic/progress.h"
#include "ai/classic/search_constants.h"
#include "game/board.h"
#include "game/move_chooser.h"

namespace lumora::classic {

// The search at `level`: as many plies as its value, the beginner evaluation exactly at the
// beginner level.
constexpr SearchSettings settingsFor(Level level) {
    return {plies(level), level == Level::Beginner, CandidateWidth};
}

// The empty cell worth most to the computer by scorePoint, the first in scan order among
// equals; (0, 0) on a full board.
CellRef bestValuedCell(const BoardGrid& board, bool beginner);

// The computer's move in `state`: column 8, row 8 on an empty board; otherwise the search's
// choice, one ply deep while at most six stones stand. Should the root find no candidate, the
// empty cell worth most is played. On a full board the result is (0, 0).
template <typename Position>
CellRef searchMove(Position& position, const GameState& state, SearchSettings settings,
                   Random& random, SearchProgress& progress, const RootListener& onRoot = {}) {
    if (state.moveCount == 0) return {8, 8};

    ProximityMap proximity;
    proximity.rebuild(state.moveRecord, state.moveCount);
    if (state.moveCount <= OpeningStones) settings.plies = 1;

    progress.repaintNow();
    position.reset(state.board, proximity, settings.beginner);
    AlphaBeta<Position> search(position, settings, random, progress, onRoot);
    search.run();

    const CellRef best = search.bestMove();
    return isFreeCell(state.board, best) ? best : bestValuedCell(state.board, settings.beginner);
}

// The computer player of the three classic levels over a position type: ComputerPlayer on the
// incremental position (computer_player.h), ReferencePlayer on the plain one
// (reference/reference_player.h). Both make the same moves, lists, draws and progress.
template <typename Position>
class SearchPlayer : public MoveChooser {
  public:
    // Starts at the beginner level.
    SearchPlayer(Random& random, ProgressSink& progress) : random_(random), progress_(progress) {}

    void setLevel(Level level) { level_ = level; }
    Level level() const { return level_; }

    // Called with the root's candidate list each time the root lists.
    void setRootListener(RootListener listener) { onRoot_ = std::move(listener); }

    // searchMove at the level: the centre on an empty board, otherwise the search's choice (one
    // ply while at most six stones stand); (0, 0) on a full board.
    CellRef chooseMove(const GameState& state) override;

  private:
    Random& random_;
    SearchProgress progress_;
    Level level_ = Level::Beginner;
    RootListener onRoot_;
    Position position_;
};

// Out of the class, so that an explicit instantiation (computer_player.cpp, compiled for speed)
// is the one copy every caller uses.
template <typename Position>
CellRef SearchPlayer<Position>::chooseMove(const GameState& state) {
    return searchMove(position_, state, settingsFor(level_), random_, progress_, onRoot_);
}

}  // namespace lumora::classic
