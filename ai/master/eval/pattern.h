// The pattern evaluation of a position (pattern_tables.h): the position's running sums of its
// cells' code values with the value of the threat set both sides hold, and the move order's
// prior of a cell, both from the side to move's table.
#pragma once

#include "ai/master/eval/pattern_tables.h"
#include "ai/master/position.h"

namespace lumora::master::eval {

// The threat set of `pos`: bits 0-3 the side to move's four, four-and-three, two open threes and
// open three; bits 4-8 the other side's four, four-and-three, open four, two open threes and open
// three (each: a cell of that kind exists).
int threatSet(const Position& pos);

// The pattern value of `pos` for the side to move, from the position's running sums (kept while
// the position plays Evaluation::Learned).
int patternEvaluation(const Position& pos);

// The move order's prior of empty cell i for the side to move: attack of its own code plus
// defend of the opponent's, both from the side to move's table.
inline int movePrior(const Position& pos, int i) {
    const Colour me = pos.side();
    const int table = patternTable(pos.rule(), me);
    return patternValue(table, patternCodeOfCombination(pos.combination(me, i))).attack +
           patternValue(table, patternCodeOfCombination(pos.combination(other(me), i))).defend;
}

}  // namespace lumora::master::eval
