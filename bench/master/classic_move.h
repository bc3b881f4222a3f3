// The classic player as the strong player's opponent in the benchmarks: its move on a board
// given as the engine's points.
#pragma once

#include <random>
#include <vector>

#include "ai/classic/computer_player.h"
#include "ai/classic/progress.h"
#include "ai/master/types.h"
#include "game/game_from_moves.h"

namespace lumora::master::bench {

// The classic player's move at `level` on the board of `moves` (alternating colours, first
// player first): it plays the side to move as the computer of its own board, the other stones
// being the person's.
inline Point classicMove(const std::vector<Point>& moves, lumora::Level level,
                         std::mt19937& random) {
    const bool opensTheBoard = moves.size() % 2 == 0;
    std::vector<PlacedStone> stones;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const bool its = (k % 2 == 0) == opensTheBoard;
        stones.push_back({toCell(moves[k]), its ? Side::Computer : Side::Human});
    }
    const GameState state =
        gameFromMoves(opensTheBoard ? Side::Computer : Side::Human, stones, Side::Computer);
    classic::NullProgress progress;
    classic::ComputerPlayer player(random, progress);
    player.setLevel(level);
    return toPoint(player.chooseMove(state));
}

}  // namespace lumora::master::bench
