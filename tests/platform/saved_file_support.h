// What the tests of saved files share: a game of two stones and the bytes of its .wzq file.
#pragma once

#include "game/board.h"
#include "tests/support/positions.h"
#include "tests/support/temp_files.h"

namespace lumora::testing {

inline GameState twoStones() {
    GameState state;
    place(state, 8, 8, Side::Human);
    place(state, 9, 9, Side::Computer);
    return state;
}
inline const Bytes TwoStonesBytes{2, 0, 8, 8, 1, 9, 9, 0};

}  // namespace lumora::testing
