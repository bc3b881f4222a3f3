// The fit of the learned evaluation: logistic regression of the games' outcomes on the features
// of their positions (each position's outcome for its side to move: 1 a win, 0 a loss, 1/2 a
// draw), by Newton's method with a small ridge, in a fixed number of steps and a fixed order, so
// that the same data always gives the same table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ai/master/eval/features.h"
#include "tools/tune/games.h"

namespace lumora::tune {

struct FitSettings {
    int iterations = 12;
    int skipOpening = 4;  // the first stones of a game (its random opening) give no positions
    std::size_t validationGames = 0;  // the last games, held out of the fit to measure it on
};

struct FitResult {
    std::string error;  // empty when the fit ran
    std::size_t positions = 0;
    double lossBefore = 0;          // mean cross-entropy with every weight zero
    double lossHandSet = 0;         // ... of the hand-set evaluation at its best scale
    double lossAfter = 0;           // ... of the fitted table, its weights rounded
    std::size_t heldPositions = 0;  // the positions of the held-out games
    double heldHandSet = 0;  // mean loss on them of the hand-set evaluation (the scale above)
    double heldAfter = 0;    // ... of the fitted table
    master::eval::EvalWeights weights{};
};

// Fits the weights to the quiet positions of `games` (no five on the board to make, no open four
// for the side to move): those the search leaves to the evaluation.
FitResult fitWeights(const std::vector<GameRecord>& games, const FitSettings& settings);

// The table as the C++ source of ai/master/eval/eval_weights.inc, its figures in a comment.
std::string formatWeights(const FitResult& result, std::size_t games, const FitSettings& settings);

}  // namespace lumora::tune
