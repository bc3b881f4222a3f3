// The run of stones that decided a finished game, for whatever marks it on the board.
#pragma once

#include <vector>

#include "game/board.h"
#include "game/line_rule.h"

namespace lumora {

// The cells of the line through the last stone that ended the game: the five its maker won with,
// or the six or more that lost for its maker. They come in order along the line, from the end
// nearer the top-left (or, for the rising diagonal, the top-right) to the other. Empty while the
// game goes on, after a draw, and when the last stone lies on no run that gives the result the
// game has (a loaded game may hold stones played after its end, and under renju black's double
// three or double four loses without one). Runs are judged under `rule`, the game's own by
// default.
std::vector<CellRef> decidingRun(const GameState& state, Rule rule = Rule::Lumora);

}  // namespace lumora
