#include "ai/search.h"

#include <algorithm>

#include "ai/evaluate.h"

namespace lumora {

namespace {

constexpr int WindowBound = 10000;   // the root's window, and the filler for untried children
constexpr int DecisiveScore = 2499;  // above this the side to move completes five
constexpr int OpeningStones = 6;     // up to this many stones the search is one ply deep

}  // namespace

void PlainGauge::setProgress(int value) {
    value_ = std::clamp(value, 0, 100);
}

CellRef ComputerPlayer::GetComputerMove(const GameState& state) {
    SearchBoard = state.Board;
    CellRef move;
    ChooseComputerMove(state, move.column, move.row);
    return move;
}

void ComputerPlayer::ChooseComputerMove(const GameState& state, int& column, int& row) {
    if (state.MoveCount == 0) {
        column = 8;
        row = 8;
        return;
    }

    Proximity.rebuild(state.MoveRecord, state.MoveCount);
    const int menuLevel = SearchLevel;
    const bool opening = state.MoveCount <= OpeningStones;
    if (opening) SearchLevel = 1;

    display_.updateWindow();
    // Cleared so that a root without candidates is told apart from an earlier search's choice.
    BestMove = {};
    if (UseReference) {
        int value = 0;
        SearchNode(1, CellComputer, -WindowBound, WindowBound, value);
    } else {
        fast_.run(*this, random_, display_);
    }

    if (opening) SearchLevel = menuLevel;

    if (!IsPlayingCell(BestMove.column, BestMove.row) ||
        SearchBoard[BestMove.column][BestMove.row] != CellEmpty)
        BestMove = FallbackMove();
    column = BestMove.column;
    row = BestMove.row;
}

CellRef ComputerPlayer::FallbackMove() {
    CellRef move;
    int best = 0;
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (SearchBoard[c][r] != CellEmpty) continue;
            const int score = ScorePoint(SearchBoard, c, r, CellComputer, Beginner);
            if (move.column == 0 || score > best) {
                best = score;
                move = {c, r};
            }
        }
    }
    return move;
}

void ComputerPlayer::SearchNode(int depth, int side, int alpha, int beta, int& value) {
    if (depth == SearchLevel + 1) {
        value /= 100;
        return;
    }

    CandidateList list;
    if (depth == 1) CandidateWidth *= 2;
    ListCandidates(SearchBoard, Proximity, CandidateWidth, side, Beginner, random_, list);
    if (depth == 1) CandidateWidth /= 2;
    if (depth == 1 && RootListed) RootListed(list);

    const int count = list.CandidateCount;
    // Nothing to try (a full board copy, or every near cell worth -100 or less): valued like a
    // leaf, so no entry beyond the list is read.
    if (count == 0) {
        value /= 100;
        return;
    }

    if (list.CandidateScores[1] > DecisiveScore) {
        BestMove = {list.CandidateColumns[1], list.CandidateRows[1]};
        value = side == CellComputer ? list.CandidateScores[1] : -list.CandidateScores[1];
        value /= 100;
        return;
    }

    std::array<int, MaxMoves + 1> childValues{};
    for (int k = 1; k <= count; ++k) {
        if (depth == 1) display_.setProgress((k - 1) * 100 / count);
        if (depth == 2) display_.setProgress(display_.progress() + 10 / count);

        const int c = list.CandidateColumns[k];
        const int r = list.CandidateRows[k];
        SearchBoard[c][r] = side;
        childValues[k] = list.CandidateScores[k];
        Proximity.add(c, r);

        SearchNode(depth + 1, 3 - side, alpha, beta, childValues[k]);

        Proximity.remove(c, r);
        SearchBoard[c][r] = CellEmpty;

        const int v = childValues[k];
        if (side == CellComputer) {
            if (v > alpha) alpha = v;
            if (v > beta) {
                for (int j = k + 1; j <= count; ++j) childValues[j] = -WindowBound;
                break;
            }
        } else {
            if (v < beta) beta = v;
            if (v < alpha) {
                for (int j = k + 1; j <= count; ++j) childValues[j] = WindowBound;
                break;
            }
        }
    }

    int chosen = 1;
    for (int k = 2; k <= count; ++k) {
        const bool better = side == CellComputer ? childValues[k] > childValues[chosen]
                                                 : childValues[k] < childValues[chosen];
        if (better) chosen = k;
    }
    BestMove = {list.CandidateColumns[chosen], list.CandidateRows[chosen]};
    value = childValues[chosen];

    if (depth == 1) display_.setProgress(100);
}

}  // namespace lumora
