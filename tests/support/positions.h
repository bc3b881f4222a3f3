// Small helpers to set up positions in tests without going through the turn flow.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "game/board.h"

namespace lumora::testing {

// Puts a stone of `side` on the board and appends it to the move record; no line test.
inline void place(GameState& state, int column, int row, Side side) {
    if (!isFreeCell(state.board, {column, row}))
        throw std::logic_error("place: not an empty playing cell");
    state.board[column][row] = stoneOf(side);
    ++state.moveCount;
    state.moveRecord.column[state.moveCount] = static_cast<std::uint8_t>(column);
    state.moveRecord.row[state.moveCount] = static_cast<std::uint8_t>(row);
    state.moveRecord.human[state.moveCount] = side == Side::Human ? 1 : 0;
}

// A position drawn as up to 15 text rows, row 1 first: 'x' a human stone, 'o' a computer stone,
// anything else empty. Stones enter the move record column by column, then row by row.
inline GameState fromRows(std::initializer_list<std::string_view> rows) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c) {
        int r = 1;
        for (std::string_view line : rows) {
            if (c <= static_cast<int>(line.size())) {
                const char ch = line[c - 1];
                if (ch == 'x') place(state, c, r, Side::Human);
                if (ch == 'o') place(state, c, r, Side::Computer);
            }
            ++r;
        }
    }
    return state;
}

}  // namespace lumora::testing
