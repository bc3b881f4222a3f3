#include "ai/master/position.h"

#include <algorithm>

namespace lumora::master {
namespace {

// Worth of one line's shape to the side that would place the stone.
constexpr std::array<int, ShapeCount> ShapeValue{0, 1, 3, 6, 18, 20, 70, 80, 400, 3000, 0};

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

namespace {

// Kind and value of a cell from its four line shapes, for every combination of shapes.
using Combined = CellValue;
constexpr int ShapeCombinations = ShapeCount * ShapeCount * ShapeCount * ShapeCount;

Combined Combine(const std::array<int, 4>& shapes) {
    int counts[ShapeCount] = {};
    int value = 0;
    for (int s : shapes) {
        ++counts[s];
        value += ShapeValue[s];
    }
    Kind k = Plain;
    if (counts[Overline])
        k = Forbid;
    else if (counts[Five])
        k = MakesFive;
    else if (counts[Flex4] || counts[Block4] >= 2)
        k = MakesFlex4;
    else if (counts[Block4] && counts[Flex3])
        k = Makes4x3;
    else if (counts[Block4])
        k = MakesBlock4;
    else if (counts[Flex3] >= 2)
        k = MakesFlex3x2;
    else if (counts[Flex3])
        k = MakesFlex3;
    if (k == Forbid)
        value = 0;
    else if (k == MakesFlex4)
        value += 600;
    else if (k == Makes4x3)
        value += 300;
    else if (k == MakesFlex3x2)
        value += 150;
    return {static_cast<std::uint8_t>(k), static_cast<std::int16_t>(std::min(value, 32000))};
}

const Combined* CombineTable() {
    static const auto table = [] {
        std::array<Combined, ShapeCombinations> t{};
        for (int key = 0; key < ShapeCombinations; ++key)
            t[key] = Combine({key / (ShapeCount * ShapeCount * ShapeCount),
                              key / (ShapeCount * ShapeCount) % ShapeCount,
                              key / ShapeCount % ShapeCount, key % ShapeCount});
        return t;
    }();
    return table.data();
}

}  // namespace

void Position::reset(int size, Rule rule) {
    size_ = std::clamp(size, MinBoardSize, MaxBoardSize);
    rule_ = rule;
    table_ = ShapeTable(rule);
    combine_ = CombineTable();
    side_ = 1;
    stones_ = 0;
    hash_ = 0;
    rect_ = {0, size_ - 1, 0, size_ - 1};
    std::uint64_t seed = 0x4c756d6f7261ull;
    for (auto& colour : zobrist_)
        for (auto& z : colour) z = SplitMix(seed);
    cells_.fill(KeyWall);
    near_.fill(0);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) cells_[index(x, y)] = KeyEmpty;
    totals_ = {0, 0};
    for (auto& counts : kindCount_) counts.fill(0);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const int i = index(x, y);
            for (int d = 0; d < 4; ++d) {
                std::uint32_t key = 0;
                for (int k = -LineReach; k <= LineReach; ++k) {
                    if (k == 0) continue;
                    key |= static_cast<std::uint32_t>(cells_[i + k * DirOffset[d]])
                           << (2 * KeySlot(k));
                }
                keys_[d][i] = key;
            }
            recompute(i);
            account(i, +1);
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
        const auto& s = shapes_[c][i];
        const CellValue& r =
            combine_[((s[0] * ShapeCount + s[1]) * ShapeCount + s[2]) * ShapeCount + s[3]];
        kind_[c][i] = r.kind;
        score_[c][i] = r.score;
    }
}

void Position::account(int i, int sign) {
    for (int c = 0; c < 2; ++c) {
        totals_[c] += sign * score_[c][i];
        kindCount_[c][kind_[c][i]] += sign;
    }
}

inline void Position::refresh(int i, int dir) {
    const std::uint8_t both = table_[keys_[dir][i]];
    for (int c = 0; c < 2; ++c) {
        auto& s = shapes_[c][i];
        s[dir] = c ? both >> 4 : both & 15;
        const CellValue& r =
            combine_[((s[0] * ShapeCount + s[1]) * ShapeCount + s[2]) * ShapeCount + s[3]];
        totals_[c] += r.score - score_[c][i];
        --kindCount_[c][kind_[c][i]];
        ++kindCount_[c][r.kind];
        kind_[c][i] = r.kind;
        score_[c][i] = r.score;
    }
}

void Position::play(int i) {
    const int c = side_;
    stack_[stones_] = {i, rect_};
    account(i, -1);
    cells_[i] = static_cast<std::uint8_t>(c);
    for (int d = 0; d < 4; ++d) {
        const int off = DirOffset[d];
        for (int k = 1; k <= LineReach; ++k) {
            const int fwd = i + k * off;
            const int back = i - k * off;
            keys_[d][fwd] += static_cast<std::uint32_t>(c) << (2 * KeySlot(-k));
            keys_[d][back] += static_cast<std::uint32_t>(c) << (2 * KeySlot(k));
            if (cells_[fwd] == KeyEmpty) refresh(fwd, d);
            if (cells_[back] == KeyEmpty) refresh(back, d);
        }
    }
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
    hash_ ^= zobrist_[c - 1][i];
    ++stones_;
    side_ = 3 - c;
}

void Position::undo() {
    --stones_;
    const int i = stack_[stones_].move;
    rect_ = stack_[stones_].rect;
    const int c = cells_[i];
    side_ = c;
    hash_ ^= zobrist_[c - 1][i];
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) --near_[i + dy * Stride + dx];
    cells_[i] = KeyEmpty;
    for (int d = 0; d < 4; ++d) {
        const int off = DirOffset[d];
        for (int k = 1; k <= LineReach; ++k) {
            const int fwd = i + k * off;
            const int back = i - k * off;
            keys_[d][fwd] -= static_cast<std::uint32_t>(c) << (2 * KeySlot(-k));
            keys_[d][back] -= static_cast<std::uint32_t>(c) << (2 * KeySlot(k));
            if (cells_[fwd] == KeyEmpty) refresh(fwd, d);
            if (cells_[back] == KeyEmpty) refresh(back, d);
        }
    }
    // The cell's own keys never changed while it was taken, so its values are as before.
    account(i, +1);
}

int Position::lineResult(int i) const {
    const int c = cells_[i];
    bool five = false;
    bool six = false;
    for (int d = 0; d < 4; ++d) {
        int run = 1;
        for (int j = i + DirOffset[d]; cells_[j] == c; j += DirOffset[d]) ++run;
        for (int j = i - DirOffset[d]; cells_[j] == c; j -= DirOffset[d]) ++run;
        if (run == 5 || (run > 5 && rule_ == Rule::Freestyle)) five = true;
        if (run > 5 && rule_ == Rule::Lumora) six = true;
    }
    return six ? 2 : five ? 1 : 0;
}

int Position::findKind(int colour, Kind k, int* out, int max) const {
    int n = 0;
    if (kindCount_[colour - 1][k] == 0) return 0;
    for (int y = rect_.y0; y <= rect_.y1; ++y)
        for (int x = rect_.x0; x <= rect_.x1; ++x) {
            const int i = index(x, y);
            if (cells_[i] == KeyEmpty && kind_[colour - 1][i] == k) {
                if (n < max) out[n] = i;
                ++n;
                if (n >= max) return n;
            }
        }
    return n;
}

}  // namespace lumora::master
