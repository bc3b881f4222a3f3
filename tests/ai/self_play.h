// Games of the computer player against itself, and random positions, for cross-checks and for
// the benchmark's suite of positions.
#pragma once

#include <random>

#include "ai/search.h"
#include "game/board.h"
#include "game/presentation.h"
#include "game/rules.h"

namespace lumora::testing {

// The side whose turn it is: the opener on even move counts.
inline int SideToMove(const GameState& state) {
    const int opener = state.ComputerFirst ? CellComputer : CellHuman;
    return state.MoveCount % 2 == 0 ? opener : 3 - opener;
}

// The same position with the colours swapped, so the computer player can move for the human.
inline GameState Mirrored(const GameState& state) {
    GameState mirror = state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (mirror.Board[c][r] == CellHuman || mirror.Board[c][r] == CellComputer)
                mirror.Board[c][r] = 3 - mirror.Board[c][r];
    for (int i = 1; i <= state.MoveCount; ++i) mirror.MoveRecord.Human[i] ^= 1;
    mirror.ComputerFirst ^= 1;
    return mirror;
}

// Plays one stone for `side` as the computer player would choose it. False when there is no
// move (a full board).
inline bool PlayOne(GameState& state, ComputerPlayer& player, int side) {
    const CellRef move = side == CellComputer ? player.GetComputerMove(state)
                                              : player.GetComputerMove(Mirrored(state));
    if (!IsPlayingCell(move.column, move.row) || state.Board[move.column][move.row] != CellEmpty)
        return false;
    NullPresentation view;
    AddPiece(state, view, move.column, move.row, side == CellHuman ? 1 : 0);
    state.Board[move.column][move.row] = side;
    return true;
}

// A random opening of `stones` stones (alternating, the opener first) within three cells of the
// centre, then play by the two players until the game ends or `maxStones` stand.
inline void SelfPlay(GameState& state, ComputerPlayer& human, ComputerPlayer& computer,
                     std::mt19937& random, int openingStones, int maxStones) {
    NullPresentation view;
    std::uniform_int_distribution<int> near(5, 11);
    while (state.MoveCount < openingStones) {
        const int c = near(random);
        const int r = near(random);
        if (state.Board[c][r] != CellEmpty) continue;
        const int side = SideToMove(state);
        AddPiece(state, view, c, r, side == CellHuman ? 1 : 0);
        state.Board[c][r] = side;
    }
    while (state.GameResult == ResultNone && state.MoveCount < maxStones) {
        const int side = SideToMove(state);
        if (!PlayOne(state, side == CellHuman ? human : computer, side)) break;
    }
}

// A position of `stones` random stones, alternating colours, mostly next to earlier stones the
// way games grow; no check for five in a row.
inline GameState RandomPosition(std::mt19937& random, int stones) {
    GameState state;
    state.ComputerFirst = static_cast<std::uint8_t>(random() % 2);
    std::uniform_int_distribution<int> any(1, PlaySide);
    std::uniform_int_distribution<int> step(-2, 2);
    while (state.MoveCount < stones && state.MoveCount < MaxMoves) {
        int c = any(random);
        int r = any(random);
        if (state.MoveCount > 0 && random() % 8 != 0) {
            const int i = 1 + static_cast<int>(random() % state.MoveCount);
            c = state.MoveRecord.Column[i] + step(random);
            r = state.MoveRecord.Row[i] + step(random);
        }
        if (!IsPlayingCell(c, r) || state.Board[c][r] != CellEmpty) continue;
        const int side = SideToMove(state);
        ++state.MoveCount;
        state.MoveRecord.Column[state.MoveCount] = static_cast<std::uint8_t>(c);
        state.MoveRecord.Row[state.MoveCount] = static_cast<std::uint8_t>(r);
        state.MoveRecord.Human[state.MoveCount] = side == CellHuman ? 1 : 0;
        state.Board[c][r] = side;
    }
    return state;
}

}  // namespace lumora::testing
