#include "game/board.h"

#include <chrono>

namespace lumora {

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void clearPlayingArea(BoardGrid& board) {
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) board[c][r] = CellEmpty;
}

void setBorderRing(BoardGrid& board) {
    for (int i = 0; i < BoardSide; ++i) {
        board[0][i] = CellBorder;
        board[BoardSide - 1][i] = CellBorder;
        board[i][0] = CellBorder;
        board[i][BoardSide - 1] = CellBorder;
    }
}

BoardGrid emptyBoard() {
    BoardGrid board{};
    setBorderRing(board);
    return board;
}

}  // namespace lumora
