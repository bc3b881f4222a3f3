#include "game/rules.h"

#include <cassert>

namespace lumora {

int RunLength(const BoardGrid& board, int column, int row, Direction d, int colour) {
    int length = 1;
    for (int sign : {1, -1}) {
        // The ring ends every walk, so no bounds test is needed.
        int c = column + sign * d.dc;
        int r = row + sign * d.dr;
        while (board[c][r] == colour) {
            ++length;
            c += sign * d.dc;
            r += sign * d.dr;
        }
    }
    return length;
}

void AddPiece(GameState& state, Presentation& view, int column, int row, int isHuman) {
    assert(IsPlayingCell(column, row) && state.MoveCount < MaxMoves);
    const int colour = isHuman != 0 ? CellHuman : CellComputer;

    for (const Direction d : LineDirections) {
        const int length = RunLength(state.Board, column, row, d, colour);
        if (length == 5 && state.GameResult == ResultNone) state.GameResult = colour;
        if (length >= 6) state.GameResult = 3 - colour;  // an overline loses, whatever came before
    }

    // The blink may have hidden the previous stone; it stays visible now it is no longer last.
    if (state.MoveCount != 0) view.showPiece(state.MoveCount);

    // The side that opened plays black (1), the other white (0).
    const int imageIndex = state.ComputerFirst == 0 ? isHuman : 1 - isHuman;

    ++state.MoveCount;
    view.createPiece(state.MoveCount, column, row, imageIndex);

    state.MoveRecord.Column[state.MoveCount] = static_cast<std::uint8_t>(column);
    state.MoveRecord.Row[state.MoveCount] = static_cast<std::uint8_t>(row);
    state.MoveRecord.Human[state.MoveCount] = static_cast<std::uint8_t>(isHuman);

    if (state.MoveCount == MaxMoves) state.GameResult = ResultDraw;
}

}  // namespace lumora
