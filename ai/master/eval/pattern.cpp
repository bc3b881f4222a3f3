/*
 * Packs which threats exist into a nine-bit set and adds that set's table value to the difference
 * of the running cell sums, seen from the side to move.
 */
#include "ai/master/eval/pattern.h"

#include <algorithm>

#include "ai/master/eval/features.h"

namespace lumora::master::eval {

int threatSet(const Position& pos) {
    const Colour me = pos.side();
    const Colour opp = other(me);
    const auto has = [&](Colour c, Kind k) { return pos.count(c, k) > 0 ? 1 : 0; };
    // A mover's four with an opponent's open four gives 1 + 64 = 65.
    return has(me, MakesBlock4) | has(me, Makes4x3) << 1 | has(me, MakesFlex3x2) << 2 |
           has(me, MakesFlex3) << 3 | has(opp, MakesBlock4) << 4 | has(opp, Makes4x3) << 5 |
           has(opp, MakesFlex4) << 6 | has(opp, MakesFlex3x2) << 7 | has(opp, MakesFlex3) << 8;
}

int patternEvaluation(const Position& pos) {
    const Colour me = pos.side();
    const int v = pos.learnedMover(me) - pos.learnedWaiter(other(me)) +
                  threatValue(patternTable(pos.rule(), me), threatSet(pos));
    return std::clamp(v / WeightUnit, -MateBound + 1, MateBound - 1);
}

}  // namespace lumora::master::eval
