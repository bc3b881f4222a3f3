// The computer player of the desktop program and the command-line tools.
#pragma once

#include <utility>

#include "ai/alpha_beta.h"
#include "ai/incremental_position.h"
#include "ai/progress.h"
#include "game/board.h"
#include "game/move_chooser.h"

namespace lumora {

class ComputerPlayer : public MoveChooser {
  public:
    // Starts at the beginner level.
    ComputerPlayer(Random& random, ProgressSink& progress) : random_(random), progress_(progress) {}

    void setLevel(Level level) { level_ = level; }
    Level level() const { return level_; }

    // Called with the root's candidate list each time the root lists.
    void setRootListener(RootListener listener) { onRoot_ = std::move(listener); }

    // The centre on an empty board, otherwise the search's choice at the level (one ply while at
    // most six stones stand); (0, 0) on a full board.
    CellRef chooseMove(const GameState& state) override;

  private:
    Random& random_;
    SearchProgress progress_;
    Level level_ = Level::Beginner;
    RootListener onRoot_;
    IncrementalPosition position_;
};

}  // namespace lumora
