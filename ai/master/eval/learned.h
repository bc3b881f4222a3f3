// The feature evaluation of a position (features.h), the learned evaluation before the pattern
// tables, still played with Evaluation::Features: the position's running sums of its cells' terms
// with the global terms added, and every feature counted afresh for the tuners and the tests.
#pragma once

#include <array>

#include "ai/master/eval/features.h"
#include "ai/master/position.h"

namespace lumora::master::eval {

// The global features of `pos` for its side to move (0 or 1 each).
std::array<int, GlobalFeatureCount> globalFeatures(const Position& pos);

// The feature value of `pos` for the side to move, from the position's running sums (kept while
// the position plays Evaluation::Features).
int featureEvaluation(const Position& pos);

// Every feature of `pos` counted afresh from its cells: [0] the side to move's, [1] the other's.
struct FeatureCounts {
    std::array<std::array<int, CellFeatureCount>, 2> cells{};
    std::array<int, GlobalFeatureCount> global{};
};
FeatureCounts countFeatures(const Position& pos);

}  // namespace lumora::master::eval
