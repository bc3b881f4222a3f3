#include "game/board.h"

namespace lumora {

void ClearPlayingArea(BoardGrid& board) {
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) board[c][r] = CellEmpty;
}

void SetBorderRing(BoardGrid& board) {
    for (int i = 0; i < BoardSide; ++i) {
        board[0][i] = CellBorder;
        board[BoardSide - 1][i] = CellBorder;
        board[i][0] = CellBorder;
        board[i][BoardSide - 1] = CellBorder;
    }
}

BoardGrid EmptyBoard() {
    BoardGrid board{};
    SetBorderRing(board);
    return board;
}

}  // namespace lumora
