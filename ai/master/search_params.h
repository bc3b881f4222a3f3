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
    // Late quiet moves cost a ply from this move (counted from 0) at this depth or more.
    int lmrFromMove = 3;
    int lmrFromDepth = 3;
    // What a killer move adds to a move's order key.
    int killerBonus = 60;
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
