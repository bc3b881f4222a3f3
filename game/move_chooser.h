// The one thing the game asks of a computer player.
#pragma once

#include "game/board.h"

namespace lumora {

class MoveChooser {
  public:
    virtual ~MoveChooser();
    // The computer's stone for the game in `state`, the computer to move. A full board is never
    // asked. Should the answer not be an empty playing cell, the game plays the first empty cell
    // in column-then-row order instead.
    virtual CellRef chooseMove(const GameState& state) = 0;
};

}  // namespace lumora
