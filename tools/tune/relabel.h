// Deeper labels for scored games: positions of the games searched again with a larger budget, so
// that the fit can match a search that sees further than the one that played the game.
#pragma once

#include <cstdint>

#include "tools/tune/scored_games.h"

namespace lumora::tune {

struct RelabelSettings {
    std::uint64_t nodes = 400000;  // the search's budget a position
    int from = 4;                  // the first stone count searched again
    int to = 24;                   // and the last but one
    int every = 2;                 // every n-th position between them
};

// The game with the scores of the positions from `from` to `to` stones (every `every`-th, where
// the game has a score: a searched move) replaced by those of a search of `nodes` nodes, and
// every other score left out, and the search's moves beside them; `seed` seeds the engine.
ScoredGame relabelGame(const ScoredGame& game, const RelabelSettings& settings, std::uint64_t seed);

}  // namespace lumora::tune
