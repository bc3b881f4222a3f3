#include "game/rules.h"

#include <cassert>

namespace lumora {

int runLength(const BoardGrid& board, int column, int row, Direction d, int colour) {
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

void placeStone(GameState& state, GameView& view, int column, int row, Side side) {
    assert(isPlayingCell(column, row) && state.moveCount < MaxMoves);
    const int colour = stoneOf(side);

    // Deliberately asymmetric: a five only decides a game that is still open, while an overline
    // loses whatever came before, also over a five the same stone makes along another direction.
    // The turn flow's end-of-game message follows the result, and the line tests
    // (tests/game/game_rules_test.cpp) pin this order; do not make the two alike.
    for (const Direction d : LineDirections) {
        const int length = runLength(state.board, column, row, d, colour);
        if (length == 5 && state.result == GameResult::None) state.result = wonBy(side);
        if (length >= 6)
            state.result = wonBy(other(side));  // an overline loses, whatever came before
    }

    // The blink may have hidden the previous stone; it stays visible now it is no longer last.
    if (state.moveCount != 0) view.keepStoneVisible(state.moveCount);

    const bool human = side == Side::Human;
    const bool black = human != state.computerFirst;  // the side that opened plays black

    ++state.moveCount;
    view.stonePlaced(state.moveCount, column, row, black);

    state.moveRecord.column[state.moveCount] = static_cast<std::uint8_t>(column);
    state.moveRecord.row[state.moveCount] = static_cast<std::uint8_t>(row);
    state.moveRecord.human[state.moveCount] = human ? 1 : 0;
    state.board[column][row] = colour;

    // The stone that fills the board draws, on purpose even when it makes five or six ("和棋."
    // then, not a win); tests/game/game_rules_test.cpp holds this.
    if (state.moveCount == MaxMoves) state.result = GameResult::Draw;
}

void resetGame(GameState& state, GameView& view) {
    view.setUndoPossible(false);
    if (state.result != GameResult::None) view.showDecidingRun({});
    for (int k = 1; k <= state.moveCount; ++k) view.stoneRemoved(k);
    clearPlayingArea(state.board);
    setBorderRing(state.board);
    state.moveCount = 0;
    state.result = GameResult::None;
    state.humanToMove = true;
}

bool playableCell(const BoardGrid& board, CellRef& cell) {
    if (isFreeCell(board, cell)) return true;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (board[c][r] == CellEmpty) {
                cell = {c, r};
                return true;
            }
    return false;
}

}  // namespace lumora
