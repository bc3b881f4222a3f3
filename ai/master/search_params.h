// The main search's constants in one place: margins, depths, reductions and move counts, with
// the values the engine plays with. They are fields of an object rather than constants so that a
// tuner can try other values in games (pbrain-lumora's --param, for the tuner only); each search
// holds its own copy, and nothing else sets them.
#pragma once

#include <span>
#include <string_view>

namespace lumora::master {

struct SearchParams {
    // The search for continuous fours at a leaf: this deep, this many nodes.
    int leafVcfDepth = 5;
    int leafVcfNodes = 150;
    // Moves searched at a node that is not under threat: nine, searched deeper, scored better
    // than twelve (bench/master/NOTES.md).
    int maxBranch = 9;
    // A quiet node (no threat against the side to move, not on the principal variation) whose
    // static value is above beta by staticCutMargin a ply, at most staticCutDepth plies from the
    // leaves, is cut there: so far above beta, a quiet node near the leaves hardly ever falls
    // below it, and the nodes go to depth (bench/master/NOTES.md, with the pass below).
    int staticCutDepth = 2;
    int staticCutMargin = 150;
    // From passFromDepth such a node whose static value reaches beta passes: when the
    // opponent, moving twice, cannot get below beta within passReduction plies less, it is cut.
    int passFromDepth = 3;
    int passReduction = 3;
    // At a node under a threat of an open four, from this depth, a four of the side's own that
    // does not block the threat only puts off the answer: it costs a ply from the node's second
    // move on, and is searched again at full depth when it raises alpha (bench/master/NOTES.md).
    int threatFourReductionFrom = 2;
    // Late-move reductions at a node not under threat, from this move (counted from 0) and this
    // depth on, for every move but a four: (lmrBase + lmrScale * ln(depth) * ln(move + 1)) / 100
    // plies, at most lmrMax, and a ply more for each 100 / lmrPolicyScale nats by which the
    // move's prior falls below the node's best beyond lmrPolicyBias / lmrPolicyScale nats, at
    // most lmrPolicyMax; lmrPvLess plies less on the principal variation, lmrThreeLess less for a
    // move that makes or stops an open three. A reduced move that raises alpha is searched again
    // at full depth. As set here: a ply for each quiet move from the fourth on, none for a
    // three's. The prior-shaped sets tried showed no gain at equal time, and with threes reduced
    // a forced loss that the tests keep went unseen (bench/master/NOTES.md).
    int lmrFromMove = 3;
    int lmrFromDepth = 3;
    int lmrBase = 100;
    int lmrScale = 0;
    int lmrMax = 3;
    int lmrPolicyScale = 0;
    int lmrPolicyBias = 200;
    int lmrPolicyMax = 2;
    int lmrPvLess = 0;
    int lmrThreeLess = 9;
    // What a killer move adds to a move's order key.
    int killerBonus = 60;
    // Answers to a threat cost no depth while the node is less than threatFreeQuarters / 4 times
    // the iteration's depth below the root.
    int threatFreeQuarters = 8;
    // At a node not under threat, the quiet moves (that make or stop no open three) from move
    // number moveCountBase + moveCountSlope * depth / 4 on (counted from 0) are left out: fewer
    // near the leaves. Off (99, beyond maxBranch) by default.
    int moveCountBase = 99;
    int moveCountSlope = 4;
    // A node off the principal variation, not under threat, at most razorDepth plies from the
    // leaves, whose static value is below alpha by razorMargin a ply, is judged as a leaf (where
    // the looks for wins by fours still run); at most futilityDepth plies from the leaves and
    // futilityMargin a ply below alpha, it tries its first move and the moves that make or stop
    // open threes only. Both off (0) by default.
    int razorDepth = 0;
    int razorMargin = 300;
    int futilityDepth = 0;
    int futilityMargin = 150;
    // Singular extensions from singularDepth (0: off): the table's move, from an entry at most
    // singularTableDepth plies shallower and a lower bound, is searched a ply deeper when the
    // node's other moves searched to half the depth fall below its score less singularMargin
    // eighths a ply (and the node is cut when they reach beta as well). Off by default.
    int singularDepth = 0;
    int singularTableDepth = 3;
    int singularMargin = 16;
};

// A constant a tuner may set: its name, its field, and the range it may take.
struct SearchParamInfo {
    const char* name;
    int SearchParams::*field;
    int least;
    int most;
};

// Every tunable constant, in a fixed order.
std::span<const SearchParamInfo> searchParamTable();

// Sets the constant called `name` in `params` to `value`. False (and nothing changes) when there
// is no such constant or the value is out of its range.
bool setSearchParam(SearchParams& params, std::string_view name, int value);

}  // namespace lumora::master
