// The pattern evaluation's tables, fitted by lumora-tune to self-play games and to the scores of
// the searches that played them (the position sums their values stone by stone; pattern.h reads
// the sums and gives the move order).
//
// A cell's pattern code is the set of its four line shapes for one colour (their order along the
// lines does not matter). For every rule and colour a table gives each code four values: what
// the cell is worth to its colour when that colour moves next ("mover") and when the other one
// does ("waiter"), summed over the empty cells for the evaluation; and, for the move order, what
// a stone there is worth to the side to move as its own cell ("attack") and as a cell the
// opponent would have ("defend"), a move's prior being the sum of the two. A table of the threat
// sets both sides hold (which of the kinds four, four-and-three, open four, two open threes and
// open three each side can make) adds what the cells alone miss.
//
// The tables are kept as text (pattern_tables.txt, its format in pattern_file.h); the build
// checks them and writes their rows into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/master/patterns.h"
#include "ai/master/types.h"

namespace lumora::master::eval {

// The multisets of four shapes of ShapeCount: C(ShapeCount + 3, 4).
inline constexpr int PatternCodeCount = 1365;
// The tables: one per rule and colour.
inline constexpr int PatternTableCount = 8;
inline constexpr int ThreatSetCount = 512;

// The table of `colour` under `rule`: 2 rule + 0 for black, 1 for white.
constexpr int patternTable(Rule rule, Colour colour) {
    return 2 * static_cast<int>(rule) + (colour == Colour::Black ? 0 : 1);
}

// The code of four shapes, and of a cell's combination index as the position keeps it
// (cell_values.h).
int patternCode(const std::array<int, 4>& shapes);
inline constexpr int CombinationCount = ShapeCount * ShapeCount * ShapeCount * ShapeCount;
extern const std::array<std::uint16_t, CombinationCount> PatternCodeOfCombination;
inline int patternCodeOfCombination(int combination) {
    return PatternCodeOfCombination[static_cast<std::size_t>(combination)];
}

// A code's values in a table, in the evaluation's sixteenths (mover, waiter; WeightUnit of
// features.h) and in the move order's PolicyUnit (attack, defend).
struct PatternValue {
    std::int16_t mover = 0;
    std::int16_t waiter = 0;
    std::int16_t attack = 0;
    std::int16_t defend = 0;
};
inline constexpr int PolicyUnit = 64;  // a move's prior in 1/64 of a nat
// The bounds of every value in the tables.
inline constexpr int PatternValueBound = 32000;

using PatternValues = std::array<std::array<PatternValue, PatternCodeCount>, PatternTableCount>;
using ThreatValues = std::array<std::array<std::int16_t, ThreatSetCount>, PatternTableCount>;
extern const PatternValues CommittedPatternValues;
extern const ThreatValues CommittedThreatValues;

inline const PatternValue& patternValue(int table, int code) {
    return CommittedPatternValues[static_cast<std::size_t>(table)][static_cast<std::size_t>(code)];
}
// A threat set's value in a table, in sixteenths.
inline int threatValue(int table, int set) {
    return CommittedThreatValues[static_cast<std::size_t>(table)][static_cast<std::size_t>(set)];
}

// The rows of the tables, as the file and the build carry them: codes and sets left out are
// worth nothing.
struct PatternCellRow {
    std::int16_t table, code, mover, waiter, attack, defend;
};
struct PatternThreatRow {
    std::int16_t table, set, value;
};

}  // namespace lumora::master::eval
