// Games of the strong player against itself at a small node budget, for the tuner's data: each
// from a few random stones about the centre, so that the games differ.
#pragma once

#include <cstdint>

#include "tools/tune/games.h"

namespace lumora::tune {

struct SelfPlaySettings {
    int size = 15;
    Rule rule = Rule::ExactFive;
    std::uint64_t nodes = 3000;  // per move
    std::uint64_t seed = 1;      // of the game: the opening stones and the engine's choices
    int openingStones = 4;       // random stones before the engine plays (alternating colours)
    master::Evaluation evaluation = master::Evaluation::HandSet;  // the engine's
};

GameRecord playSelfGame(const SelfPlaySettings& settings);

}  // namespace lumora::tune
