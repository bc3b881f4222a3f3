// What every fuzz target that builds a game checks: the invariants that hold between any two
// operations of the game, and a failed check that stops the fuzzer with a name.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "game/board.h"

namespace lumora::fuzzing {

inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The invariants that hold between any two operations of the game.
inline void checkGame(const GameState& state) {
    for (int i = 0; i < BoardSide; ++i) {
        require(state.board[0][i] == CellBorder && state.board[16][i] == CellBorder &&
                    state.board[i][0] == CellBorder && state.board[i][16] == CellBorder,
                "the ring holds CellBorder");
    }
    require(state.moveCount <= MaxMoves, "the move count within 0..225");
    int stones = 0;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) {
            const int cell = state.board[c][r];
            require(cell == CellEmpty || cell == CellHuman || cell == CellComputer,
                    "playing cells hold a cell code");
            stones += cell != CellEmpty;
        }
    require(stones == state.moveCount, "one stone per move");
    for (int k = 1; k <= state.moveCount; ++k) {
        const int c = state.moveRecord.column[k], r = state.moveRecord.row[k];
        require(isPlayingCell(c, r), "recorded moves lie on the board");
        require(state.board[c][r] == (state.moveRecord.human[k] ? CellHuman : CellComputer),
                "the board shows each recorded stone");
    }
    require(state.result == GameResult::None || state.result == GameResult::HumanWon ||
                state.result == GameResult::ComputerWon || state.result == GameResult::Draw,
            "the result is 0, 1, 2 or 10");
    require(state.moveCount != MaxMoves || state.result == GameResult::Draw, "a full board draws");
}

}  // namespace lumora::fuzzing
