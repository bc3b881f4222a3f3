// Small helpers to set up positions in tests without going through the turn flow.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "game/board.h"

namespace lumora::testing {

// Puts a stone of `side` on the board and appends it to the move record.
inline void Place(GameState& state, int column, int row, int side) {
    if (!IsPlayingCell(column, row) || state.Board[column][row] != CellEmpty)
        throw std::logic_error("Place: not an empty playing cell");
    state.Board[column][row] = side;
    ++state.MoveCount;
    state.MoveRecord.Column[state.MoveCount] = static_cast<std::uint8_t>(column);
    state.MoveRecord.Row[state.MoveCount] = static_cast<std::uint8_t>(row);
    state.MoveRecord.Human[state.MoveCount] = side == CellHuman ? 1 : 0;
}

// A position drawn as up to 15 text rows, row 1 first: 'x' a human stone, 'o' a computer stone,
// anything else empty. Stones enter the move record column by column, then row by row.
inline GameState FromRows(std::initializer_list<std::string_view> rows) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c) {
        int r = 1;
        for (std::string_view line : rows) {
            if (c <= static_cast<int>(line.size())) {
                const char ch = line[c - 1];
                if (ch == 'x') Place(state, c, r, CellHuman);
                if (ch == 'o') Place(state, c, r, CellComputer);
            }
            ++r;
        }
    }
    return state;
}

}  // namespace lumora::testing
