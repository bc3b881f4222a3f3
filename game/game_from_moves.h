// A game set up from a list of stones, for the programs that ask the computer player about a
// game kept in some other form (a tournament manager's board, a benchmark's match).
#pragma once

#include <span>

#include "game/board.h"
#include "game/game_view.h"
#include "game/rules.h"

namespace lumora {

// One stone of such a list: its cell and the side that placed it.
struct PlacedStone {
    CellRef cell;
    Side side;
};

// The game opened by `opener` with `stones` placed in their order as the game places them (the
// result follows the game's rule, the record keeps the order), and `toMove` to move. Every cell
// must be an empty playing cell when its turn comes, and at most 225 stones.
inline GameState gameFromMoves(Side opener, std::span<const PlacedStone> stones, Side toMove) {
    GameState state;
    NullView view;
    state.computerFirst = opener == Side::Computer;
    for (const PlacedStone& s : stones) placeStone(state, view, s.cell.column, s.cell.row, s.side);
    state.humanToMove = toMove == Side::Human;
    return state;
}

}  // namespace lumora
