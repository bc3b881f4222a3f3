// The hand-set evaluation of the strong player: the line values of the empty cells that the
// position sums for each side, weighed by hand.
#pragma once

#include "ai/master/position.h"

namespace lumora::master::eval {

// The hand-set value of `pos` for the side to move, from the position's running sums.
int handSetEvaluation(const Position& pos);

}  // namespace lumora::master::eval
