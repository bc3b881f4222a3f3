#include "ai/master/threat_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lumora::master {
namespace {

constexpr std::uint64_t VcfSalt = 0x2545f4914f6cdd1dull;
constexpr std::uint64_t VctSalt = 0x9fb21c651e98df25ull;

// The threat searches read kinds and hand-set values only: the learned evaluation's sums wait.
class LearnedPause {
  public:
    explicit LearnedPause(Position& pos) : pos_(pos) { pos_.pauseLearned(); }
    ~LearnedPause() { pos_.resumeLearned(); }
    LearnedPause(const LearnedPause&) = delete;
    LearnedPause& operator=(const LearnedPause&) = delete;

  private:
    Position& pos_;
};

// The next depth of a deepening look: one more at first; fours are cheap, so from five on the
// steps widen to two.
int nextLookDepth(int depth, bool vct) {
    return depth + (depth > 4 && !vct ? 2 : 1);
}

}  // namespace

ThreatSearch::ThreatSearch(Position& position, SearchBudget& budget, std::size_t tableBytes)
    : pos_(position),
      budget_(budget),
      ownTable_(std::make_unique<Table>(tableBytes)),
      table_(*ownTable_) {}

ThreatSearch::ThreatSearch(Position& position, SearchBudget& budget, Table& table)
    : pos_(position), budget_(budget), table_(table) {}

void ThreatSearch::clear() {
    if (ownTable_) ownTable_->clear();
}

void ThreatSearch::startLook(std::uint64_t maxNodes) {
    aborted_ = false;
    nodeLimit_ = maxNodes ? budget_.nodes() + maxNodes : ~0ull;
}

bool ThreatSearch::attackerWins(Colour attacker, int depth, Threats threats) {
    const LearnedPause pause(pos_);
    return attack(attacker, depth, threats == Threats::FoursAndThrees);
}

// The attacker plays fours (and, in the wider search, open threes); the defender must answer
// fours at the one cell that stops five, and threats of an open four by blocking the line or by
// fours of its own.
int ThreatSearch::threatMoves(Colour attacker, bool vct, ScoredMove* out) {
    const Colour defender = other(attacker);
    // Most positions of the defender's counter-fours have no threat at all: the counts say so
    // without a scan.
    const bool fours = pos_.count(attacker, MakesBlock4) || pos_.count(attacker, Makes4x3);
    const bool threes =
        vct && (pos_.count(attacker, MakesFlex3) || pos_.count(attacker, MakesFlex3x2));
    if (!fours && !threes) return 0;
    int n = 0;
    for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
        for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x) {
            const int i = Position::index(x, y);
            if (!pos_.empty(i)) continue;
            const Kind k = pos_.kind(attacker, i);
            int rank;
            if (k == Makes4x3)
                rank = 5;
            else if (k == MakesBlock4)
                rank = 4;
            else if (vct && k == MakesFlex3x2)
                rank = 3;
            else if (vct && k == MakesFlex3)
                rank = 2;
            else
                continue;
            if (!pos_.legal(attacker, i)) continue;
            if (n < MaxThreatMoves)
                out[n++] = {i,
                            rank * 100000 + pos_.score(attacker, i) + pos_.score(defender, i) / 2};
        }
    sortByScore(out, out + n);
    return n;
}

// The defender's answers to a threat of an open four: its own fours, and the cells where the
// attacker could make a four (among them those that block the threat's line), best first. When
// the attacker has a cell that makes an open four, a stone off the lines through that cell
// leaves it as it was and loses at once, so only the cells on those lines (and the fours) are
// tried. Not so for black under renju: its open-four cell may turn forbidden through a three
// further away.
int ThreatSearch::defenceMoves(Colour attacker, ScoredMove* out) {
    const Colour defender = other(attacker);
    int n = 0;
    const FourThrees fourThrees(pos_, attacker);
    auto consider = [&](int i, bool counterOnly) {
        if (!pos_.empty(i) || pos_.kind(defender, i) == Forbid) return;
        const bool counterFour = pos_.kind(defender, i) >= MakesBlock4;
        if (!counterFour && (counterOnly || (pos_.bestShape(attacker, i) < Block4 &&
                                             !fourThrees.stopsOffTheFour(i))))
            return;
        if (!pos_.legal(defender, i)) return;
        if (n < MaxThreatMoves) out[n++] = {i, pos_.score(attacker, i) + pos_.score(defender, i)};
    };
    int open = -1;
    if (!(pos_.rule() == Rule::Renju && attacker == Colour::Black))
        pos_.findKind(attacker, MakesFlex4, &open, 1);
    if (open < 0) {
        for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
            for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x)
                consider(Position::index(x, y), false);
    } else {
        consider(open, false);
        for (const int off : DirOffset)
            for (int k = 1; k <= LineReach; ++k) {
                consider(open + k * off, false);
                consider(open - k * off, false);
            }
        // The defender's fours elsewhere.
        if (pos_.count(defender, MakesBlock4) || pos_.count(defender, Makes4x3)) {
            const Point o = Position::point(open);
            for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
                for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x) {
                    const int dx = std::abs(x - o.x);
                    const int dy = std::abs(y - o.y);
                    const bool onLine =
                        (dx == 0 || dy == 0 || dx == dy) && dx <= LineReach && dy <= LineReach;
                    if (!onLine) consider(Position::index(x, y), true);
                }
        }
    }
    sortByScore(out, out + n);
    return n;
}

bool ThreatSearch::attack(Colour attacker, int depth, bool vct) {
    budget_.countNode();
    if (budget_.expired() || budget_.nodes() >= nodeLimit_) {
        aborted_ = true;
        return false;
    }
    const Colour defender = other(attacker);
    // 1. Fives on the board: the attacker's wins (unless it fills the board under Lumora's
    // rule), the defender's must be blocked.
    if (pos_.count(attacker, MakesFive))
        return !(pos_.rule() == Rule::Lumora && pos_.empties() == 1);
    if (pos_.count(defender, MakesFive)) {
        int cells[2];
        if (pos_.findKind(defender, MakesFive, cells, 2) >= 2) return false;
        const Kind k = pos_.kind(attacker, cells[0]);
        if ((!vct && k < MakesBlock4) || !pos_.legal(attacker, cells[0])) return false;
        pos_.play(cells[0]);
        const bool win = defend(attacker, depth, vct);
        pos_.undo();
        return win;
    }
    if (pos_.hasLegal(attacker, MakesFlex4)) return true;
    if (depth <= 0) return false;

    // 2. The table.
    const std::uint64_t key = pos_.hash() ^ (vct ? VctSalt : VcfSalt);
    if (Entry entry; table_.probe(key, entry)) {
        if (entry.win && entry.depth <= depth) return true;
        if (!entry.win && entry.depth >= depth) return false;
    }

    // 3. Every threat, strongest first, until one wins.
    std::array<ScoredMove, MaxThreatMoves> moves;
    const int n = threatMoves(attacker, vct, moves.data());
    bool win = false;
    for (int j = 0; j < n && !win; ++j) {
        pos_.play(moves[j].move);
        win = defend(attacker, depth - 1, vct);
        pos_.undo();
        if (aborted_) return false;
    }
    if (!aborted_)
        table_.write(key, {static_cast<std::int16_t>(depth), win, table_.generation(), {}});
    return win;
}

bool ThreatSearch::defend(Colour attacker, int depth, bool vct) {
    budget_.countNode();
    const Colour defender = other(attacker);
    // 1. Fives: the defender's wins; the attacker's must be blocked at its one cell.
    if (pos_.count(defender, MakesFive)) return false;
    if (pos_.count(attacker, MakesFive)) {
        int cells[2];
        if (pos_.findKind(attacker, MakesFive, cells, 2) >= 2) return true;
        // Black forced onto a forbidden point under renju loses as well.
        if (!pos_.legal(defender, cells[0])) return true;
        if (pos_.empties() == 1) return false;  // the block fills the board
        pos_.play(cells[0]);
        const bool win = attack(attacker, depth, vct);
        pos_.undo();
        return win;
    }
    // 2. A three is a threat only in the wider search, and only when it threatens an open four.
    if (!vct) return false;
    if (!pos_.threatensOpenFour(attacker)) return false;
    // 3. The defender's open four (or two fours) wins first; longer runs of its fours are
    // among the answers below.
    if (pos_.hasLegal(defender, MakesFlex4)) return false;
    // 4. Every answer that blocks the threat or makes a four must lose.
    std::array<ScoredMove, MaxThreatMoves> replies;
    const int n = defenceMoves(attacker, replies.data());
    for (int j = 0; j < n; ++j) {
        pos_.play(replies[j].move);
        const bool win = attack(attacker, depth, vct);
        pos_.undo();
        if (!win || aborted_) return false;
    }
    return true;
}

bool ThreatSearch::defenderLoses(Colour attacker, Threats threats, int depth,
                                 std::uint64_t maxNodes) {
    const bool vct = threats == Threats::FoursAndThrees;
    const LearnedPause pause(pos_);
    startLook(maxNodes);
    if (pos_.side() == attacker) return false;
    // Deepen in findWin's steps, so that a short win is not lost in a deep first look.
    for (int d = 0; d < depth; d = nextLookDepth(d, vct)) {
        if (defend(attacker, d, vct)) return true;
        if (aborted_) return false;
    }
    return false;
}

int ThreatSearch::findWin(Threats threats, int depth, std::uint64_t maxNodes) {
    const bool vct = threats == Threats::FoursAndThrees;
    const Colour attacker = pos_.side();
    const LearnedPause pause(pos_);
    startLook(maxNodes);
    if (pos_.count(attacker, MakesFive)) {
        int cell;
        pos_.findKind(attacker, MakesFive, &cell, 1);
        return cell;
    }
    if (pos_.count(other(attacker), MakesFive)) return -1;
    if (const int flex4 = pos_.findLegal(attacker, MakesFlex4); flex4 >= 0) return flex4;
    std::array<ScoredMove, MaxThreatMoves> moves;
    const int n = threatMoves(attacker, vct, moves.data());
    // Deepen step by step so that the shortest win is found first.
    for (int d = 1; d <= depth; d = nextLookDepth(d, vct)) {
        for (int j = 0; j < n; ++j) {
            pos_.play(moves[j].move);
            const bool win = defend(attacker, d - 1, vct);
            pos_.undo();
            if (aborted_) return -1;
            if (win) return moves[j].move;
        }
    }
    return -1;
}

}  // namespace lumora::master
