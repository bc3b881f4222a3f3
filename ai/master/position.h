// The strong player's board: cells in a padded square, and for every empty cell the shape each
// colour would make along each of the four lines through it, kept up to date as stones are
// placed and taken back.
//
// Invariant: for every cell q on the board and direction d, keys_[d][q] encodes the ten cells
// at distances 1..5 on either side of q along d (walls off the board); for every empty cell,
// shapes_, combination_, kind_, score_ (and, while the learned evaluation is on, learnedCell_)
// are what the shape table gives for those keys, and totals_, kindCount_ (and learned_) sum them
// over the empty cells; while the network is on, every empty cell's vector is what its keys give
// and the network's sum adds them up. play() followed by undo() restores every field. Builds with
// assertions check the invariant against a fresh count after every play and undo.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "ai/master/cell_values.h"
#include "ai/master/eval/network.h"
#include "ai/master/patterns.h"
#include "ai/master/types.h"

namespace lumora::master {

inline constexpr int Pad = LineReach;
inline constexpr int Stride = MaxEngineBoardSize + 2 * Pad;
inline constexpr int CellCount = Stride * Stride;
inline constexpr std::array<int, 4> DirOffset{1, Stride, Stride + 1, Stride - 1};
static_assert(eval::NetworkCells == CellCount);

// Index of a colour's entry in the per-colour tables.
constexpr int slot(Colour colour) {
    return static_cast<int>(colour) - 1;
}

class Position {
  public:
    void reset(int size, Rule rule);

    int size() const { return size_; }
    Rule rule() const { return rule_; }
    Colour side() const { return side_; }
    int stones() const { return stones_; }
    int empties() const { return size_ * size_ - stones_; }
    std::uint64_t hash() const { return hash_ ^ (side_ == Colour::White ? SideKey : 0); }

    static int index(int x, int y) { return (y + Pad) * Stride + x + Pad; }
    static Point point(int i) { return {i % Stride - Pad, i / Stride - Pad}; }
    bool onBoard(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }

    // The code of cell i in the line keys: KeyEmpty, a colour's value, or KeyWall.
    int cell(int i) const { return cells_[i]; }
    bool empty(int i) const { return cells_[i] == KeyEmpty; }
    Kind kind(Colour colour, int i) const { return static_cast<Kind>(kind_[slot(colour)][i]); }
    Shape shape(Colour colour, int i, int dir) const {
        return static_cast<Shape>(shapes_[slot(colour)][i][dir]);
    }
    int score(Colour colour, int i) const { return score_[slot(colour)][i]; }
    // The index of the four shapes of `colour` at empty cell i in the combination tables.
    int combination(Colour colour, int i) const { return combination_[slot(colour)][i]; }
    int count(Colour colour, Kind k) const { return kindCount_[slot(colour)][k]; }
    int total(Colour colour) const { return totals_[slot(colour)]; }
    // A learned evaluation's sums over the empty cells of `colour`'s values, as the side to
    // move and as the other side; kept only while a learned evaluation is on.
    int learnedMover(Colour colour) const { return learned_[slot(colour)][0]; }
    int learnedWaiter(Colour colour) const { return learned_[slot(colour)][1]; }
    // Which evaluation the searches use on this board. Turning the learned one or the network
    // on counts its sums afresh; the hand-set one keeps none of them, so that its updates cost
    // nothing more. The network runs on boards of its size only (eval::NetworkBoardSize): on
    // others the position keeps the learned sums in its place.
    Evaluation evaluation() const { return evaluation_; }
    void setEvaluation(Evaluation evaluation);
    // Whether the network's cells and sum are kept (the network chosen, on a board of its size),
    // and their sum over the empty cells.
    bool networkOn() const { return networkOn_; }
    const eval::NetworkSum& networkSum() const { return network_.sum(); }
    // Stops keeping the learned evaluation's or the network's sums while stones are played and
    // taken back by a search that reads only kinds and hand-set values (the threat searches),
    // which saves a fifth to a third of their time. The sums stay those of the position at the
    // pause, and the position must be that one again when the pause ends. Pauses nest.
    void pauseLearned() {
        if (learnedPaused_++ == 0) pausedAt_ = stones_;
        learnedLive_ = false;
        networkLive_ = false;
    }
    void resumeLearned() {
        assert(learnedPaused_ > 0 && stones_ == pausedAt_);
        --learnedPaused_;
        learnedLive_ = learnedPaused_ == 0 && learnedOn_;
        networkLive_ = learnedPaused_ == 0 && networkOn_;
    }
    bool near(int i) const { return near_[i] != 0; }
    int lastMove() const { return stones_ ? stack_[stones_ - 1].move : -1; }
    int moveAt(int n) const { return stack_[n].move; }

    // The best shape of `colour` over the four lines through empty cell i.
    Shape bestShape(Colour colour, int i) const {
        const auto& s = shapes_[slot(colour)][i];
        Shape b = static_cast<Shape>(s[0]);
        for (int d = 1; d < 4; ++d)
            if (s[d] > b) b = static_cast<Shape>(s[d]);
        return b;
    }

    // The rectangle of cells within two of a stone (whole board when empty), for scans.
    int scanX0() const { return rect_.x0; }
    int scanX1() const { return rect_.x1; }
    int scanY0() const { return rect_.y0; }
    int scanY1() const { return rect_.y1; }

    void play(int i);
    void undo();
    // Hands the move to the other side without a stone (for asking what the opponent threatens);
    // call twice to restore.
    void pass() { side_ = other(side_); }

    // What the lines through the stone at i (already placed) mean for its maker under the rule.
    // Judged on the stones, not the tables.
    LineResult lineResult(int i) const;

    // Writes the empty cells of `colour` with kind k into out (at most max); returns how many.
    int findKind(Colour colour, Kind k, int* out, int max) const;

    // Whether `colour` may place a stone on empty cell i without losing by it at once: not a six
    // under Lumora's rule, not a forbidden point of black under renju. The position is the same
    // afterwards (a possible double three is judged by placing stones and taking them back).
    bool legal(Colour colour, int i) {
        if (kind(colour, i) == Forbid) return false;
        return !(renju_ && colour == Colour::Black && threeCandidate(i) && foul(i) != Foul::None);
    }
    // The first empty cell of `colour` with kind k that it may play (scan order), or -1.
    int findLegal(Colour colour, Kind k);
    // Whether `colour` has an empty cell of kind k that it may play.
    bool hasLegal(Colour colour, Kind k) {
        if (kindCount_[slot(colour)][k] == 0) return false;
        return !(renju_ && colour == Colour::Black) || findLegal(colour, k) >= 0;
    }
    // Whether `colour` has a cell that makes a four of any kind (legal or not).
    bool canMakeFour(Colour colour) const {
        return count(colour, MakesBlock4) || count(colour, Makes4x3) || count(colour, MakesFlex4);
    }
    // Whether `colour` threatens to make an open four (or two fours) with its next stone.
    bool threatensOpenFour(Colour colour) {
        return hasLegal(colour, MakesFlex4) || hasLegal(colour, Makes4x3);
    }
    // What black's stone on empty cell i would break under renju; None under the other rules.
    Foul foul(int i);

  private:
    static constexpr std::uint64_t SideKey = 0x9e3779b97f4a7c15ull;

    struct Rect {
        int x0, x1, y0, y1;
    };
    struct Undo {
        int move;
        Rect rect;
    };

    // Black under renju: two lines or more of cell i are threes by their shapes, and no five or
    // forbidden shape settles the cell without looking further.
    bool threeCandidate(int i) const {
        const auto& s = shapes_[slot(Colour::Black)][i];
        const Kind k = kind(Colour::Black, i);
        return k != MakesFive && k != Forbid &&
               (s[0] == Flex3) + (s[1] == Flex3) + (s[2] == Flex3) + (s[3] == Flex3) >= 2;
    }
    // What the refreshes of one stone's lines add to the sums over the empty cells.
    struct SumChanges {
        std::array<int, 2> totals;
        std::array<std::array<int, 2>, 2> learned;
    };
    // Which sums a stone's refreshes keep besides the hand-set ones.
    enum class Sums : std::uint8_t { HandSet, Learned, Network };
    template <Sums Kept>
    void refresh(int i, int dir, SumChanges& sums);
    // The cell of kind k on a line through the last stone, within four of it, or -1: where the
    // only cell of a kind mostly is, made or left by that stone. Cells of the kinds looked for
    // (fives, fours) lie within the scan rectangle, so the scans would find the same one.
    int onlyCellNearLastStone(Colour colour, Kind k) const;
    // Brings the lines through i up to date after a stone of code c was placed or taken there.
    template <Sums Kept>
    void refreshLines(int i, std::uint32_t c, bool placed);
    // The network's eight rows of cell i, from its keys.
    std::array<int, 8> networkRows(int i) const {
        std::array<int, 8> rows{};
        for (int d = 0; d < 4; ++d) {
            rows[d] = eval::lineRow(lineClasses_, keys_[d][i]);
            rows[4 + d] = eval::shapeRow(static_cast<int>(rule_), table_[keys_[d][i]]);
        }
        return rows;
    }
    void refreshAllLines(int i, std::uint32_t c, bool placed);
    // Which sums the evaluation and the board's size ask for.
    void chooseSums();
    // Counts the network's cells and sum afresh.
    void countNetwork();
    void account(int i, int sign);
    void recompute(int i);
    void lineShapes(int i, int dir);
    void combine(int i);
    void combineLearned(int i);
    // The learned values' tables of the rule and evaluation (the pattern tables or the features).
    void chooseLearnedTables();
    // Asserts the invariant against a fresh count from the cells (builds with assertions only).
    // A search plays and takes back millions of stones: the first CheckEveryChangeUpTo changes of
    // a position are all checked, later ones one in CheckOneChangeIn, which still catches any
    // fault that recurs at a fraction of the cost.
#ifdef NDEBUG
    void checkInvariant() {}
#else
    void checkInvariant();
#endif
    static constexpr std::uint64_t CheckEveryChangeUpTo = 4096;
    static constexpr std::uint64_t CheckOneChangeIn = 16;
    [[maybe_unused]] std::uint64_t changes_ = 0;  // read only with assertions on

    int size_ = 15;
    Rule rule_ = Rule::Lumora;
    const std::uint8_t* table_ = nullptr;
    bool renju_ = false;
    Evaluation evaluation_ = Evaluation::HandSet;
    bool learnedOn_ = false;    // evaluation_ is a learned one (or stands in for the network)
    bool networkOn_ = false;    // evaluation_ is the network, on its board size
    bool networkLive_ = false;  // and its sums are kept (no pause)
    const std::uint16_t* lineClasses_ = nullptr;
    bool learnedLive_ = false;                   // and its sums are kept (no pause)
    int learnedPaused_ = 0;                      // pauses under way
    int pausedAt_ = 0;                           // stones when the outer pause began
    std::array<const CellValue*, 2> combine_{};  // per colour, by its four shapes
    std::array<const LearnedValue*, 2> learnedCombine_{};
    Colour side_ = Colour::Black;
    int stones_ = 0;
    std::uint64_t hash_ = 0;
    Rect rect_{};
    std::array<std::uint8_t, CellCount> cells_{};
    std::array<std::uint8_t, CellCount> near_{};
    std::array<std::array<std::uint32_t, CellCount>, 4> keys_{};
    std::array<std::array<std::array<std::uint8_t, 4>, CellCount>, 2> shapes_{};
    // Per colour and empty cell, the index of its four shapes in the combination tables.
    std::array<std::array<std::uint16_t, CellCount>, 2> combination_{};
    std::array<std::array<std::uint8_t, CellCount>, 2> kind_{};
    std::array<std::array<std::int16_t, CellCount>, 2> score_{};
    std::array<std::array<LearnedValue, CellCount>, 2> learnedCell_{};
    std::array<int, 2> totals_{};
    std::array<std::array<int, 2>, 2> learned_{};
    std::array<std::array<int, KindCount>, 2> kindCount_{};
    std::array<Undo, MaxEngineStones + 1> stack_{};
    std::array<std::array<std::uint64_t, CellCount>, 2> zobrist_{};
    eval::NetworkAccumulator network_;
};

// The cells where `colour` would make a four and an open three at once (the first few), for the
// answers to them: such a threat is stopped on its four, and also by a stone on the line of its
// three, within the three's reach, where `colour` itself may make no four at all. It is also
// stopped by a stone that turns the four's other cell, where the opponent must block the four,
// into a four of the opponent's own: the block then gains the move back. With `look` false (no
// threat to answer) the cells are not looked for and no cell lies on such a line.
class FourThrees {
  public:
    FourThrees(const Position& pos, Colour colour, bool look = true) : pos_(pos), colour_(colour) {
        if (!look) return;
        count_ = std::min(pos.findKind(colour, Makes4x3, cells_.data(), MaxCells), MaxCells);
        // The cells where the opponent would block each four: on the four's line, cells where
        // `colour` too would make a four.
        for (int k = 0; k < count_; ++k)
            for (int d = 0; d < 4; ++d) {
                if (pos.shape(colour, cells_[k], d) < Block4) continue;
                for (int step = -(LineReach - 1); step < LineReach; ++step) {
                    const int j = cells_[k] + step * DirOffset[d];
                    if (step == 0 || !pos.empty(j)) continue;
                    if (pos.shape(colour, j, d) >= Block4 && blocks_ < MaxBlocks)
                        blockCells_[blocks_++] = j;
                }
            }
    }

    // Whether a stone of the opponent on empty cell i stops a four-and-three although the
    // attacker makes no four there: on a three's line or on a block cell's line (below).
    bool stopsOffTheFour(int i) const { return onAThreeLine(i) || onABlockCounterLine(i); }

  private:
    // Whether a stone on empty cell i lies on the line of one of the threes.
    bool onAThreeLine(int i) const {
        for (int k = 0; k < count_; ++k)
            for (int d = 0; d < 4; ++d) {
                if (pos_.shape(colour_, cells_[k], d) != Flex3) continue;
                if (onLine(i, cells_[k], d)) return true;
            }
        return false;
    }

    // Whether a stone of the opponent on empty cell i may turn a cell where it must block a
    // four into a four of its own: i lies on a line through that cell (the four's own line
    // too, beyond the block), along which the opponent's stone there would make a three now.
    bool onABlockCounterLine(int i) const {
        const Colour opponent = other(colour_);
        for (int b = 0; b < blocks_; ++b)
            for (int e = 0; e < 4; ++e) {
                const Shape s = pos_.shape(opponent, blockCells_[b], e);
                if ((s == Block3 || s == Flex3) && onLine(i, blockCells_[b], e)) return true;
            }
        return false;
    }

    static constexpr int MaxCells = 4;
    static constexpr int MaxBlocks = 8;

    static bool onLine(int i, int from, int d) {
        const int delta = i - from;
        for (int step = 1; step < LineReach; ++step)
            if (delta == step * DirOffset[d] || delta == -step * DirOffset[d]) return true;
        return false;
    }

    const Position& pos_;
    Colour colour_;
    std::array<int, MaxCells> cells_{};
    int count_ = 0;
    std::array<int, MaxBlocks> blockCells_{};
    int blocks_ = 0;
};

}  // namespace lumora::master
