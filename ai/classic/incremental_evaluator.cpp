#include "ai/classic/incremental_evaluator.h"

#include <algorithm>
#include <bit>

namespace lumora::classic {

namespace {

constexpr std::array<int, 4> Steps{paddedStep(LineDirections[0]), paddedStep(LineDirections[1]),
                                   paddedStep(LineDirections[2]), paddedStep(LineDirections[3])};

// How a cell holding `cell` looks from a stone of colour `own`, as the line walk treats it.
int seenAs(int cell, int own) {
    if (cell == CellBorder || cell == 3 - own) return SeenBlocked;
    return cell == CellEmpty ? SeenEmpty : SeenOwn;
}

}  // namespace

IncrementalEvaluator::IncrementalEvaluator()
    : lines_(sharedPackedLines()),
      bonuses_(&sharedBonuses(true)),
      saved_(new Saved[static_cast<std::size_t>(MaxMoves) * LineCellsChanged]) {
    bitOf_.fill(-1);
    // A step along direction d moves the position by one: the padded row, or the padded column
    // where the direction keeps to one row. The line's key is what stays the same along it.
    for (int c = 0; c < PaddedSide; ++c) {
        for (int r = 0; r < PaddedSide; ++r) {
            for (int d = 0; d < 4; ++d) {
                const Direction dir = LineDirections[d];
                const int id = c * PaddedSide + r;
                positionOf_[d][id] = static_cast<std::uint8_t>(dir.dr == 0 ? c : r);
                lineOf_[d][id] = static_cast<std::uint8_t>(dir.dr == 0 ? r : c - dir.dc * r + 24);
            }
        }
    }
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            const int bit = bitOf(c, r);
            bitOf_[paddedId(c, r)] = static_cast<std::int16_t>(bit);
            // Rows r - 2 .. r + 2 of the playing area, in each of columns c - 2 .. c + 2.
            const std::uint64_t rows = (std::uint64_t{0x1F} << (r - 1) >> 2) & 0x7FFF;
            for (int near = std::max(1, c - 2); near <= std::min(PlaySide, c + 2); ++near)
                square_[bit][(near - 1) / 4] |= rows << (16 * ((near - 1) % 4));
        }
    }
}

void IncrementalEvaluator::reset(const BoardGrid& board, const ProximityMap& proximity,
                                 bool beginner) {
    bonuses_ = &sharedBonuses(beginner);
    // Beyond the ring nothing is ever walked to; it counts as blocked like the ring.
    stone_.fill(CellBorder);
    for (int c = 0; c < BoardSide; ++c)
        for (int r = 0; r < BoardSide; ++r) stone_[paddedId(c, r)] = board[c][r];
    placed_ = 0;
    savedCount_ = 0;
    nearBits_[0] = {};
    emptyBits_ = {};
    lineEmpty_ = {};
    // Only playing cells are ever valued. Elsewhere the neighbourhoods start empty; each digit
    // then only ever moves between empty and the state of the stone placed there, so every
    // neighbourhood stays a valid table index.
    cells_.fill(CellLines{});
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            const int id = paddedId(c, r);
            const int bit = bitOf_[id];
            if (proximity.at(c, r) != 0) nearBits_[0][bit / 64] |= std::uint64_t{1} << (bit % 64);
            if (stone_[id] == CellEmpty) {
                emptyBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
                setEmpty(id, true);
            }
            CellLines& cell = cells_[id];
            for (int own = CellHuman; own <= CellComputer; ++own) {
                for (int d = 0; d < 4; ++d) {
                    int ahead = 0;
                    int behind = 0;
                    for (int k = 1; k <= NeighbourhoodReach; ++k) {
                        ahead += seenAs(stone_[id + k * Steps[d]], own) * NeighbourhoodDigit[k - 1];
                        behind +=
                            seenAs(stone_[id - k * Steps[d]], own) * NeighbourhoodDigit[k - 1];
                    }
                    cell.ahead[own - 1][d] = static_cast<std::uint8_t>(ahead);
                    cell.behind[own - 1][d] = static_cast<std::uint8_t>(behind);
                }
            }
            for (int s = 0; s < 2; ++s) {
                // The side's own stone on the cell is scored as attack, the other's as defence.
                for (int d = 0; d < 4; ++d)
                    cell.sum[s] += lines_.at(cell.ahead[s][d], cell.behind[s][d]).attack +
                                   lines_.at(cell.ahead[1 - s][d], cell.behind[1 - s][d]).defence;
            }
            total(id, cell);
        }
    }
}

inline void IncrementalEvaluator::update(int id, int d, bool ahead, int humanDelta,
                                         int computerDelta) {
    CellLines& cell = cells_[id];
    auto& human = ahead ? cell.ahead[0][d] : cell.behind[0][d];
    auto& computer = ahead ? cell.ahead[1][d] : cell.behind[1][d];
    const int otherHuman = ahead ? cell.behind[0][d] : cell.ahead[0][d];
    const int otherComputer = ahead ? cell.behind[1][d] : cell.ahead[1][d];
    const int oldHuman = human;
    const int oldComputer = computer;
    human = static_cast<std::uint8_t>(oldHuman + humanDelta);
    computer = static_cast<std::uint8_t>(oldComputer + computerDelta);
    const auto line = [this, ahead](int state, int other) -> const PackedLine& {
        return ahead ? lines_.at(state, other) : lines_.at(other, state);
    };
    const PackedLine& h0 = line(oldHuman, otherHuman);
    const PackedLine& h1 = line(human, otherHuman);
    const PackedLine& c0 = line(oldComputer, otherComputer);
    const PackedLine& c1 = line(computer, otherComputer);
    cell.sum[0] += h1.attack - h0.attack + c1.defence - c0.defence;
    cell.sum[1] += c1.attack - c0.attack + h1.defence - h0.defence;
    total(id, cell);
}

void IncrementalEvaluator::change(int id, int colour) {
    // The digit of this cell in its neighbours' lines, as a human stone and as a computer stone
    // would see it.
    const int asHuman = colour == CellHuman ? SeenOwn : SeenBlocked;
    const int asComputer = colour == CellComputer ? SeenOwn : SeenBlocked;
    // Only the empty cells within five steps change. Cells that hold a stone are left as they
    // are: stones are taken back in the reverse order of their placing, so such a cell is
    // emptied only after this stone is gone again, and then its lines are as they were. That
    // also leaves out the ring and the margin, which never count as empty. (A playing cell is at
    // least five positions from either end of its lines.)
    for (int d = 0; d < 4; ++d) {
        const int step = Steps[d];
        const std::uint32_t line = lineEmpty_[d][lineOf_[d][id]];
        const int position = positionOf_[d][id];
        // Cell id is the cell at distance k ahead of the cell k steps back (bit 5 - k here) ...
        for (std::uint32_t back = line >> (position - 5) & 0x1F; back != 0; back &= back - 1) {
            const int k = 5 - std::countr_zero(back);
            const int q = id - k * step;
            const int digit = NeighbourhoodDigit[k - 1];
            save(q);
            update(q, d, true, asHuman * digit, asComputer * digit);
        }
        // ... and the cell at distance k behind the cell k steps ahead (bit k - 1 here).
        for (std::uint32_t forth = line >> (position + 1) & 0x1F; forth != 0; forth &= forth - 1) {
            const int k = 1 + std::countr_zero(forth);
            const int q = id + k * step;
            const int digit = NeighbourhoodDigit[k - 1];
            save(q);
            update(q, d, false, asHuman * digit, asComputer * digit);
        }
    }
}

void IncrementalEvaluator::place(int id, int colour) {
    stone_[id] = colour;
    setEmpty(id, false);
    const int bit = bitOf_[id];
    emptyBits_[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
    for (int w = 0; w < MaskWords; ++w)
        nearBits_[placed_ + 1][w] = nearBits_[placed_][w] | square_[bit][w];
    savedStart_[placed_] = savedCount_;
    ++placed_;
    change(id, colour);
}

void IncrementalEvaluator::remove(int id) {
    // The cells the stone changed get back what they held before it came.
    --placed_;
    for (int i = savedCount_; i-- > savedStart_[placed_];) {
        const Saved& saved = saved_[i];
        cells_[saved.id] = saved.cell;
        values_[0][saved.bit] = saved.value[0];
        values_[1][saved.bit] = saved.value[1];
    }
    savedCount_ = savedStart_[placed_];
    stone_[id] = CellEmpty;
    setEmpty(id, true);
    emptyBits_[bitOf_[id] / 64] |= std::uint64_t{1} << (bitOf_[id] % 64);
}

}  // namespace lumora::classic
