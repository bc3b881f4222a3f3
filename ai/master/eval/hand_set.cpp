#include "ai/master/eval/hand_set.h"

namespace lumora::master::eval {

int handSetEvaluation(const Position& pos) {
    const Colour me = pos.side();
    const Colour opp = other(me);
    int v = pos.total(me) - pos.total(opp);
    // The side to move realises its best shape first.
    v = v / 4 + 30;
    // Two open threes at once win, but black's are mostly forbidden under renju.
    const bool doubleThreeAllowed = pos.rule() != Rule::Renju || me == Colour::White;
    if (!pos.canMakeFour(opp) && doubleThreeAllowed && pos.count(me, MakesFlex3x2)) v += 1500;
    return v;
}

}  // namespace lumora::master::eval
