// Games of the computer player against itself, and random positions, for cross-checks and for
// the benchmark's suite of positions.
#pragma once

#include <random>

#include "game/board.h"
#include "game/game_view.h"
#include "game/move_chooser.h"
#include "game/rules.h"

namespace lumora::testing {

// The side whose turn it is: the opener on even move counts.
inline Side sideToMove(const GameState& state) {
    const Side opener = state.computerFirst ? Side::Computer : Side::Human;
    return state.moveCount % 2 == 0 ? opener : other(opener);
}

// The same position with the colours swapped, so the computer player can move for the human.
inline GameState mirrored(const GameState& state) {
    GameState mirror = state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (mirror.board[c][r] == CellHuman || mirror.board[c][r] == CellComputer)
                mirror.board[c][r] = 3 - mirror.board[c][r];
    for (int i = 1; i <= state.moveCount; ++i) mirror.moveRecord.human[i] ^= 1;
    mirror.computerFirst = !mirror.computerFirst;
    return mirror;
}

// Plays one stone for `side` as `player` would choose it. False when there is no move (a full
// board).
inline bool playOne(GameState& state, MoveChooser& player, Side side) {
    const CellRef move =
        side == Side::Computer ? player.chooseMove(state) : player.chooseMove(mirrored(state));
    if (!isFreeCell(state.board, move)) return false;
    NullView view;
    placeStone(state, view, move.column, move.row, side);
    return true;
}

// A random opening of `stones` stones (alternating, the opener first) within three cells of the
// centre, then play by the two players until the game ends or `maxStones` stand.
inline void selfPlay(GameState& state, MoveChooser& human, MoveChooser& computer,
                     std::mt19937& random, int openingStones, int maxStones) {
    NullView view;
    std::uniform_int_distribution<int> near(5, 11);
    while (state.moveCount < openingStones) {
        const int c = near(random);
        const int r = near(random);
        if (state.board[c][r] != CellEmpty) continue;
        placeStone(state, view, c, r, sideToMove(state));
    }
    while (state.result == GameResult::None && state.moveCount < maxStones) {
        const Side side = sideToMove(state);
        if (!playOne(state, side == Side::Human ? human : computer, side)) break;
    }
}

// A position of `stones` random stones, alternating colours, mostly next to earlier stones the
// way games grow; no check for five in a row.
inline GameState randomPosition(std::mt19937& random, int stones) {
    GameState state;
    state.computerFirst = random() % 2 != 0;
    std::uniform_int_distribution<int> any(1, PlaySide);
    std::uniform_int_distribution<int> step(-2, 2);
    while (state.moveCount < stones && state.moveCount < MaxMoves) {
        int c = any(random);
        int r = any(random);
        if (state.moveCount > 0 && random() % 8 != 0) {
            const int i = 1 + static_cast<int>(random() % state.moveCount);
            c = state.moveRecord.column[i] + step(random);
            r = state.moveRecord.row[i] + step(random);
        }
        if (!isPlayingCell(c, r) || state.board[c][r] != CellEmpty) continue;
        const Side side = sideToMove(state);
        ++state.moveCount;
        state.moveRecord.column[state.moveCount] = static_cast<std::uint8_t>(c);
        state.moveRecord.row[state.moveCount] = static_cast<std::uint8_t>(r);
        state.moveRecord.human[state.moveCount] = side == Side::Human ? 1 : 0;
        state.board[c][r] = stoneOf(side);
    }
    return state;
}

}  // namespace lumora::testing
