// The search's fast evaluation: every playing cell's scorePoint value for both sides, kept up to
// date as stones are placed and taken back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ai/classic/candidates.h"
#include "ai/classic/patterns.h"
#include "game/board.h"

namespace lumora::classic {

// Cells are held on a grid with a margin of five beyond the playing area on every side (columns
// and rows -4..20), so the lines of any playing cell need no bounds test.
inline constexpr int PaddedSide = PlaySide + 2 * 5;  // 25
inline constexpr int PaddedCells = PaddedSide * PaddedSide;
constexpr int paddedId(int column, int row) {
    return (column + 4) * PaddedSide + (row + 4);
}
constexpr int paddedStep(Direction d) {
    return d.dc * PaddedSide + d.dr;
}
constexpr CellRef cellOfId(int id) {
    return {id / PaddedSide - 4, id % PaddedSide - 4};
}

// For every playing cell, the value scorePoint would give it for either side, kept current while
// stones are placed and taken back. Also tracks stones and nearness (the proximity map).
//
// What it keeps, and how a stone taken back restores it: per empty cell, the states of the five
// cells ahead and behind in each direction as either colour's stone there would see them, and
// the packed line scores summed over the four directions. place() notes, before changing them,
// the cells its stone's lines reach (at most 4 x 2 x 5) with their states and values; remove()
// writes those notes back, newest first, so after it every cell holds exactly what it held before
// the stone came. The near and empty masks work alike: one near mask per stone placed, the empty
// bit set again on removal.
class IncrementalEvaluator {
  public:
    IncrementalEvaluator();

    // Takes the stones from `board` (ring included) and the nearness from `proximity`.
    void reset(const BoardGrid& board, const ProximityMap& proximity, bool beginner);

    // A stone of `colour` (CellHuman or CellComputer) onto the empty playing cell `id`, or off it.
    // Stones are taken off in the reverse order of their placing, and never those of the reset.
    void place(int id, int colour);
    void remove(int id);

    // scorePoint's value of the empty playing cell `id` for `side`: 1 for each of the two stones
    // evaluated, their lines, and the bonuses of their threat counters.
    int value(int id, int side) const { return values_[side - 1][bitOf_[id]]; }
    int valueAtBit(int bit, int side) const { return values_[side - 1][bit]; }
    int stone(int id) const { return stone_[id]; }

    // Cells as bits, 16 to a column, bit 16 * (column - 1) + (row - 1), so that ascending bits
    // run in scan order (column by column); bit 15 of each column stays clear.
    static constexpr int MaskWords = 4;
    using Mask = std::array<std::uint64_t, MaskWords>;
    static constexpr int bitOf(int column, int row) { return (column - 1) * 16 + (row - 1); }
    static constexpr int idOfBit(int bit) { return paddedId(1 + bit / 16, 1 + bit % 16); }
    // The near empty playing cells: those a listing values.
    std::uint64_t listableWord(int w) const { return nearBits_[placed_][w] & emptyBits_[w]; }

  private:
    struct CellLines {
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
    void total(int id, const CellLines& cell) {
        for (int s = 0; s < 2; ++s)
            values_[s][bitOf_[id]] =
                2 + (cell.sum[s] >> 12) + (*bonuses_)[cell.sum[s] & ThreatMask];
    }

    void change(int id, int colour);
    void update(int id, int d, bool ahead, int humanDelta, int computerDelta);

    const PackedLineTable& lines_;
    const BonusTable* bonuses_;
    std::array<CellLines, PaddedCells> cells_{};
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
        CellLines cell;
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

}  // namespace lumora::classic
