#include "ai/candidates.h"

#include "ai/evaluate.h"

namespace lumora {

namespace {

constexpr int NeverListed = -10000;  // not near, or not empty
constexpr int PickStart = -100;      // the start of every pick, and the mark of a picked cell
constexpr int StrongValue = 350;

}  // namespace

void ProximityMap::clear() {
    counts_ = {};
}

void ProximityMap::rebuild(const MoveRecordT& record, int moveCount) {
    clear();
    if (moveCount > MaxMoves) moveCount = MaxMoves;
    for (int i = 1; i <= moveCount; ++i) add(record.Column[i], record.Row[i]);
}

void ProximityMap::add(int column, int row) {
    change(column, row, 1);
}

void ProximityMap::remove(int column, int row) {
    change(column, row, -1);
}

int ProximityMap::at(int column, int row) const {
    if (column < -1 || column > 17 || row < -1 || row > 17) return 0;
    return counts_[column + 1][row + 1];
}

void ProximityMap::change(int column, int row, int delta) {
    // Only stones on playing cells count; the margin then holds every square.
    if (!IsPlayingCell(column, row)) return;
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr) counts_[column + dc + 1][row + dr + 1] += delta;
}

void ValueCandidates(BoardGrid& board, const ProximityMap& proximity, int side, bool beginner,
                     CandidateValues& values) {
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            values[c][r] = proximity.isNear(c, r) && board[c][r] == CellEmpty
                               ? ScorePoint(board, c, r, side, beginner)
                               : NeverListed;
        }
    }
}

void PickCandidates(CandidateValues& values, int candidateWidth, Random& random,
                    CandidateList& list) {
    list.CandidateCount = 0;
    bool strong = false;
    for (int pick = 0; pick < candidateWidth; ++pick) {
        int best = PickStart;
        int chosenColumn = 0;
        int chosenRow = 0;
        for (int c = 1; c <= PlaySide; ++c) {
            for (int r = 1; r <= PlaySide; ++r) {
                const int v = values[c][r];
                // Every cell level with the running best draws, also the picked cells at -100
                // while nothing better has been seen.
                if (v == best && std::uniform_int_distribution<int>(0, 9)(random) >= 8) {
                    chosenColumn = c;
                    chosenRow = r;
                }
                if (v > best) {
                    best = v;
                    chosenColumn = c;
                    chosenRow = r;
                }
            }
        }
        if (best == PickStart) return;
        values[chosenColumn][chosenRow] = PickStart;
        if (best > StrongValue) strong = true;
        // Once a pick was strong, weaker picks are dropped; their cells stay marked.
        if (strong && best <= StrongValue) continue;
        ++list.CandidateCount;
        list.CandidateColumns[list.CandidateCount] = chosenColumn;
        list.CandidateRows[list.CandidateCount] = chosenRow;
        list.CandidateScores[list.CandidateCount] = best;
    }
}

void ListCandidates(BoardGrid& board, const ProximityMap& proximity, int candidateWidth, int side,
                    bool beginner, Random& random, CandidateList& list) {
    list.CandidateCount = 0;
    CandidateValues values{};
    ValueCandidates(board, proximity, side, beginner, values);
    if (candidateWidth <= 0) return;
    PickCandidates(values, candidateWidth, random, list);
}

}  // namespace lumora
