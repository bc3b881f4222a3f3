// The learned evaluation of the strong player: what the line shapes of the empty cells add up to
// for each side, with weights fitted to the outcomes of self-play games by tools/tune.
//
// A cell's features are counted from the four shapes one colour would make there (how many lines
// of each shape, and the combinations that make it a threat: two open twos, a three with a two, a
// four with a three, ...). The position's features are the sums over its empty cells, for the
// side to move (the "mover") and for the other side (the "waiter") apart, since the same shapes
// are worth more to the side that plays next; a few global terms say whether either side has a
// four or a threat of an open four to make at all. The value is linear in the features: per cell
// and side it is kept up to date by the position stone by stone.
//
// This file holds the features and their weights, below the position, which sums the cells'
// terms; the value of a position from those sums is learned.h.
#pragma once

#include <array>
#include <cstdint>

#include "ai/master/patterns.h"

namespace lumora::master::eval {

enum CellFeature : std::uint8_t {
    LineBlock1 = 0,  // one line of each shape, counted per line
    LineFlex1,
    LineBlock2,
    LineFlex2,
    LineBlock3,
    LineFlex3,
    LineBlock4,
    LineFlex4,
    LineDoubleFour,
    TwoFlexTwos,       // two open twos or more and nothing stronger
    FlexThreeAndTwo,   // one open three and a two or a closed three on another line
    BlockThreeAndTwo,  // a closed three and an open two or another closed three, no open three
    TwoFlexThrees,     // the cell makes two open threes
    FourAndTwo,        // a four and an open two or a closed three on another line
    FourAndThree,      // a four and an open three
    OpenFour,          // an open four or two fours
    CellFeatureCount
};

enum GlobalFeature : std::uint8_t {
    Tempo = 0,                // always 1: the worth of the move
    MoverIsBlack,             // the side to move plays black
    MoverHasFour,             // the side to move can make a four
    MoverHasFourThree,        // ... a four and an open three at once
    MoverHasDoubleThree,      // ... two open threes, allowed, while the other side has no four
    WaiterHasFour,            // the other side can make a four
    WaiterThreatensOpenFour,  // ... an open four or a four and a three (an open three stands)
    WaiterHasDoubleThree,     // ... two open threes
    GlobalFeatureCount
};

using CellFeatures = std::array<std::uint8_t, CellFeatureCount>;

// The features of a cell where one colour's four line shapes are `shapes` and their kind `kind`
// (none for a forbidden cell or one that makes five: those never reach the evaluation).
CellFeatures cellFeatures(const std::array<int, 4>& shapes, Kind kind);

// The weights are in sixteenths of the evaluation's unit: the many weak shapes of a position
// (a cell counts a one or a two on most of its lines) need weights finer than whole units.
inline constexpr int WeightUnit = 16;

struct EvalWeights {
    std::array<int, CellFeatureCount> mover;   // per feature of the side to move's cells
    std::array<int, CellFeatureCount> waiter;  // per feature of the other side's cells
    std::array<int, GlobalFeatureCount> global;
};

// The fitted weights (eval_weights.inc, written by lumora-tune).
extern const EvalWeights LearnedWeights;

// The unit of the evaluation: a value v means the side to move wins with odds e^(v / EvalScale).
inline constexpr int EvalScale = 400;

}  // namespace lumora::master::eval
