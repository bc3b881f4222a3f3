#include "ai/master/main_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/master/eval/pattern.h"

namespace lumora::master {
namespace {

constexpr int BoundUpper = 1;
constexpr int BoundLower = 2;
constexpr int BoundExact = 3;

// The search for wins by threes and fours at a leaf (0 nodes: none). Off: what it gained against
// the engine without it, behind the static value, did not carry over to a stronger opponent
// (bench/master/NOTES.md).
constexpr int LeafVctDepth = 3;
constexpr int LeafVctNodes = 0;
// How far past the iteration's depth a leaf goes on answering open threes (0: not at all). Off:
// the answers cost more depth than they see (bench/master/NOTES.md).
constexpr int QuiescencePlies = 0;

}  // namespace

MainSearch::MainSearch(Position& position, SearchBudget& budget, ThreatSearch& threats,
                       std::size_t tableBytes)
    : pos_(position),
      budget_(budget),
      threats_(threats),
      ownTable_(std::make_unique<Table>(tableBytes)),
      table_(*ownTable_),
      moveBuffer_(static_cast<std::size_t>(MaxPly) * MaxMovesPerList) {
    excluded_.fill(-1);
    makeReductions();
}

MainSearch::MainSearch(Position& position, SearchBudget& budget, ThreatSearch& threats,
                       Table& table)
    : pos_(position),
      budget_(budget),
      threats_(threats),
      table_(table),
      moveBuffer_(static_cast<std::size_t>(MaxPly) * MaxMovesPerList) {
    excluded_.fill(-1);
    makeReductions();
}

void MainSearch::clear() {
    if (ownTable_) ownTable_->clear();
    for (auto& k : killers_) k = {-1, -1};
    for (auto& h : history_) h.fill(0);
}

void MainSearch::startMove() {
    ++age_;
    for (auto& k : killers_) k = {-1, -1};
    for (auto& h : history_)
        for (int& v : h) v /= 8;
    makeReductions();
}

void MainSearch::makeReductions() {
    // The usual log-log shape: reductions grow with the depth left and with the move's place.
    for (int d = 0; d < ReductionDepths; ++d)
        for (int j = 0; j < ReductionMoves; ++j) {
            const double r =
                d == 0 || j == 0
                    ? 0.0
                    : (params_.lmrBase + params_.lmrScale * std::log(d) * std::log(j + 1)) / 100.0;
            reductions_[d][j] = static_cast<std::uint8_t>(
                std::clamp(static_cast<int>(r), 0, std::max(params_.lmrMax, 0)));
        }
}

void MainSearch::store(std::uint64_t key, int depth, int score, int bound, int move, int ply) {
    // A deeper entry of another position from this move stays.
    const Table::Contents held = table_.peek(key);
    const Entry& e = held.data;
    if (table_.current(e) && held.key != key && e.age == age_ && e.depth > depth + 2) return;
    if (score > MateBound) score += ply;
    if (score < -MateBound) score -= ply;
    table_.write(key, {static_cast<std::int16_t>(score), static_cast<std::int16_t>(move),
                       static_cast<std::int8_t>(std::min(depth, 127)),
                       static_cast<std::uint8_t>(bound), age_, table_.generation()});
}

int MainSearch::leaf(int alpha, int beta, int ply) {
    const Colour me = pos_.side();
    // The static value first: when it already refutes the line (at or above beta), a win found
    // by the looks below would refute it no better, and they are spared.
    const int value = eval::evaluatePosition(pos_, care_);
    const bool refuted = value >= beta;
    if (!refuted && (pos_.count(me, Makes4x3) || pos_.count(me, MakesBlock4))) {
        threats_.startLook(params_.leafVcfNodes);
        const bool win = threats_.attackerWins(me, params_.leafVcfDepth, Threats::Fours);
        if (budget_.aborted()) return 0;
        if (win) return MateScore - ply - 2 * params_.leafVcfDepth;
    }
    // Threes that win by force within a few moves.
    if (!refuted && LeafVctNodes > 0 &&
        pos_.count(me, MakesFlex3) + pos_.count(me, MakesFlex3x2) >= 2 &&
        !pos_.canMakeFour(other(me))) {
        threats_.startLook(LeafVctNodes);
        const bool win = threats_.attackerWins(me, LeafVctDepth, Threats::FoursAndThrees);
        if (budget_.aborted()) return 0;
        if (win) return MateScore - ply - 2 * LeafVctDepth - 2;
    }
    // An open three of the opponent cannot be left standing: the side to move answers it (no
    // standing pat), each answer searched on as a leaf, until no threat is left.
    if (QuiescencePlies > 0 && pos_.threatensOpenFour(other(me)) &&
        ply < budget_.depth() + QuiescencePlies && ply < MaxPly - 2) {
        ScoredMove* moves = &moveBuffer_[static_cast<std::size_t>(ply) * MaxMovesPerList];
        const int n = generate(ply, moves, -1, true);
        int best = -Infinity;
        for (int j = 0; j < n; ++j) {
            pos_.play(moves[j].move);
            const int v = -search(0, -beta, -alpha, ply + 1, false);
            pos_.undo();
            if (budget_.aborted()) return 0;
            if (v > best) {
                best = v;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) break;
                }
            }
        }
        if (n > 0) return best;
    }
    return value;
}

std::optional<int> MainSearch::quietCut(int depth, int beta, int ply) {
    const Colour me = pos_.side();
    const Colour opp = other(me);
    if (std::abs(beta) >= MateBound) return std::nullopt;
    // The pass: not twice in a row, not while the opponent has a four to make (its run of fours
    // is no quiet move), and not under renju near the end, where having to move can force black
    // onto a forbidden cell.
    const bool mayPass =
        depth >= params_.passFromDepth && !passed_[static_cast<std::size_t>(ply)] &&
        !pos_.canMakeFour(opp) &&
        !(pos_.rule() == Rule::Renju && pos_.empties() < eval::RenjuEndgameHorizon);
    // The static value only where one of the two cuts can use it.
    if (depth > params_.staticCutDepth && !mayPass) return std::nullopt;
    const int value = eval::evaluatePosition(pos_, care_);
    if (depth <= params_.staticCutDepth && value - params_.staticCutMargin * depth >= beta)
        return value;
    if (!mayPass || value < beta) return std::nullopt;
    pos_.pass();
    passed_[static_cast<std::size_t>(ply) + 1] = true;
    const int v = -search(depth - params_.passReduction, -beta, -beta + 1, ply + 1, false);
    passed_[static_cast<std::size_t>(ply) + 1] = false;
    pos_.pass();
    if (budget_.aborted() || v < beta) return std::nullopt;
    // A win found after a pass is no proof of one with a move: beta is all it shows.
    return v > MateBound ? beta : v;
}

int MainSearch::generate(int ply, ScoredMove* out, int ttMove, bool answersOnly) {
    const Colour me = pos_.side();
    const Colour opp = other(me);
    const bool defend = pos_.threatensOpenFour(opp);
    const FourThrees fourThrees(pos_, opp, defend);
    // The pattern tables order the moves by their prior, for their own evaluation and for the
    // network; the earlier evaluations keep the order they were played with (the renju book's
    // maker finds its entries again). The tables know no five (the positions they were fitted to
    // had none to make or stop): a stone that stops the opponent's comes first, which matters
    // where the opponent has two and any move loses.
    const bool patternOrder =
        pos_.evaluation() != Evaluation::Features && pos_.evaluation() != Evaluation::HandSet;
    int n = 0;
    for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
        for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x) {
            const int i = Position::index(x, y);
            if (!pos_.empty(i) || !pos_.near(i)) continue;
            const Kind km = pos_.kind(me, i);
            if (km == Forbid) continue;
            if (defend && km < MakesBlock4 && pos_.bestShape(opp, i) < Block4 &&
                !fourThrees.stopsOffTheFour(i))
                continue;
            if (!pos_.legal(me, i)) continue;
            int s = (patternOrder
                         ? eval::movePrior(pos_, i) + (pos_.kind(opp, i) == MakesFive ? 1 << 20 : 0)
                         : pos_.score(me, i) * 5 / 4 + pos_.score(opp, i)) +
                    history_[slot(me)][i] / 64;
            if (i == ttMove)
                s += 1 << 24;
            else if (ply < MaxPly && (i == killers_[ply][0] || i == killers_[ply][1]))
                s += params_.killerBonus;
            out[n++] = {i, s};
        }
    if (n == 0) {
        // No stone nearby left open: any empty cell that does not lose at once.
        for (int y = 0; y < pos_.size(); ++y)
            for (int x = 0; x < pos_.size(); ++x) {
                const int i = Position::index(x, y);
                if (pos_.empty(i) && pos_.legal(me, i)) out[n++] = {i, 0};
            }
    }
    // 2. Under a threat of an open four, only the stones after which it is gone (and, in the
    // main search, every four of our own, which forces an answer first); each try counts as a
    // node. When no stone stops it, every candidate stays, to be refuted by the search.
    if (defend && narrowAnswers_) {
        int kept = 0;
        for (int j = 0; j < n; ++j) {
            const int m = out[j].move;
            bool keep = !answersOnly && pos_.kind(me, m) >= MakesBlock4;
            if (!keep) {
                budget_.countNode();
                pos_.play(m);
                keep = !pos_.threatensOpenFour(opp);
                pos_.undo();
            }
            if (keep) out[kept++] = out[j];
        }
        if (kept > 0) n = kept;
    }
    sortByScore(out, out + n);
    return n;
}

int MainSearch::search(int depth, int alpha, int beta, int ply, bool pvNode) {
    if (budget_.expired()) return 0;
    budget_.countNode();
    const Colour me = pos_.side();
    const Colour opp = other(me);

    // 1. Results that need no search.
    if (pos_.empties() == 0) return 0;
    if (pos_.count(me, MakesFive))
        return pos_.rule() == Rule::Lumora && pos_.empties() == 1 ? 0 : MateScore - ply;
    if (pos_.count(opp, MakesFive)) {
        int cells[2];
        if (pos_.findKind(opp, MakesFive, cells, 2) >= 2) return -(MateScore - ply - 1);
        if (!pos_.legal(me, cells[0])) return -(MateScore - ply - 1);
        if (ply >= MaxPly - 2) return eval::evaluatePosition(pos_, care_);
        // The only move: played without spending depth.
        pos_.play(cells[0]);
        const int v = -search(depth, -beta, -alpha, ply + 1, pvNode);
        pos_.undo();
        return v;
    }
    if (pos_.hasLegal(me, MakesFlex4)) return MateScore - ply - 2;
    if (depth <= 0 || ply >= MaxPly - 2) return leaf(alpha, beta, ply);

    // 2. The table.
    // A search that leaves a move out (the singular test) keeps its results apart.
    const int excluded = excluded_[static_cast<std::size_t>(ply)];
    const std::uint64_t key =
        tableKey() ^
        (excluded >= 0 ? 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(excluded + 1) : 0);
    const std::optional<Entry> e = find(key);
    int ttMove = -1;
    if (e) {
        ttMove = e->move;
        int score = e->score;
        if (score > MateBound) score -= ply;
        if (score < -MateBound) score += ply;
        if (!pvNode && e->depth >= depth) {
            if (e->bound == BoundExact) return score;
            if (e->bound == BoundLower && score >= beta) return score;
            if (e->bound == BoundUpper && score <= alpha) return score;
        }
    }

    // 3. A quiet node far enough above beta ends here.
    const bool threatened = pos_.threatensOpenFour(opp);
    if (!pvNode && !threatened && excluded < 0)
        if (const auto cut = quietCut(depth, beta, ply)) return *cut;
    bool futile = false;

    // A node near the leaves whose static value is far below alpha: razored, it is judged as a
    // leaf (its static value and its looks for wins by threats), unless the opponent has a four
    // to make; futile, it tries only the moves that make or stop threes. Both off by default.
    if (!pvNode && !threatened && excluded < 0 && std::abs(alpha) < MateBound &&
        depth <= std::max(params_.razorDepth, params_.futilityDepth)) {
        const int value = eval::evaluatePosition(pos_, care_);
        if (depth <= params_.razorDepth && value + params_.razorMargin * depth < alpha &&
            !pos_.canMakeFour(opp))
            return leaf(alpha, beta, ply);
        futile = depth <= params_.futilityDepth && value + params_.futilityMargin * depth <= alpha;
    }

    // The table's move, when every other move falls well below its score in a shallower search,
    // is singular: it gets a ply more. When the others reach beta as well, the node is cut.
    int singular = -1;
    if (params_.singularDepth > 0 && depth >= params_.singularDepth && excluded < 0 && e &&
        ttMove >= 0 && (e->bound & BoundLower) && e->depth >= depth - params_.singularTableDepth &&
        std::abs(e->score) < MateBound && pos_.empty(ttMove)) {
        const int singularBeta = e->score - params_.singularMargin * depth / 8;
        excluded_[static_cast<std::size_t>(ply)] = ttMove;
        const int v = search((depth - 1) / 2, singularBeta - 1, singularBeta, ply, false);
        excluded_[static_cast<std::size_t>(ply)] = -1;
        if (budget_.aborted()) return 0;
        if (v < singularBeta)
            singular = ttMove;
        else if (singularBeta >= beta)
            return singularBeta;
    }

    // 4. Moves, best first; a threatened side only looks at defences and its own fours.
    ScoredMove* moves = &moveBuffer_[static_cast<std::size_t>(ply) * MaxMovesPerList];
    int n = generate(ply, moves, ttMove);
    if (excluded >= 0) {
        n = static_cast<int>(
            std::remove_if(moves, moves + n,
                           [&](const ScoredMove& sm) { return sm.move == excluded; }) -
            moves);
        if (n == 0) return alpha;
    }
    if (n == 0) return -(MateScore - ply - 1);
    // A node not under threat looks at its best few moves only, and near the leaves at fewer of
    // its quiet ones, unless they all lose by force: then the rest get their turn, so that a loss
    // is never claimed from a cut list.
    const int width = threatened ? n : std::min(n, params_.maxBranch);
    const int quietWidth = params_.moveCountBase + params_.moveCountSlope * depth / 4;
    // Answers to a threat cost no depth, within reason.
    const int childDepth =
        threatened && 4 * ply < params_.threatFreeQuarters * budget_.depth() ? depth : depth - 1;

    // The reductions of a quiet node follow the move order's prior: a move the prior rates far
    // below the node's best is cut more.
    const bool policyReductions = !threatened && depth >= params_.lmrFromDepth;
    int bestPrior = 0;
    if (policyReductions && params_.lmrPolicyScale > 0) {
        bestPrior = -Infinity;
        for (int j = 0; j < n; ++j)
            bestPrior = std::max(bestPrior, eval::movePrior(pos_, moves[j].move));
    }

    // 5. Principal-variation search with late-move reductions.
    const int alphaIn = alpha;
    int best = -Infinity;
    int bestMove = moves[0].move;
    for (int j = 0; j < n; ++j) {
        if (j >= width && best > -MateBound) break;
        const int m = moves[j].move;
        // A quiet move makes or stops no open three: a three's line is tactics, which neither
        // the prior nor the static value sees far enough.
        const bool quiet = pos_.kind(me, m) < MakesFlex3 && pos_.bestShape(opp, m) < Flex3 &&
                           pos_.kind(opp, m) < MakesFlex3;
        int reduction = 0;
        if (threatened) {
            // Under threat, a four that stops nothing only puts off the answer: a ply less.
            if (j >= 1 && depth >= params_.threatFourReductionFrom &&
                pos_.kind(me, m) == MakesBlock4 && pos_.bestShape(opp, m) < Block4)
                reduction = 1;
        } else if (policyReductions && j >= params_.lmrFromMove && pos_.kind(me, m) < MakesBlock4) {
            const int gap = bestPrior - eval::movePrior(pos_, m);
            reduction =
                reductions_[std::min(depth, ReductionDepths - 1)][std::min(j, ReductionMoves - 1)] +
                std::clamp(
                    (gap * params_.lmrPolicyScale / eval::PolicyUnit - params_.lmrPolicyBias) / 100,
                    0, params_.lmrPolicyMax);
            if (pvNode) reduction -= params_.lmrPvLess;
            if (!quiet) reduction -= params_.lmrThreeLess;
            reduction = std::clamp(reduction, 0, childDepth - 1);
        }
        if (!threatened && quiet && j > 0 && best > -MateBound && (futile || j >= quietWidth))
            continue;
        const int extension = m == singular && ply < 2 * budget_.depth() ? 1 : 0;
        pos_.play(m);
        int v;
        if (j == 0) {
            v = -search(childDepth + extension, -beta, -alpha, ply + 1, pvNode);
        } else {
            v = -search(childDepth - reduction, -alpha - 1, -alpha, ply + 1, false);
            if (v > alpha && reduction > 0)
                v = -search(childDepth, -alpha - 1, -alpha, ply + 1, false);
            if (v > alpha && v < beta && pvNode)
                v = -search(childDepth, -beta, -alpha, ply + 1, true);
        }
        pos_.undo();
        if (budget_.aborted()) return 0;
        if (v > best) {
            best = v;
            bestMove = m;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    if (ply < MaxPly && killers_[ply][0] != m) {
                        killers_[ply][1] = killers_[ply][0];
                        killers_[ply][0] = m;
                    }
                    history_[slot(me)][m] += depth * depth;
                    break;
                }
            }
        }
    }

    // 6. The result for the table.
    const int bound = best >= beta ? BoundLower : best > alphaIn ? BoundExact : BoundUpper;
    store(key, depth, best, bound, bestMove, ply);
    return best;
}

void MainSearch::appendExpectedLine(int move, std::vector<Point>& line) {
    int played = 0;
    pos_.play(move);
    ++played;
    while (played < 12) {
        const std::optional<Entry> e = find(tableKey());
        if (!e || e->move < 0 || !pos_.empty(e->move)) break;
        if (pos_.empties() <= 1) break;
        line.push_back(Position::point(e->move));
        pos_.play(e->move);
        ++played;
    }
    while (played-- > 0) pos_.undo();
}

}  // namespace lumora::master
