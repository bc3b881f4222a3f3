// What the strong player's searches share: the deepest line, scored move lists and their order.
#pragma once

#include "ai/master/types.h"

namespace lumora::master {

// The deepest line a search follows, in plies from the root.
inline constexpr int MaxPly = 96;
// The most moves one list holds: every cell of the largest board.
inline constexpr int MaxMovesPerList = MaxEngineStones;

// A cell index with its order key (or, at the root, its value).
struct ScoredMove {
    int move;
    int score;
};

// Best first, equal scores in their first order; insertion sort, as lists are short and the
// search allocates nothing.
inline void sortByScore(ScoredMove* first, ScoredMove* last) {
    for (ScoredMove* i = first + (first != last); i < last; ++i) {
        const ScoredMove item = *i;
        ScoredMove* j = i;
        for (; j > first && (j - 1)->score < item.score; --j) *j = *(j - 1);
        *j = item;
    }
}

}  // namespace lumora::master
