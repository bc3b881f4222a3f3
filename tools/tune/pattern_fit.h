// The fit of the pattern evaluation and move order (ai/master/eval/pattern_tables.h) to scored
// self-play games (tools/tune/scored_games.h).
//
// Value: each quiet position (no five to make or stop, no open four for the side to move) is
// valued as the engine does, v = the sum over the empty cells of the mover's and the waiter's
// code values plus the threat set's, and p = sigmoid(v / EvalScale) is fitted by cross-entropy
// both to the game's outcome and to sigmoid(score / EvalScale) of the search that chose the
// move there, the two mixed by `scoreShare`. Move order: a softmax over the cells the main
// search would try there (its candidate rule) of attack + defend, fitted by cross-entropy to the
// move the search chose. Mini-batches and Adam with a small decoupled weight decay; the order of
// the positions is shuffled each epoch by a fixed seed, and the batch is split among threads in
// a fixed way, so that the same data, settings and threads give the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/master/eval/pattern_file.h"
#include "tools/tune/scored_games.h"

namespace lumora::tune {

struct PatternFitSettings {
    int epochs = 6;
    std::size_t batch = 4096;
    double learningRate = 0.01;   // Adam's step, in logits (value) and nats (move order)
    double weightDecay = 1e-4;    // per step, times the learning rate
    double scoreShare = 0.7;      // the search's score's share of the value target
    double deepWeight = 1;        // a deeper search's position's weight in the fit
    std::uint32_t minCount = 20;  // positions a code or set must count in to get a value
    int skipOpening = 4;          // positions before this many stones are left out
    std::size_t holdEvery = 0;    // every n-th game (the n-th, 2n-th, ...) held out; 0: none
    std::uint64_t seed = 1;
    int threads = 1;
};

// Losses on a set of positions: value cross-entropy against the outcomes and against the
// searches' scores, and the move order's cross-entropy and how often the search's move is the
// first or among the first nine.
struct PatternLosses {
    std::size_t positions = 0;
    double outcome = 0;
    double score = 0;
    std::size_t policyPositions = 0;
    double policy = 0;
    double top1 = 0;
    double top9 = 0;
};

struct PatternFitResult {
    std::string error;  // empty when the fit ran
    std::size_t games = 0;
    PatternLosses fitted;          // the fitted tables on the fitted positions
    PatternLosses heldFitted;      // ... on the held-out positions
    PatternLosses heldPrevious;    // the engine's evaluation and move order before the fit on them
    PatternLosses heldDeepFitted;  // the fitted tables on the held-out deeper labels
    PatternLosses heldDeepPrevious;    // the feature evaluation on them
    master::eval::PatternFile tables;  // the fitted rows
};

// `deepGames`: games relabelled by a deeper search (lumora-tune relabel), value samples only.
PatternFitResult fitPatterns(const std::vector<ScoredGame>& games,
                             const std::vector<ScoredGame>& deepGames,
                             const PatternFitSettings& settings);

// The tables as a pattern file (ai/master/eval/pattern_file.h, as
// ai/master/eval/pattern_tables.txt), with the settings and the figures in comments.
std::string formatPatternTables(const PatternFitResult& result, const PatternFitSettings& settings);

}  // namespace lumora::tune
