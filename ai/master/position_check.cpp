// The position's invariant (position.h) checked against a fresh count from the cells, in builds
// with assertions.
#include "ai/master/position.h"

#include <algorithm>
#include <cassert>

namespace lumora::master {

#ifndef NDEBUG
// Recounts from cells_ everything the position keeps up to date incrementally and asserts that
// both agree, changing nothing but the call counter. The first part covers the stones, their key
// and the scan rectangle; the second goes cell by cell through keys, shapes and values, adding up
// totals that are compared at the end. A mismatch in a cell therefore stops before the sums it
// would spoil.
void Position::checkInvariant() {
    ++changes_;
    if (changes_ > CheckEveryChangeUpTo && changes_ % CheckOneChangeIn != 0) return;

    // 1. The stones, the key of the stones and the rectangle the scans cover.
    int stones = 0;
    std::uint64_t hash = 0;
    Rect box{size_, -1, size_, -1};
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const int i = index(x, y);
            if (cells_[i] == KeyEmpty) continue;
            assert(cells_[i] == static_cast<int>(Colour::Black) ||
                   cells_[i] == static_cast<int>(Colour::White));
            ++stones;
            // Only stones enter the key, so hash_ must not carry the side to move. XOR makes the
            // order of play irrelevant.
            hash ^= zobrist_[cells_[i] - 1][i];
            box = {std::min(box.x0, x), std::max(box.x1, x), std::min(box.y0, y),
                   std::max(box.y1, y)};
        }
    assert(stones == stones_);
    assert(hash == hash_);
    // With no stones the box is still inverted. This one widens by two to the whole board: for
    // size 15, 2..12 becomes 0..14.
    if (stones == 0) box = {2, size_ - 3, 2, size_ - 3};
    assert(rect_.x0 == std::max(0, box.x0 - 2) && rect_.x1 == std::min(size_ - 1, box.x1 + 2));
    assert(rect_.y0 == std::max(0, box.y0 - 2) && rect_.y1 == std::min(size_ - 1, box.y1 + 2));

    // 2. Every cell's line keys and count of near stones; every empty cell's shapes and values,
    // and their sums.
    std::array<int, 2> totals{};
    std::array<std::array<int, 2>, 2> learned{};
    std::array<std::array<int, KindCount>, 2> kindCount{};
    eval::NetworkSum network{};
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const int i = index(x, y);
            int nearStones = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    // The centre is included, so a stone counts itself in its own near_. Near the
                    // edge this reads up to two cells outside the board, which must hold KeyWall
                    // to stay uncounted.
                    const int c = cells_[i + dy * Stride + dx];
                    nearStones += c != KeyEmpty && c != KeyWall;
                }
            assert(near_[i] == nearStones);
            for (int d = 0; d < 4; ++d)
                assert(keys_[d][i] == lineKey([&](int k) { return cells_[i + k * DirOffset[d]]; }));
            // Values under a stone are not compared and may be stale, but the sums must leave them
            // out.
            if (cells_[i] != KeyEmpty) continue;
            if (networkLive_) {
                const eval::NetworkCell fresh = eval::networkCell(networkRows(i));
                assert(network_.cell(i).h == fresh.h);
                // Each cell is clipped before it is added, so the sum cannot be had by clipping a
                // total.
                for (int k = 0; k < eval::NetworkDim; ++k) network[k] += eval::clipped(fresh.h[k]);
            }
            for (const Colour colour : {Colour::Black, Colour::White}) {
                const int c = slot(colour);
                const auto& s = shapes_[c][i];
                for (int d = 0; d < 4; ++d) assert(s[d] == shapeOf(table_, keys_[d][i], colour));
                const int combination = combinationOf(s);
                assert(combination_[c][i] == combination);
                const CellValue& r = combine_[c][combination];
                assert(kind_[c][i] == r.kind && score_[c][i] == r.score);
                totals[c] += r.score;
                if (learnedLive_) {
                    const LearnedValue& l = learnedCombine_[c][combination];
                    assert(learnedCell_[c][i].mover == l.mover &&
                           learnedCell_[c][i].waiter == l.waiter);
                    learned[c][0] += l.mover;
                    learned[c][1] += l.waiter;
                }
                // Every empty cell counts once per colour, whatever its kind, so each colour's
                // counts add up to the number of empty cells.
                ++kindCount[c][r.kind];
            }
        }
    assert(totals == totals_);
    assert(!learnedLive_ || learned == learned_);
    assert(!networkLive_ || network == network_.sum());
    assert(kindCount == kindCount_);
}
#endif  // NDEBUG

}  // namespace lumora::master
