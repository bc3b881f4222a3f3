// The search's fast path: cell values kept up to date as stones come and go, a candidate listing
// that reads them, and a search node that uses both. Every value, list, random draw, progress
// value and move is the same as the plain evaluation and search give.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "ai/candidates.h"
#include "ai/patterns.h"
#include "game/board.h"

namespace lumora {

class ComputerPlayer;
class SearchDisplay;

// The draw of every cell level with a pick's running best: a std::uniform_int_distribution<int>(0,
// 9) value of 8 or 9 moves the choice there. The draws are the bulk of a listing's calls, so with
// the libstdc++ that computes that distribution on a 32-bit engine by Lemire's multiply-and-reject
// method, the same computation is done here inline: the same engine calls and the same result.
// (The cross-check tests compare it with the library's distribution.)
inline bool DrawTakes(Random& random) {
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11
    static_assert(Random::min() == 0 && Random::max() == 0xFFFFFFFFu);
    constexpr std::uint32_t range = 10;
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(random())} * range;
    if (static_cast<std::uint32_t>(product) < range) {
        // Rejects the few low products that would favour small results (2^32 mod 10 of them).
        constexpr std::uint32_t threshold = -range % range;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t{static_cast<std::uint32_t>(random())} * range;
    }
    return (product >> 32) >= 8;
#else
    return std::uniform_int_distribution<int>(0, 9)(random) >= 8;
#endif
}

// Cells are held on a grid with a margin of five beyond the playing area on every side (columns
// and rows -4..20), so the lines of any playing cell need no bounds test.
inline constexpr int PaddedSide = PlaySide + 2 * 5;  // 25
inline constexpr int PaddedCells = PaddedSide * PaddedSide;
constexpr int PaddedId(int column, int row) {
    return (column + 4) * PaddedSide + (row + 4);
}
constexpr int PaddedStep(Direction d) {
    return d.dc * PaddedSide + d.dr;
}

// For every playing cell, the value ScorePoint would give it for either side, kept current while
// stones are placed and taken back. Also tracks stones and nearness (the proximity map).
class IncrementalEvaluator {
  public:
    IncrementalEvaluator();

    // Takes the stones from `board` (ring included) and the nearness from `proximity`.
    void reset(const BoardGrid& board, const ProximityMap& proximity, bool beginner);

    // A stone of `colour` (CellHuman or CellComputer) onto the empty playing cell `id`, or off it.
    // Stones are taken off in the reverse order of their placing, and never those of the reset.
    void place(int id, int colour);
    void remove(int id);

    // ScorePoint's value of the empty playing cell `id` for `side`: 1 for each of the two stones
    // evaluated, their lines, and the bonuses of their threat counters.
    int value(int id, int side) const { return values_[side - 1][bitOf_[id]]; }
    int valueAtBit(int bit, int side) const { return values_[side - 1][bit]; }
    int stone(int id) const { return stone_[id]; }

    // Cells as bits, 16 to a column, bit 16 * (column - 1) + (row - 1), so that ascending bits
    // run in scan order (column by column); bit 15 of each column stays clear.
    static constexpr int MaskWords = 4;
    using Mask = std::array<std::uint64_t, MaskWords>;
    static constexpr int BitOf(int column, int row) { return (column - 1) * 16 + (row - 1); }
    static constexpr int IdOfBit(int bit) { return PaddedId(1 + bit / 16, 1 + bit % 16); }
    // The near empty playing cells: those a listing values.
    std::uint64_t listableWord(int w) const { return nearBits_[placed_][w] & emptyBits_[w]; }

  private:
    struct Cell {
        // The five cells ahead and the five behind in each direction (states 0..242, digits as
        // in NeighbourhoodDigit), as a human stone (index 0) and as a computer stone (index 1)
        // on this cell would see them.
        std::array<std::array<std::uint8_t, 4>, 2> ahead;
        std::array<std::array<std::uint8_t, 4>, 2> behind;
        // Per side to move, the packed sum over the four directions of the side's own stone
        // scored as attack and the other side's stone scored as defence.
        std::array<std::int32_t, 2> sum;
    };

    // What the sums give, per side to move: 1 for each of the two stones evaluated, their lines,
    // and the bonuses of their threat counters. Kept by bit, densely, for the listings.
    void total(int id, const Cell& cell) {
        for (int s = 0; s < 2; ++s)
            values_[s][bitOf_[id]] =
                2 + (cell.sum[s] >> 12) + (*bonuses_)[cell.sum[s] & ThreatMask];
    }

    void change(int id, int colour);
    void update(int id, int d, bool ahead, int humanDelta, int computerDelta);

    const PackedLineTable& lines_;
    const BonusTable* bonuses_;
    std::array<Cell, PaddedCells> cells_{};
    std::array<std::array<std::int32_t, MaskWords * 64>, 2> values_{};
    std::array<std::int32_t, PaddedCells> stone_{};
    // The near cells with each placed stone, one entry per stone on top of the reset position:
    // a cell is near when the proximity map counted it or a placed stone is at most two columns
    // and two rows away.
    std::array<Mask, MaxMoves + 2> nearBits_{};
    int placed_ = 0;
    // What the cells changed by each placed stone held before, to be put back when it goes.
    static constexpr int LineCellsChanged = 4 * 2 * NeighbourhoodReach;
    struct Saved {
        std::int32_t id;
        std::int32_t bit;
        Cell cell;
        std::array<std::int32_t, 2> value;
    };
    void save(int id) {
        Saved& saved = saved_[savedCount_++];
        const int bit = bitOf_[id];
        saved.id = id;
        saved.bit = bit;
        saved.cell = cells_[id];
        saved.value = {values_[0][bit], values_[1][bit]};
    }
    // Room for every stone of a board, allocated once and left untouched until used.
    std::unique_ptr<Saved[]> saved_;
    int savedCount_ = 0;
    std::array<int, MaxMoves + 1> savedStart_{};
    Mask emptyBits_{};
    // The empty cells once more, by line: per direction, a mask per line with bit p for the cell
    // at position p along it, so that a stone finds the few empty cells its lines reach without
    // looking at the forty cells within five steps.
    static constexpr int LineKeys = 80;
    std::array<std::array<std::uint32_t, LineKeys>, 4> lineEmpty_{};
    std::array<std::array<std::uint8_t, PaddedCells>, 4> lineOf_{};
    std::array<std::array<std::uint8_t, PaddedCells>, 4> positionOf_{};
    void setEmpty(int id, bool empty) {
        for (int d = 0; d < 4; ++d) {
            const std::uint32_t bit = std::uint32_t{1} << positionOf_[d][id];
            if (empty)
                lineEmpty_[d][lineOf_[d][id]] |= bit;
            else
                lineEmpty_[d][lineOf_[d][id]] &= ~bit;
        }
    }
    std::array<Mask, MaskWords * 64> square_{};      // per bit, the 5 x 5 square around it
    std::array<std::int16_t, PaddedCells> bitOf_{};  // -1 off the playing area
};

// The fast search over a ComputerPlayer's state: same nodes, lists, draws, progress and BestMove
// as ComputerPlayer::SearchNode run from the root. Holds its working storage, so nothing is
// allocated per node.
class FastSearch {
  public:
    FastSearch();

    // Searches from the root (depth 1, the computer to move, window -10000..10000) on the
    // player's SearchBoard and Proximity as ChooseComputerMove has set them up; writes BestMove
    // and returns the root's value. SearchBoard, Proximity and CandidateWidth are left as found.
    int run(ComputerPlayer& player, Random& random, SearchDisplay& display);

    // ListCandidates for `side` on the current state (after run() has reset it, or after
    // prepare()).
    void prepare(const BoardGrid& board, const ProximityMap& proximity, bool beginner);
    void list(int side, int width, Random& random, CandidateList& out);

    const IncrementalEvaluator& evaluator() const { return eval_; }

  private:
    // The picks of one listing, best first; returns the count.
    int pick(int side, int width, Random& random, int* ids, int* scores);
    void node(int depth, int side, int alpha, int beta, int& value);

    IncrementalEvaluator eval_;
    ComputerPlayer* player_ = nullptr;
    Random* random_ = nullptr;
    SearchDisplay* display_ = nullptr;
    int level_ = 1;
    int width_ = 3;
    // One listing's near empty cells in scan order (their bits), and their values.
    std::array<int, MaxMoves> scanBits_{};
    std::array<int, MaxMoves> scanValues_{};
    std::array<int, MaxMoves> events_{};  // one scan's draws and takeovers, in scan order
    std::array<int, MaxMoves> chain_{};   // the cells the second scan may meet, in scan order
    std::array<int, IncrementalEvaluator::MaskWords * 64> idOfBit_{};
};

}  // namespace lumora
