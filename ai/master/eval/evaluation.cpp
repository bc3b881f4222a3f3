#include "ai/master/eval/evaluation.h"

#include <algorithm>
#include <array>

#include "ai/master/eval/hand_set.h"
#include "ai/master/eval/learned.h"
#include "ai/master/eval/network.h"
#include "ai/master/eval/pattern.h"
#include "ai/master/search_types.h"

namespace lumora::master::eval {
namespace {

// Under renju, with this few empty cells left, black's forbidden cells count against it nearly as
// much as a lost game; from RenjuEndgameHorizon (evaluation.h) empty cells down they count more
// and more, so that black does not make one (an overline point stays one) long before the board
// fills.
constexpr int RenjuEndgameEmpties = 40;
constexpr int RenjuEndgameForbidden = 6000;
// In black's own search each overline point of black's costs black besides, up to
// RenjuBlackOverlineCost from RenjuBlackFullFrom empty cells down, rising to it from nothing on
// the empty board; at most RenjuBlackOverlinesCounted of them count. An overline point stays one,
// and without the cost black made them early in games it went on to lose on a full board
// (bench/master/NOTES.md).
constexpr int RenjuBlackOverlineCost = 4000;
constexpr int RenjuBlackFullFrom = 120;
constexpr int RenjuBlackOverlinesCounted = 4;

// `full` with `fullAt` empty cells or fewer, nothing with `zeroAt` or more, and in between in
// proportion: a price that comes in as the board fills.
int growingWithTheBoard(int empties, int fullAt, int zeroAt, int full) {
    if (empties <= fullAt) return full;
    if (empties >= zeroAt) return 0;
    return full * (zeroAt - empties) / (zeroAt - fullAt);
}

// How many of black's forbidden cells are overline points, up to `most`.
int overlinePoints(const Position& pos, int most) {
    std::array<int, MaxMovesPerList> cells;
    const int n = pos.findKind(Colour::Black, Forbid, cells.data(), MaxMovesPerList);
    int found = 0;
    for (int k = 0; k < n && found < most; ++k)
        if (pos.bestShape(Colour::Black, cells[k]) == Overline) ++found;
    return found;
}

// What black's forbidden cells under renju cost black in `pos`, counted with `care`.
int forbiddenCellCost(const Position& pos, ForbiddenCare care) {
    if (pos.count(Colour::Black, Forbid) == 0) return 0;
    const int empties = pos.empties();
    int cost = growingWithTheBoard(empties, RenjuEndgameEmpties, RenjuEndgameHorizon,
                                   RenjuEndgameForbidden);
    if (care == ForbiddenCare::Black) {
        const int each = growingWithTheBoard(empties, RenjuBlackFullFrom, pos.size() * pos.size(),
                                             RenjuBlackOverlineCost);
        if (each > 0) cost += each * overlinePoints(pos, RenjuBlackOverlinesCounted);
    }
    return cost;
}

// The value of the evaluation `pos` plays, before the renju costs.
int staticValue(const Position& pos) {
    switch (pos.evaluation()) {
        case Evaluation::Learned:
            return patternEvaluation(pos);
        case Evaluation::Features:
            return featureEvaluation(pos);
        case Evaluation::Network:
        case Evaluation::Standard:
            // Where the network does not play (off its board size; Standard under renju), the
            // pattern tables stand in.
            return pos.networkOn()
                       ? networkValue(pos.networkSum(), networkHead(pos.rule(), slot(pos.side())))
                       : patternEvaluation(pos);
        case Evaluation::HandSet:
            break;
    }
    return handSetEvaluation(pos);
}

}  // namespace

int evaluatePosition(const Position& pos, ForbiddenCare care) {
    int v = staticValue(pos);
    // Under renju black places the board's last stone: near the end white can leave black's
    // forbidden cells empty and fill the rest, so that black must finally play one and lose.
    if (pos.rule() == Rule::Renju) {
        const int cost = forbiddenCellCost(pos, care);
        v += pos.side() == Colour::Black ? -cost : cost;
    }
    return std::clamp(v, -MateBound + 1, MateBound - 1);
}

}  // namespace lumora::master::eval
