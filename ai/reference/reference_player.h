// The computer player on the plain position: the same moves, lists, draws and progress as
// ComputerPlayer, many times slower. For cross-checks and benchmarks.
#pragma once

#include <utility>

#include "ai/alpha_beta.h"
#include "ai/progress.h"
#include "ai/reference/reference_position.h"
#include "game/board.h"
#include "game/move_chooser.h"

namespace lumora {

class ReferencePlayer : public MoveChooser {
  public:
    ReferencePlayer(Random& random, ProgressSink& progress)
        : random_(random), progress_(progress) {}

    void setLevel(Level level) { level_ = level; }
    void setRootListener(RootListener listener) { onRoot_ = std::move(listener); }
    CellRef chooseMove(const GameState& state) override;

  private:
    Random& random_;
    SearchProgress progress_;
    Level level_ = Level::Beginner;
    RootListener onRoot_;
    ReferencePosition position_;
};

}  // namespace lumora
