// The run of stones that decided a finished game, for whatever marks it on the board.
#pragma once

#include <vector>

#include "game/board.h"

namespace lumora {

// The cells of the line through the last stone that ended the game: the five its maker won with,
// or the six or more that lost for its maker. They come in order along the line, from the end
// nearer the top-left (or, for the rising diagonal, the top-right) to the other. Empty while the
// game goes on, after a draw, and when the last stone lies on no run that gives the result the
// game has (a loaded game may hold stones played after its end).
std::vector<CellRef> decidingRun(const GameState& state);

}  // namespace lumora
