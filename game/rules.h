// Placing a stone and the win rule (exactly five wins, six or more loses, the 225th stone draws),
// and clearing the board for the next game.
#pragma once

#include "game/board.h"
#include "game/game_view.h"

namespace lumora {

// Length of the run of `colour` through (column, row) along one direction, the cell itself
// counted once and never read.
int runLength(const BoardGrid& board, int column, int row, Direction d, int colour);

// Places one stone of `side`: updates the result by the line test, keeps the previous stone
// visible, raises the move count, tells the view, records the move and writes the board.
// (column, row) must be an empty playing cell and fewer than 225 stones may stand.
void placeStone(GameState& state, GameView& view, int column, int row, Side side);

// Clears the game for the next one, as New game and loading a saved game do: Undo disabled, the
// deciding run's mark taken away when the game had ended, the sprites freed in move order, the
// board emptied with its ring, moveCount 0, result None and the human to move. Who opens
// (computerFirst) stays as it is.
void resetGame(GameState& state, GameView& view);

// The cell a computer player's answer takes: the answer itself when it is an empty playing cell,
// otherwise the first empty cell in column-then-row order; nothing on a full board.
bool playableCell(const BoardGrid& board, CellRef& cell);

}  // namespace lumora
