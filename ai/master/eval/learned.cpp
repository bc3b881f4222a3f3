/*
 * Scores a position as a weighted sum for the side to move, and recounts its features from the
 * board. The 0-or-1 flags come from the position's counts of cell kinds; the evaluation weights
 * them and adds them to the running sums, while the recount sets them beside totals gathered from
 * the empty cells. Both take the flags from one function, so a changed flag reaches both.
 */
#include "ai/master/eval/learned.h"

#include <algorithm>

namespace lumora::master::eval {

std::array<int, GlobalFeatureCount> globalFeatures(const Position& pos) {
    const Colour me = pos.side();
    const Colour opp = other(me);
    const bool oppFours = pos.canMakeFour(opp);
    // Black's two open threes are mostly forbidden under renju.
    const bool doubleThreeAllowed = pos.rule() != Rule::Renju || me == Colour::White;
    std::array<int, GlobalFeatureCount> g{};
    g[Tempo] = 1;
    g[MoverIsBlack] = me == Colour::Black;
    // A four-three cell counts as a four too, so it alone sets both this flag and the next.
    g[MoverHasFour] = pos.count(me, MakesBlock4) || pos.count(me, Makes4x3);
    g[MoverHasFourThree] = pos.count(me, Makes4x3) > 0;
    // A four has to be answered at once, so the double three counts only while the opponent cannot
    // make one.
    g[MoverHasDoubleThree] = !oppFours && doubleThreeAllowed && pos.count(me, MakesFlex3x2);
    g[WaiterHasFour] = oppFours;
    g[WaiterThreatensOpenFour] = pos.count(opp, MakesFlex4) || pos.count(opp, Makes4x3);
    g[WaiterHasDoubleThree] = pos.count(opp, MakesFlex3x2) > 0;
    return g;
}

int featureEvaluation(const Position& pos) {
    const Colour me = pos.side();
    int v = pos.learnedMover(me) - pos.learnedWaiter(other(me));
    const auto g = globalFeatures(pos);
    for (int k = 0; k < GlobalFeatureCount; ++k) v += g[k] * LearnedWeights.global[k];
    // The division truncates toward zero, and the clamp keeps the result strictly between
    // -MateBound and MateBound.
    return std::clamp(v / WeightUnit, -MateBound + 1, MateBound - 1);
}

FeatureCounts countFeatures(const Position& pos) {
    FeatureCounts counts;
    const Colour sides[2] = {pos.side(), other(pos.side())};
    for (int y = 0; y < pos.size(); ++y)
        for (int x = 0; x < pos.size(); ++x) {
            const int i = Position::index(x, y);
            if (!pos.empty(i)) continue;
            for (int s = 0; s < 2; ++s) {
                const Colour c = sides[s];
                const CellFeatures f = cellFeatures({pos.shape(c, i, 0), pos.shape(c, i, 1),
                                                     pos.shape(c, i, 2), pos.shape(c, i, 3)},
                                                    pos.kind(c, i));
                for (int k = 0; k < CellFeatureCount; ++k) counts.cells[s][k] += f[k];
            }
        }
    counts.global = globalFeatures(pos);
    return counts;
}

}  // namespace lumora::master::eval
