// Games of the strong player against itself at a small node budget, for the tuner's data: each
// from a few random stones about the centre, so that the games differ.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/tune/scored_games.h"

namespace lumora::tune {

struct SelfPlaySettings {
    int size = 15;
    Rule rule = Rule::ExactFive;
    std::uint64_t nodes = 3000;  // per move
    std::uint64_t seed = 1;      // of the game: the opening stones and the engine's choices
    int openingStones = 4;       // stones before the engine plays (alternating colours)
    // The first of them; the centre when empty. The rest are random, within three cells of it.
    std::vector<master::Point> opening;
    master::Evaluation evaluation = master::Evaluation::HandSet;  // the engine's
};

GameRecord playSelfGame(const SelfPlaySettings& settings);

// The same with the score of the search behind each of the engine's stones.
ScoredGame playScoredGame(const SelfPlaySettings& settings);

}  // namespace lumora::tune
