// What the four line shapes of one colour at a cell add up to, looked up in tables of every
// combination of four shapes (built once per process): the cell's kind, its hand-set value and,
// for the learned evaluations, its terms for the side to move and for the other side.
#pragma once

#include <array>
#include <cstdint>

#include "ai/master/patterns.h"
#include "ai/master/types.h"

namespace lumora::master {

// What the four shapes of one colour at a cell add up to: the kind and the hand-set value (the
// hand-set evaluation's and the move order's).
struct CellValue {
    std::uint8_t kind;
    std::int16_t score;
};

// The same with a learned evaluation's values of the cell, for the side to move and for the
// other side (in sixteenths, eval::WeightUnit): one look-up while a learned evaluation is on.
struct LearnedValue {
    std::uint8_t kind;
    std::int16_t score;
    std::int16_t mover;
    std::int16_t waiter;
};

// The index of a cell's four shapes in the combination tables.
inline int combinationOf(const std::array<std::uint8_t, 4>& s) {
    return ((s[0] * ShapeCount + s[1]) * ShapeCount + s[2]) * ShapeCount + s[3];
}

// What a step of one shape along each line moves a cell's index in the combination tables.
inline constexpr int ShapePairs = ShapeCount * ShapeCount;
inline constexpr std::array<int, 4> CombinationWeight{ShapePairs * ShapeCount, ShapePairs,
                                                      ShapeCount, 1};

// The tables by combinationOf: `renjuBlack` for black under renju, where a five comes before an
// overline on another line and two fours are forbidden rather than a win. The learned values
// are those of the pattern tables of `rule` and `colour` (eval/pattern_tables.h), or of the
// linear features (eval/features.h).
const CellValue* combineTable(bool renjuBlack);
const LearnedValue* learnedTable(Rule rule, Colour colour);
const LearnedValue* featureTable(bool renjuBlack);

}  // namespace lumora::master
