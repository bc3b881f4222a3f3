// The search node, once for every position type: a narrow depth-limited alpha-beta search over
// the best few candidates of each node.
//
// A position type offers:
//   using Move = ...;                            a cell as the position names it
//   int list(Side side, int width, Random& random, Move* moves, int* scores);
//       the node's candidates for `side`, best first, as the plain listing gives them; their count
//   void place(Move move, Side side);            a hypothetical stone onto an empty cell ...
//   void takeBack(Move move);                    ... and off again, in reverse order
//   static CellRef cellOf(Move move);
#pragma once

#include <array>
#include <functional>

#include "ai/classic/candidates.h"
#include "ai/classic/progress.h"
#include "ai/classic/search_constants.h"
#include "game/board.h"

namespace lumora::classic {

// Called with the root's candidate list each time the root lists (for analysis tools).
using RootListener = std::function<void(const CandidateList&)>;

struct SearchSettings {
    int plies = 1;
    bool beginner = true;  // the evaluation leaves out its threat bonuses
    int width = CandidateWidth;
};

// The first `count` moves and scores of a listing, as a list.
template <typename Position>
CandidateList candidateList(const typename Position::Move* moves, const int* scores, int count) {
    CandidateList list;
    for (int k = 0; k < count; ++k) {
        const CellRef cell = Position::cellOf(moves[k]);
        list.add(cell.column, cell.row, scores[k]);
    }
    return list;
}

// The candidates of one listing of `position`, as a list.
template <typename Position>
CandidateList listedCandidates(Position& position, Side side, int width, Random& random) {
    std::array<typename Position::Move, MaxMoves> moves;
    std::array<int, MaxMoves> scores;
    const int count = position.list(side, width, random, moves.data(), scores.data());
    return candidateList<Position>(moves.data(), scores.data(), count);
}

template <typename Position>
class AlphaBeta {
  public:
    using Move = typename Position::Move;

    AlphaBeta(Position& position, const SearchSettings& settings, Random& random,
              SearchProgress& progress, const RootListener& onRoot = {})
        : position_(position),
          settings_(settings),
          random_(random),
          progress_(progress),
          onRoot_(onRoot) {}

    // The root: depth 1, the computer to move, the full window. Returns the root's value;
    // bestMove() is then the root's choice, or (0, 0) when the root found no candidate.
    int run() { return node(1, Side::Computer, -WindowBound, WindowBound, 0); }

    // One node. `moveScore` is the listing score of the move that led here; returns the node's
    // value. Every node that lists writes bestMove() when it finishes. The position is left as
    // it was found.
    int node(int depth, Side side, int alpha, int beta, int moveScore) {
        // 1. A leaf: the score of the move that led here, scaled down.
        if (depth == settings_.plies + 1) return moveScore / LeafDivisor;

        // 2. The candidates; the root lists twice as many.
        std::array<Move, MaxMoves> moves;
        std::array<int, MaxMoves> scores;
        const int width = depth == 1 ? settings_.width * 2 : settings_.width;
        const int count = position_.list(side, width, random_, moves.data(), scores.data());
        if (depth == 1 && onRoot_)
            onRoot_(candidateList<Position>(moves.data(), scores.data(), count));

        // Nothing to try (a full board, or every near cell worth -100 or less): valued like a
        // leaf.
        if (count == 0) return moveScore / LeafDivisor;

        // 3. The first candidate completes five: taken at once, nothing tried, no progress.
        if (scores[0] > DecisiveScore) {
            bestMove_ = Position::cellOf(moves[0]);
            const int value = side == Side::Computer ? scores[0] : -scores[0];
            return value / LeafDivisor;
        }

        // 4. The children in order, with progress at the two top depths. A child value past the
        //    other side's bound cuts off the rest, which get the worst value for this side. The
        //    children of a node just above the leaves are leaves, which read nothing: their
        //    stones need not be placed.
        const bool leavesBelow = depth == settings_.plies;
        std::array<int, MaxMoves> childValues;
        for (int k = 0; k < count; ++k) {
            if (depth == 1) progress_.set(k * 100 / count);
            if (depth == 2) progress_.set(progress_.value() + SecondPlyProgress / count);

            if (leavesBelow) {
                childValues[k] = scores[k] / LeafDivisor;
            } else {
                position_.place(moves[k], side);
                childValues[k] = node(depth + 1, other(side), alpha, beta, scores[k]);
                position_.takeBack(moves[k]);
            }

            const int v = childValues[k];
            if (side == Side::Computer) {
                if (v > alpha) alpha = v;
                if (v > beta) {
                    for (int j = k + 1; j < count; ++j) childValues[j] = -WindowBound;
                    break;
                }
            } else {
                if (v < beta) beta = v;
                if (v < alpha) {
                    for (int j = k + 1; j < count; ++j) childValues[j] = WindowBound;
                    break;
                }
            }
        }

        // 5. The best child for this side; the earlier one among equals.
        int chosen = 0;
        for (int k = 1; k < count; ++k) {
            const bool better = side == Side::Computer ? childValues[k] > childValues[chosen]
                                                       : childValues[k] < childValues[chosen];
            if (better) chosen = k;
        }
        bestMove_ = Position::cellOf(moves[chosen]);

        if (depth == 1) progress_.set(100);
        return childValues[chosen];
    }

    CellRef bestMove() const { return bestMove_; }

  private:
    Position& position_;
    SearchSettings settings_;
    Random& random_;
    SearchProgress& progress_;
    RootListener onRoot_;
    CellRef bestMove_;
};

}  // namespace lumora::classic
