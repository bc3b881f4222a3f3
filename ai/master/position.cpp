#include "ai/master/position.h"

#include <algorithm>

#include "ai/master/cell_values.h"
#include "ai/master/split_mix.h"

namespace lumora::master {
void Position::reset(int size, Rule rule) {
    size_ = std::clamp(size, MinEngineBoardSize, MaxEngineBoardSize);
    rule_ = rule;
    table_ = shapeTable(rule);
    renju_ = rule == Rule::Renju;
    combine_ = {combineTable(renju_), combineTable(false)};
    chooseLearnedTables();
    lineClasses_ = eval::lineClassTable();
    chooseSums();
    side_ = Colour::Black;
    stones_ = 0;
    hash_ = 0;
    rect_ = {0, size_ - 1, 0, size_ - 1};
    std::uint64_t seed = 0x4c756d6f7261ull;
    for (auto& colour : zobrist_)
        for (auto& z : colour) z = splitMix(seed);
    cells_.fill(KeyWall);
    near_.fill(0);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) cells_[index(x, y)] = KeyEmpty;
    totals_ = {0, 0};
    learned_ = {};
    for (auto& counts : kindCount_) counts.fill(0);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const int i = index(x, y);
            for (int d = 0; d < 4; ++d)
                keys_[d][i] = lineKey([&](int k) { return cells_[i + k * DirOffset[d]]; });
            recompute(i);
            account(i, +1);
        }
    if (networkOn_) countNetwork();
    checkInvariant();
}

void Position::chooseSums() {
    const bool network = evaluation_ == Evaluation::Network ||
                         (evaluation_ == Evaluation::Standard && rule_ != Rule::Renju);
    networkOn_ = network && size_ == eval::NetworkBoardSize;
    learnedOn_ = evaluation_ == Evaluation::Learned || evaluation_ == Evaluation::Features ||
                 ((evaluation_ == Evaluation::Network || evaluation_ == Evaluation::Standard) &&
                  !networkOn_);
    learnedLive_ = learnedOn_ && learnedPaused_ == 0;
    networkLive_ = networkOn_ && learnedPaused_ == 0;
}

void Position::countNetwork() {
    network_.clear();
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // Every cell, the stones' too: a stone's cell keeps its vector until it is taken
            // back, when its keys are again those it had when the stone was placed.
            const int i = index(x, y);
            network_.setCell(i, networkRows(i));
            if (cells_[i] == KeyEmpty) network_.count(i, +1);
        }
}

void Position::recompute(int i) {
    for (int d = 0; d < 4; ++d) lineShapes(i, d);
    combine(i);
}

inline void Position::lineShapes(int i, int d) {
    const std::uint8_t both = table_[keys_[d][i]];
    shapes_[0][i][d] = both & 15;
    shapes_[1][i][d] = both >> 4;
}

inline void Position::combine(int i) {
    for (int c = 0; c < 2; ++c) {
        combination_[c][i] = static_cast<std::uint16_t>(combinationOf(shapes_[c][i]));
        const CellValue& r = combine_[c][combination_[c][i]];
        kind_[c][i] = r.kind;
        score_[c][i] = r.score;
    }
    if (learnedOn_) combineLearned(i);
}

inline void Position::combineLearned(int i) {
    for (int c = 0; c < 2; ++c) learnedCell_[c][i] = learnedCombine_[c][combination_[c][i]];
}

void Position::chooseLearnedTables() {
    if (evaluation_ == Evaluation::Features)
        learnedCombine_ = {featureTable(renju_), featureTable(false)};
    else
        learnedCombine_ = {learnedTable(rule_, Colour::Black), learnedTable(rule_, Colour::White)};
}

void Position::setEvaluation(Evaluation evaluation) {
    evaluation_ = evaluation;
    chooseSums();
    if (!table_) return;  // before the first reset, which counts everything
    chooseLearnedTables();
    if (networkOn_) countNetwork();
    if (!learnedOn_) {
        checkInvariant();
        return;
    }
    learned_ = {};
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const int i = index(x, y);
            if (cells_[i] != KeyEmpty) continue;
            combineLearned(i);
            for (int c = 0; c < 2; ++c) {
                learned_[c][0] += learnedCell_[c][i].mover;
                learned_[c][1] += learnedCell_[c][i].waiter;
            }
        }
    checkInvariant();
}

void Position::account(int i, int sign) {
    for (int c = 0; c < 2; ++c) {
        totals_[c] += sign * score_[c][i];
        kindCount_[c][kind_[c][i]] += sign;
    }
    if (learnedLive_)
        for (int c = 0; c < 2; ++c) {
            learned_[c][0] += sign * learnedCell_[c][i].mover;
            learned_[c][1] += sign * learnedCell_[c][i].waiter;
        }
    if (networkLive_) network_.count(i, sign);
}

template <Position::Sums Kept>
inline void Position::refresh(int i, int dir, SumChanges& sums) {
    const std::uint8_t both = table_[keys_[dir][i]];
    for (int c = 0; c < 2; ++c) {
        // Most stones change the shapes of only some of the cells they reach, and mostly for
        // one colour.
        const std::uint8_t shape = c ? both >> 4 : both & 15;
        auto& s = shapes_[c][i];
        if (s[dir] == shape) continue;
        const int key = combination_[c][i] + (shape - s[dir]) * CombinationWeight[dir];
        combination_[c][i] = static_cast<std::uint16_t>(key);
        s[dir] = shape;
        std::uint8_t kind;
        std::int16_t score;
        if constexpr (Kept == Sums::Learned) {
            const LearnedValue& l = learnedCombine_[c][key];
            kind = l.kind;
            score = l.score;
            sums.learned[c][0] += l.mover - learnedCell_[c][i].mover;
            sums.learned[c][1] += l.waiter - learnedCell_[c][i].waiter;
            learnedCell_[c][i] = l;
        } else {
            const CellValue& r = combine_[c][key];
            kind = r.kind;
            score = r.score;
        }
        sums.totals[c] += score - score_[c][i];
        score_[c][i] = score;
        if (kind == kind_[c][i]) continue;  // mostly: a shape changed, not what the cell makes
        --kindCount_[c][kind_[c][i]];
        ++kindCount_[c][kind];
        kind_[c][i] = kind;
    }
}

template <Position::Sums Kept>
void Position::refreshLines(int i, std::uint32_t c, bool placed) {
    // The sums change in locals, not through the members, which the stores to the cells' fields
    // would otherwise make the compiler load and store again at every cell.
    SumChanges sums{};
    // The network's changes, applied together at the end: each cell lies on one line through i.
    std::array<eval::NetworkChange, 8 * LineReach> changes;
    int changed = 0;
    const int rule = static_cast<int>(rule_);
    // Out from the stone each way to the edge of the board: the keys of the cells off it are
    // never read. A stone taken back subtracts its code (modulo 2^32, as unsigned sums do).
    const std::uint32_t change = placed ? c : 0u - c;
    const auto step = [&](int j, int d, int distance, std::uint32_t weight) {
        const std::uint32_t before = keys_[d][j];
        const std::uint32_t after = before + change * weight;
        keys_[d][j] = after;
        if (cells_[j] != KeyEmpty) return;
        if constexpr (Kept == Sums::Network) {
            // The shapes before the refresh are the cell's own; a stone five away changes the
            // shapes at most, not the line's class, which reads four cells a side.
            const auto shapeFrom = static_cast<std::uint16_t>(eval::shapeRow(
                rule, static_cast<std::uint8_t>(shapes_[0][j][d] | shapes_[1][j][d] << 4)));
            refresh<Kept>(j, d, sums);
            const auto shapeTo = static_cast<std::uint16_t>(eval::shapeRow(
                rule, static_cast<std::uint8_t>(shapes_[0][j][d] | shapes_[1][j][d] << 4)));
            if (distance == LineReach) {
                if (shapeFrom != shapeTo)
                    changes[changed++] = {static_cast<std::int16_t>(j), 0, 0, shapeFrom, shapeTo};
                return;
            }
            changes[changed++] = {static_cast<std::int16_t>(j),
                                  static_cast<std::uint16_t>(eval::lineRow(lineClasses_, before)),
                                  static_cast<std::uint16_t>(eval::lineRow(lineClasses_, after)),
                                  shapeFrom, shapeTo};
        } else {
            refresh<Kept>(j, d, sums);
        }
    };
    for (int d = 0; d < 4; ++d) {
        const int off = DirOffset[d];
        for (int k = 1; k <= LineReach; ++k) {
            const int j = i + k * off;
            if (cells_[j] == KeyWall) break;
            step(j, d, k, keyWeight(-k));
        }
        for (int k = 1; k <= LineReach; ++k) {
            const int j = i - k * off;
            if (cells_[j] == KeyWall) break;
            step(j, d, k, keyWeight(k));
        }
    }
    for (int colour = 0; colour < 2; ++colour) {
        totals_[colour] += sums.totals[colour];
        if constexpr (Kept == Sums::Learned) {
            learned_[colour][0] += sums.learned[colour][0];
            learned_[colour][1] += sums.learned[colour][1];
        }
    }
    if constexpr (Kept == Sums::Network) network_.apply(changes.data(), changed);
}

void Position::refreshAllLines(int i, std::uint32_t c, bool placed) {
    if (learnedLive_)
        refreshLines<Sums::Learned>(i, c, placed);
    else if (networkLive_)
        refreshLines<Sums::Network>(i, c, placed);
    else
        refreshLines<Sums::HandSet>(i, c, placed);
}

void Position::play(int i) {
    const Colour colour = side_;
    const auto c = static_cast<std::uint32_t>(colour);
    stack_[stones_] = {i, rect_};
    account(i, -1);
    cells_[i] = static_cast<std::uint8_t>(c);
    refreshAllLines(i, c, true);
    const Point p = point(i);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) ++near_[i + dy * Stride + dx];
    if (stones_ == 0) {
        rect_ = {p.x, p.x, p.y, p.y};
    } else {
        rect_.x0 = std::min(rect_.x0, p.x);
        rect_.x1 = std::max(rect_.x1, p.x);
        rect_.y0 = std::min(rect_.y0, p.y);
        rect_.y1 = std::max(rect_.y1, p.y);
    }
    // Keep the two-cell margin inside the board.
    rect_.x0 = std::max(0, std::min(rect_.x0, p.x - 2));
    rect_.y0 = std::max(0, std::min(rect_.y0, p.y - 2));
    rect_.x1 = std::min(size_ - 1, std::max(rect_.x1, p.x + 2));
    rect_.y1 = std::min(size_ - 1, std::max(rect_.y1, p.y + 2));
    hash_ ^= zobrist_[slot(colour)][i];
    ++stones_;
    side_ = other(colour);
    checkInvariant();
}

void Position::undo() {
    --stones_;
    const int i = stack_[stones_].move;
    rect_ = stack_[stones_].rect;
    const auto colour = static_cast<Colour>(cells_[i]);
    const auto c = static_cast<std::uint32_t>(colour);
    side_ = colour;
    hash_ ^= zobrist_[slot(colour)][i];
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) --near_[i + dy * Stride + dx];
    cells_[i] = KeyEmpty;
    refreshAllLines(i, c, false);
    // The cell's own keys never changed while it was taken, so its values are as before.
    account(i, +1);
    checkInvariant();
}

LineResult Position::lineResult(int i) const {
    const int c = cells_[i];
    LineResult result = LineResult::None;
    for (int d = 0; d < 4; ++d) {
        int run = 1;
        for (int j = i + DirOffset[d]; cells_[j] == c; j += DirOffset[d]) ++run;
        for (int j = i - DirOffset[d]; cells_[j] == c; j -= DirOffset[d]) ++run;
        result =
            strongerResult(rule_, result, lumora::lineResult(rule_, static_cast<Colour>(c), run));
    }
    return result;
}

Foul Position::foul(int i) {
    const Kind k = kind(Colour::Black, i);
    if (!renju_ || !empty(i) || k == MakesFive) return Foul::None;
    const std::array<std::uint8_t, 4> shapes = shapes_[slot(Colour::Black)][i];
    if (k == Forbid) {
        for (const std::uint8_t s : shapes)
            if (s == Overline) return Foul::Overline;
        return Foul::DoubleFour;
    }
    if (!threeCandidate(i)) return Foul::None;

    // Two lines or more of this cell would be threes if the cell that makes each a straight
    // four is itself allowed, with this stone on the board: count those.
    const Colour saved = side_;
    side_ = Colour::Black;
    play(i);
    int threes = 0;
    for (int d = 0; d < 4 && threes < 2; ++d) {
        if (shapes[d] != Flex3) continue;
        const int off = DirOffset[d];
        for (int sign = -1; sign <= 1; sign += 2) {
            bool real = false;
            // Out along the line over black stones; the four's empty cell must join this stone.
            for (int j = i + sign * off, steps = 1; steps <= 3; j += sign * off, ++steps) {
                if (cells_[j] == static_cast<int>(Colour::Black)) continue;
                if (cells_[j] == KeyEmpty && shape(Colour::Black, j, d) == Flex4 &&
                    foul(j) == Foul::None)
                    real = true;
                break;
            }
            if (real) {
                ++threes;
                break;
            }
        }
    }
    undo();
    side_ = saved;
    return threes >= 2 ? Foul::DoubleThree : Foul::None;
}

int Position::onlyCellNearLastStone(Colour colour, Kind k) const {
    if (stones_ == 0) return -1;
    const int last = stack_[stones_ - 1].move;
    for (const int off : DirOffset)
        for (int step = -(LineReach - 1); step < LineReach; ++step) {
            const int j = last + step * off;
            if (cells_[j] == KeyEmpty && kind_[slot(colour)][j] == k) return j;
        }
    return -1;
}

int Position::findLegal(Colour colour, Kind k) {
    const int total = kindCount_[slot(colour)][k];
    if (total == 0) return -1;
    if (total == 1)
        if (const int j = onlyCellNearLastStone(colour, k); j >= 0)
            return legal(colour, j) ? j : -1;
    for (int y = rect_.y0; y <= rect_.y1; ++y)
        for (int x = rect_.x0; x <= rect_.x1; ++x) {
            const int i = index(x, y);
            if (cells_[i] == KeyEmpty && kind_[slot(colour)][i] == k && legal(colour, i)) return i;
        }
    return -1;
}

int Position::findKind(Colour colour, Kind k, int* out, int max) const {
    int n = 0;
    const int total = kindCount_[slot(colour)][k];
    if (total == 0) return 0;
    if (total == 1 && max >= 1)
        if (const int j = onlyCellNearLastStone(colour, k); j >= 0) {
            out[0] = j;
            return 1;
        }
    for (int y = rect_.y0; y <= rect_.y1; ++y)
        for (int x = rect_.x0; x <= rect_.x1; ++x) {
            const int i = index(x, y);
            if (cells_[i] == KeyEmpty && kind_[slot(colour)][i] == k) {
                if (n < max) out[n] = i;
                ++n;
                if (n >= max) return n;
            }
        }
    return n;
}

}  // namespace lumora::master
