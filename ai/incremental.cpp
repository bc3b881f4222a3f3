#include "ai/incremental.h"

#include <algorithm>
#include <bit>
#include <random>

#include "ai/evaluate.h"
#include "ai/search.h"

namespace lumora {

namespace {

constexpr int WindowBound = 10000;   // the root's window, and the filler for untried children
constexpr int DecisiveScore = 2499;  // above this the side to move completes five
constexpr int PickStart = -100;      // the start of every pick, and the mark of a picked cell
constexpr int StrongValue = 350;

constexpr std::array<int, 4> Steps{PaddedStep(LineDirections[0]), PaddedStep(LineDirections[1]),
                                   PaddedStep(LineDirections[2]), PaddedStep(LineDirections[3])};

// How a cell holding `cell` looks from a stone of colour `own`, as the line walk treats it.
int Seen(int cell, int own) {
    if (cell == CellBorder || cell == 3 - own) return SeenBlocked;
    return cell == CellEmpty ? SeenEmpty : SeenOwn;
}

int ColumnOf(int id) {
    return id / PaddedSide - 4;
}
int RowOf(int id) {
    return id % PaddedSide - 4;
}

}  // namespace

IncrementalEvaluator::IncrementalEvaluator()
    : lines_(SharedPackedLines()),
      bonuses_(&SharedBonuses(true)),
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
            const int bit = BitOf(c, r);
            bitOf_[PaddedId(c, r)] = static_cast<std::int16_t>(bit);
            // Rows r - 2 .. r + 2 of the playing area, in each of columns c - 2 .. c + 2.
            const std::uint64_t rows = (std::uint64_t{0x1F} << (r - 1) >> 2) & 0x7FFF;
            for (int near = std::max(1, c - 2); near <= std::min(PlaySide, c + 2); ++near)
                square_[bit][(near - 1) / 4] |= rows << (16 * ((near - 1) % 4));
        }
    }
}

void IncrementalEvaluator::reset(const BoardGrid& board, const ProximityMap& proximity,
                                 bool beginner) {
    bonuses_ = &SharedBonuses(beginner);
    // Beyond the ring nothing is ever walked to; it counts as blocked like the ring.
    stone_.fill(CellBorder);
    for (int c = 0; c < BoardSide; ++c)
        for (int r = 0; r < BoardSide; ++r) stone_[PaddedId(c, r)] = board[c][r];
    placed_ = 0;
    savedCount_ = 0;
    nearBits_[0] = {};
    emptyBits_ = {};
    lineEmpty_ = {};
    // Only playing cells are ever valued. Elsewhere the neighbourhoods start empty; each digit
    // then only ever moves between empty and the state of the stone placed there, so every
    // neighbourhood stays a valid table index.
    cells_.fill(Cell{});
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            const int id = PaddedId(c, r);
            const int bit = bitOf_[id];
            if (proximity.at(c, r) != 0) nearBits_[0][bit / 64] |= std::uint64_t{1} << (bit % 64);
            if (stone_[id] == CellEmpty) {
                emptyBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
                setEmpty(id, true);
            }
            Cell& cell = cells_[id];
            for (int own = CellHuman; own <= CellComputer; ++own) {
                for (int d = 0; d < 4; ++d) {
                    int ahead = 0;
                    int behind = 0;
                    for (int k = 1; k <= NeighbourhoodReach; ++k) {
                        ahead += Seen(stone_[id + k * Steps[d]], own) * NeighbourhoodDigit[k - 1];
                        behind += Seen(stone_[id - k * Steps[d]], own) * NeighbourhoodDigit[k - 1];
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
    Cell& cell = cells_[id];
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

FastSearch::FastSearch() {
    for (int bit = 0; bit < IncrementalEvaluator::MaskWords * 64; ++bit)
        idOfBit_[bit] = bit % 16 < PlaySide ? IncrementalEvaluator::IdOfBit(bit) : 0;
}

void FastSearch::prepare(const BoardGrid& board, const ProximityMap& proximity, bool beginner) {
    eval_.reset(board, proximity, beginner);
}

int FastSearch::pick(int side, int width, Random& random, int* ids, int* scores) {
    // Valuing has no effect of its own, so with no picks to make nothing is done.
    if (width <= 0) return 0;
    const auto draw = [&random] { return DrawTakes(random); };

    // One scan: a cell level with the running best draws, a cell above it takes over. The scan
    // notes these events in order (index * 2, plus 1 for a takeover) for the next one.
    int events = 0;
    int best = PickStart;
    int chosen = -1;
    int first = -1;  // the last takeover: the first cell holding the scan's best
    const auto see = [&](int i, int v) {
        if (v < best) return;
        if (v > best) {
            best = v;
            chosen = first = i;
            events_[events++] = i * 2 + 1;
        } else {
            if (draw()) chosen = i;
            events_[events++] = i * 2;
        }
    };
    // Replays the last scan's events before cell `from`, with fresh draws: a scan meets the same
    // values there when the last pick took the first cell of its best.
    const auto replayBefore = [&](int from) {
        best = PickStart;
        chosen = first = -1;
        int e = 0;
        for (; e < events && events_[e] >> 1 < from; ++e) {
            const int i = events_[e] >> 1;
            if (events_[e] & 1) {
                best = scanValues_[i];
                chosen = first = i;
            } else if (draw()) {
                chosen = i;
            }
        }
        events = e;
    };

    // The near empty cells in scan order, column by column, and the first pick's scan along.
    // The cells left out hold -10000 in a full scan, which never equals or beats the running
    // best of a pick, so they never draw.
    // Should the first pick take the first cell of its best, the second scan finds -100 there
    // and goes on from the best before it: it then takes over and draws at the later
    // cells that reach its own running best. The first scan notes those cells (`chain_`) along,
    // starting anew at each takeover; `reach` is the second scan's running best.
    int reach = PickStart;
    int chained = 0;
    int n = 0;
    for (int w = 0; w < IncrementalEvaluator::MaskWords; ++w) {
        for (std::uint64_t bits = eval_.listableWord(w); bits != 0; bits &= bits - 1) {
            const int bit = w * 64 + std::countr_zero(bits);
            const int v = eval_.valueAtBit(bit, side);
            scanBits_[n] = bit;
            scanValues_[n] = v;
            // reach <= best, so most cells stop at the first test.
            if (v >= reach) {
                if (v > best) {
                    reach = best;
                    chained = 0;
                } else {
                    chain_[chained++] = n;
                    reach = v;
                }
                see(n, v);
            }
            ++n;
        }
    }

    int count = 0;
    bool strong = false;
    for (int p = 0; p < width; ++p) {
        if (p > 0 && chosen != first) {
            // The last pick drew a cell level with one before it. Now that cell is at -100 and
            // so below the best: the scan meets the same values, so it takes over and draws at
            // the same cells but that one. The events are replayed, with fresh draws.
            const int from = chosen;
            best = PickStart;
            chosen = -1;
            int kept = 0;
            for (int e = 0; e < events; ++e) {
                const int i = events_[e] >> 1;
                if (i == from) continue;
                events_[kept++] = events_[e];
                if (events_[e] & 1) {
                    best = scanValues_[i];
                    chosen = first = i;
                } else if (draw()) {
                    chosen = i;
                }
            }
            events = kept;
        } else if (p == 1) {
            // The first pick took the first cell of its best: the events before it are replayed,
            // the -100 now there draws if nothing before it was better, and the noted cells after
            // it give the rest.
            const int from = chosen;
            replayBefore(from);
            if (best == PickStart) see(from, PickStart);
            for (int c = 0; c < chained; ++c) see(chain_[c], scanValues_[chain_[c]]);
        } else if (p > 0) {
            // The last pick took the first cell of its best. Before that cell, this scan meets
            // the same values as the last one, so it takes over and draws at the same cells:
            // those events are replayed, with fresh draws, and the scan goes on from that cell.
            const int from = chosen;
            replayBefore(from);
            for (int i = from; i < n; ++i) see(i, scanValues_[i]);
        }
        if (best == PickStart) break;
        scanValues_[chosen] = PickStart;
        if (best > StrongValue) strong = true;
        if (strong && best <= StrongValue) continue;
        ids[count] = idOfBit_[scanBits_[chosen]];
        scores[count] = best;
        ++count;
    }
    return count;
}

void FastSearch::list(int side, int width, Random& random, CandidateList& out) {
    std::array<int, MaxMoves> ids;
    std::array<int, MaxMoves> scores;
    out.CandidateCount = pick(side, width, random, ids.data(), scores.data());
    for (int k = 0; k < out.CandidateCount; ++k) {
        out.CandidateColumns[k + 1] = ColumnOf(ids[k]);
        out.CandidateRows[k + 1] = RowOf(ids[k]);
        out.CandidateScores[k + 1] = scores[k];
    }
}

int FastSearch::run(ComputerPlayer& player, Random& random, SearchDisplay& display) {
    player_ = &player;
    random_ = &random;
    display_ = &display;
    level_ = player.SearchLevel;
    width_ = player.CandidateWidth;
    eval_.reset(player.SearchBoard, player.Proximity, player.Beginner);
    int value = 0;
    node(1, CellComputer, -WindowBound, WindowBound, value);
    return value;
}

void FastSearch::node(int depth, int side, int alpha, int beta, int& value) {
    if (depth == level_ + 1) {
        value /= 100;
        return;
    }

    // A list has at most one entry per playing cell; picks past the last cell find nothing.
    std::array<int, MaxMoves> ids;
    std::array<int, MaxMoves> scores;
    const int count =
        pick(side, depth == 1 ? width_ * 2 : width_, *random_, ids.data(), scores.data());
    if (depth == 1 && player_->RootListed) {
        CandidateList listed;
        listed.CandidateCount = count;
        for (int k = 0; k < count; ++k) {
            listed.CandidateColumns[k + 1] = ColumnOf(ids[k]);
            listed.CandidateRows[k + 1] = RowOf(ids[k]);
            listed.CandidateScores[k + 1] = scores[k];
        }
        player_->RootListed(listed);
    }
    if (count == 0) {
        value /= 100;
        return;
    }

    if (scores[0] > DecisiveScore) {
        player_->BestMove = {ColumnOf(ids[0]), RowOf(ids[0])};
        value = side == CellComputer ? scores[0] : -scores[0];
        value /= 100;
        return;
    }

    // The children of a node just above the leaves are leaves, which read nothing: their
    // stones need not be placed.
    const bool leavesBelow = depth == level_;
    std::array<int, MaxMoves> childValues;
    for (int k = 0; k < count; ++k) {
        if (depth == 1) display_->setProgress(k * 100 / count);
        if (depth == 2) display_->setProgress(display_->progress() + 10 / count);

        childValues[k] = scores[k];
        if (leavesBelow) {
            childValues[k] /= 100;
        } else {
            eval_.place(ids[k], side);
            node(depth + 1, 3 - side, alpha, beta, childValues[k]);
            eval_.remove(ids[k]);
        }

        const int v = childValues[k];
        if (side == CellComputer) {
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

    int chosen = 0;
    for (int k = 1; k < count; ++k) {
        const bool better = side == CellComputer ? childValues[k] > childValues[chosen]
                                                 : childValues[k] < childValues[chosen];
        if (better) chosen = k;
    }
    player_->BestMove = {ColumnOf(ids[chosen]), RowOf(ids[chosen])};
    value = childValues[chosen];

    if (depth == 1) display_->setProgress(100);
}

}  // namespace lumora
