// Placing a stone and the win rule: exactly five wins, six or more loses, the 225th stone draws.
#pragma once

#include "game/board.h"
#include "game/presentation.h"

namespace lumora {

// Length of the run of `colour` through (column, row) along one direction, the cell itself
// counted once and never read.
int RunLength(const BoardGrid& board, int column, int row, Direction d, int colour);

// Places one stone: updates GameResult by the line test, shows the previous stone's sprite,
// raises MoveCount, asks for the new sprite and records the move. It does not write Board; the
// caller does that right after. (column, row) must be an empty playing cell and MoveCount < 225.
void AddPiece(GameState& state, Presentation& view, int column, int row, int isHuman);

}  // namespace lumora
