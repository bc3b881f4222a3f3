#include "ai/classic/reference/plain_listing.h"

#include <random>

#include "ai/classic/evaluate.h"
#include "ai/classic/search_constants.h"

namespace lumora::classic::reference {

void valueCandidates(BoardGrid& board, const ProximityMap& proximity, Side side, bool beginner,
                     CandidateValues& values) {
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            values[c][r] = proximity.isNear(c, r) && board[c][r] == CellEmpty
                               ? scorePoint(board, c, r, side, beginner)
                               : NeverListed;
        }
    }
}

void pickCandidates(CandidateValues& values, int candidateWidth, Random& random,
                    CandidateList& list) {
    list.count = 0;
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
        list.add(chosenColumn, chosenRow, best);
    }
}

void listCandidates(BoardGrid& board, const ProximityMap& proximity, int candidateWidth, Side side,
                    bool beginner, Random& random, CandidateList& list) {
    list.count = 0;
    CandidateValues values{};
    valueCandidates(board, proximity, side, beginner, values);
    if (candidateWidth <= 0) return;
    pickCandidates(values, candidateWidth, random, list);
}

}  // namespace lumora::classic::reference
