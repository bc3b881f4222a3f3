#include "ai/master/searcher.h"

#include <algorithm>

namespace lumora::master {
namespace {

constexpr int Infinity = MateScore + 1;
constexpr int MateBound = MateScore - 1000;  // scores beyond this are forced results
constexpr int BoundUpper = 1;
constexpr int BoundLower = 2;
constexpr int BoundExact = 3;

constexpr int LeafVcfDepth = 5;
constexpr int LeafVcfNodes = 150;
constexpr int RootVcfDepth = 60;
constexpr int RootVctDepth = 10;
constexpr int DefenceVcfDepth = 12;
constexpr int MaxBranch = 12;
constexpr int RootBranch = 24;
constexpr std::uint64_t VcfSalt = 0x2545f4914f6cdd1dull;
constexpr std::uint64_t VctSalt = 0x9fb21c651e98df25ull;

std::size_t FloorPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// Best first, equal scores in their first order; insertion sort, as lists are short and the
// search allocates nothing.
void SortByScore(auto* first, auto* last) {
    for (auto* i = first + (first != last); i < last; ++i) {
        const auto item = *i;
        auto* j = i;
        for (; j > first && (j - 1)->score < item.score; --j) *j = *(j - 1);
        *j = item;
    }
}

}  // namespace

Searcher::Searcher(Position& position, std::size_t hashBytes, std::uint64_t seed)
    : pos_(position), moveBuffer_(static_cast<std::size_t>(MaxPly) * MaxMoves) {
    // Seven eighths for the main table, the rest for threat-search results.
    const std::size_t mainBytes = hashBytes - hashBytes / 8;
    table_.resize(FloorPowerOfTwo(std::max<std::size_t>(mainBytes / sizeof(TTEntry), 1024)));
    tableMask_ = table_.size() - 1;
    threats_.resize(
        FloorPowerOfTwo(std::max<std::size_t>(hashBytes / 8 / sizeof(ThreatEntry), 1024)));
    threatMask_ = threats_.size() - 1;
    setSeed(seed);
}

void Searcher::clear() {
    std::fill(table_.begin(), table_.end(), TTEntry{});
    std::fill(threats_.begin(), threats_.end(), ThreatEntry{});
    for (auto& k : killers_) k = {-1, -1};
    for (auto& h : history_) h.fill(0);
}

std::uint64_t Searcher::nextRandom() {
    std::uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int Searcher::elapsedMs() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start_)
                                .count());
}

bool Searcher::timeUp() {
    if (aborted_) return true;
    if (nodes_ < nextCheck_) return false;
    nextCheck_ = nodes_ + 512;
    if (stop_ && stop_->load(std::memory_order_relaxed)) aborted_ = true;
    if (maxNodes_ && nodes_ >= maxNodes_) aborted_ = true;
    const int ms = elapsedMs();
    if (budgetMs_ > 0 && ms >= hardMs_) aborted_ = true;
    if (progress_ && (ms >= lastReportMs_ + 10 || currentDepth_ != lastReportDepth_)) {
        lastReportMs_ = ms;
        lastReportDepth_ = currentDepth_;
        Progress p;
        p.depth = currentDepth_;
        p.nodes = nodes_;
        p.fraction = budgetMs_ > 0   ? std::min(1.0, static_cast<double>(ms) / budgetMs_)
                     : maxDepth_ > 0 ? std::max(0, currentDepth_ - 1) / double(maxDepth_)
                                     : 0.0;
        progress_(p);
    }
    return aborted_;
}

int Searcher::evaluate() const {
    const int me = pos_.side();
    const int opp = 3 - me;
    int v = pos_.total(me) - pos_.total(opp);
    // The side to move realises its best shape first.
    v = v / 4 + 30;
    const bool oppFours =
        pos_.count(opp, MakesBlock4) || pos_.count(opp, Makes4x3) || pos_.count(opp, MakesFlex4);
    if (!oppFours && pos_.count(me, MakesFlex3x2)) v += 1500;
    return std::clamp(v, -MateBound + 1, MateBound - 1);
}

// ---------------------------------------------------------------------------------------------
// Threat search. The attacker plays fours (and, in the wider search, open threes); the defender
// must answer fours at the one cell that stops five, and threats of an open four by blocking
// the line or by fours of its own.

int Searcher::threatMoves(int attacker, bool vct, Scored* out) {
    const int defender = 3 - attacker;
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
            if (n < 128)
                out[n++] = {i,
                            rank * 100000 + pos_.score(attacker, i) + pos_.score(defender, i) / 2};
        }
    SortByScore(out, out + n);
    return n;
}

bool Searcher::threatAttack(int attacker, int depth, bool vct) {
    ++nodes_;
    if (timeUp() || nodes_ >= threatNodeLimit_) {
        threatAborted_ = true;
        return false;
    }
    const int defender = 3 - attacker;
    if (pos_.count(attacker, MakesFive))
        return !(pos_.rule() == Rule::Lumora && pos_.empties() == 1);
    if (pos_.count(defender, MakesFive)) {
        int cells[2];
        if (pos_.findKind(defender, MakesFive, cells, 2) >= 2) return false;
        const Kind k = pos_.kind(attacker, cells[0]);
        if (k == Forbid || (!vct && k < MakesBlock4)) return false;
        pos_.play(cells[0]);
        const bool win = threatDefend(attacker, depth, vct);
        pos_.undo();
        return win;
    }
    if (pos_.count(attacker, MakesFlex4)) return true;
    if (depth <= 0) return false;

    const std::uint64_t key = pos_.hash() ^ (vct ? VctSalt : VcfSalt);
    ThreatEntry& entry = threats_[key & threatMask_];
    if (entry.key == key) {
        if (entry.win && entry.depth <= depth) return true;
        if (!entry.win && entry.depth >= depth) return false;
    }

    std::array<Scored, 128> moves;
    const int n = threatMoves(attacker, vct, moves.data());
    bool win = false;
    for (int j = 0; j < n && !win; ++j) {
        pos_.play(moves[j].move);
        win = threatDefend(attacker, depth - 1, vct);
        pos_.undo();
        if (threatAborted_) return false;
    }
    if (!threatAborted_) entry = {key, static_cast<std::int16_t>(depth), win};
    return win;
}

bool Searcher::threatDefend(int attacker, int depth, bool vct) {
    ++nodes_;
    const int defender = 3 - attacker;
    if (pos_.count(defender, MakesFive)) return false;
    if (pos_.count(attacker, MakesFive)) {
        int cells[2];
        if (pos_.findKind(attacker, MakesFive, cells, 2) >= 2) return true;
        if (pos_.kind(defender, cells[0]) == Forbid) return true;
        if (pos_.empties() == 1) return false;  // the block fills the board
        pos_.play(cells[0]);
        const bool win = threatAttack(attacker, depth, vct);
        pos_.undo();
        return win;
    }
    if (!vct) return false;
    if (!pos_.count(attacker, MakesFlex4) && !pos_.count(attacker, Makes4x3)) return false;
    // The defender may win first with fours of its own.
    {
        const std::uint64_t saved = threatNodeLimit_;
        const bool counter = threatAttack(defender, DefenceVcfDepth, false);
        threatNodeLimit_ = saved;
        if (threatAborted_ || counter) return false;
    }
    std::array<Scored, 128> replies;
    int n = 0;
    for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
        for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x) {
            const int i = Position::index(x, y);
            if (!pos_.empty(i) || pos_.kind(defender, i) == Forbid) continue;
            const bool counterFour = pos_.kind(defender, i) >= MakesBlock4;
            if (!counterFour && pos_.bestShape(attacker, i) < Block4) continue;
            if (n < 128) replies[n++] = {i, pos_.score(attacker, i) + pos_.score(defender, i)};
        }
    SortByScore(replies.data(), replies.data() + n);
    for (int j = 0; j < n; ++j) {
        pos_.play(replies[j].move);
        const bool win = threatAttack(attacker, depth, vct);
        pos_.undo();
        if (!win || threatAborted_) return false;
    }
    return true;
}

int Searcher::findThreatWin(bool vct, int depth, std::uint64_t maxNodes) {
    const int attacker = pos_.side();
    threatAborted_ = false;
    threatNodeLimit_ = maxNodes ? nodes_ + maxNodes : ~0ull;
    if (pos_.count(attacker, MakesFive)) {
        int cell;
        pos_.findKind(attacker, MakesFive, &cell, 1);
        return cell;
    }
    if (pos_.count(3 - attacker, MakesFive)) return -1;
    if (pos_.count(attacker, MakesFlex4)) {
        int cell;
        pos_.findKind(attacker, MakesFlex4, &cell, 1);
        return cell;
    }
    std::array<Scored, 128> moves;
    const int n = threatMoves(attacker, vct, moves.data());
    // Deepen step by step so that the shortest win is found first.
    for (int d = 1; d <= depth; ++d) {
        for (int j = 0; j < n; ++j) {
            pos_.play(moves[j].move);
            const bool win = threatDefend(attacker, d - 1, vct);
            pos_.undo();
            if (threatAborted_) return -1;
            if (win) return moves[j].move;
        }
        if (d > 4 && !vct) d += 1;  // fours are cheap: widen the steps
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Main search.

void Searcher::store(std::uint64_t key, int depth, int score, int bound, int move, int ply) {
    TTEntry* e = probe(key);
    if (e->key != key && e->age == age_ && e->depth > depth + 2) return;
    if (score > MateBound) score += ply;
    if (score < -MateBound) score -= ply;
    *e = {key,
          static_cast<std::int16_t>(score),
          static_cast<std::int16_t>(move),
          static_cast<std::int8_t>(std::min(depth, 127)),
          static_cast<std::uint8_t>(bound),
          age_};
}

int Searcher::leaf(int ply) {
    const int me = pos_.side();
    if (pos_.count(me, Makes4x3) || pos_.count(me, MakesBlock4)) {
        const std::uint64_t saved = threatNodeLimit_;
        threatAborted_ = false;
        threatNodeLimit_ = nodes_ + LeafVcfNodes;
        const bool win = threatAttack(me, LeafVcfDepth, false);
        threatNodeLimit_ = saved;
        threatAborted_ = false;
        if (aborted_) return 0;
        if (win) return MateScore - ply - 2 * LeafVcfDepth;
    }
    return evaluate();
}

int Searcher::generate(int ply, Scored* out, int ttMove) {
    const int me = pos_.side();
    const int opp = 3 - me;
    const bool defend = pos_.count(opp, MakesFlex4) || pos_.count(opp, Makes4x3);
    int n = 0;
    for (int y = pos_.scanY0(); y <= pos_.scanY1(); ++y)
        for (int x = pos_.scanX0(); x <= pos_.scanX1(); ++x) {
            const int i = Position::index(x, y);
            if (!pos_.empty(i) || !pos_.near(i)) continue;
            const Kind km = pos_.kind(me, i);
            if (km == Forbid) continue;
            if (defend && km < MakesBlock4 && pos_.bestShape(opp, i) < Block4) continue;
            int s = pos_.score(me, i) * 5 / 4 + pos_.score(opp, i) + history_[me - 1][i] / 64;
            if (i == ttMove)
                s += 1 << 24;
            else if (ply < MaxPly && (i == killers_[ply][0] || i == killers_[ply][1]))
                s += 60;
            out[n++] = {i, s};
        }
    if (n == 0) {
        // No stone nearby left open: any empty cell that does not lose at once.
        for (int y = 0; y < pos_.size(); ++y)
            for (int x = 0; x < pos_.size(); ++x) {
                const int i = Position::index(x, y);
                if (pos_.empty(i) && pos_.kind(me, i) != Forbid) out[n++] = {i, 0};
            }
    }
    SortByScore(out, out + n);
    return n;
}

int Searcher::search(int depth, int alpha, int beta, int ply, bool pvNode) {
    if (timeUp()) return 0;
    ++nodes_;
    const int me = pos_.side();
    const int opp = 3 - me;

    // 1. Results that need no search.
    if (pos_.empties() == 0) return 0;
    if (pos_.count(me, MakesFive))
        return pos_.rule() == Rule::Lumora && pos_.empties() == 1 ? 0 : MateScore - ply;
    if (pos_.count(opp, MakesFive)) {
        int cells[2];
        if (pos_.findKind(opp, MakesFive, cells, 2) >= 2) return -(MateScore - ply - 1);
        if (pos_.kind(me, cells[0]) == Forbid) return -(MateScore - ply - 1);
        if (ply >= MaxPly - 2) return evaluate();
        // The only move: played without spending depth.
        pos_.play(cells[0]);
        const int v = -search(depth, -beta, -alpha, ply + 1, pvNode);
        pos_.undo();
        return v;
    }
    if (pos_.count(me, MakesFlex4)) return MateScore - ply - 2;
    if (depth <= 0 || ply >= MaxPly - 2) return leaf(ply);

    // 2. The table.
    const std::uint64_t key = pos_.hash();
    const TTEntry* e = probe(key);
    int ttMove = -1;
    if (e->key == key) {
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

    // 3. Moves, best first; a threatened side only looks at defences and its own fours.
    Scored* moves = &moveBuffer_[static_cast<std::size_t>(ply) * MaxMoves];
    int n = generate(ply, moves, ttMove);
    if (n == 0) return -(MateScore - ply - 1);
    const bool threatened = pos_.count(opp, MakesFlex4) || pos_.count(opp, Makes4x3);
    if (!threatened) n = std::min(n, MaxBranch);
    // Answers to a threat cost no depth, within reason.
    const int childDepth = threatened && ply < 2 * currentDepth_ ? depth : depth - 1;

    // 4. Principal-variation search with late-move reductions.
    const int alphaIn = alpha;
    int best = -Infinity;
    int bestMove = moves[0].move;
    for (int j = 0; j < n; ++j) {
        const int m = moves[j].move;
        const bool quiet = pos_.kind(me, m) < MakesFlex3 && pos_.bestShape(opp, m) < Flex3 &&
                           pos_.kind(opp, m) < MakesFlex3;
        int reduction = 0;
        if (depth >= 3 && j >= 3 && quiet && !threatened) reduction = j >= 10 ? 2 : 1;
        pos_.play(m);
        int v;
        if (j == 0) {
            v = -search(childDepth, -beta, -alpha, ply + 1, pvNode);
        } else {
            v = -search(childDepth - reduction, -alpha - 1, -alpha, ply + 1, false);
            if (v > alpha && reduction > 0)
                v = -search(childDepth, -alpha - 1, -alpha, ply + 1, false);
            if (v > alpha && v < beta && pvNode)
                v = -search(childDepth, -beta, -alpha, ply + 1, true);
        }
        pos_.undo();
        if (aborted_) return 0;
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
                    history_[me - 1][m] += depth * depth;
                    break;
                }
            }
        }
    }
    const int bound = best >= beta ? BoundLower : best > alphaIn ? BoundExact : BoundUpper;
    store(key, depth, best, bound, bestMove, ply);
    return best;
}

void Searcher::restrictToVctDefences(Scored* root, int& n) {
    const int opp = 3 - pos_.side();
    const int savedHard = hardMs_;
    if (budgetMs_ > 0) hardMs_ = std::min(savedHard, elapsedMs() + budgetMs_ / 4);
    // Without a clock, node counts bound the look: the threat, each answer, and the whole.
    const std::uint64_t nodeCap = nodeShare(0.1, 50000);
    const std::uint64_t phaseEnd = nodes_ + (maxNodes_ ? maxNodes_ / 4 : 300000);
    auto oppWins = [&](std::uint64_t cap) {
        threatAborted_ = false;
        threatNodeLimit_ = cap ? nodes_ + cap : ~0ull;
        // Deepening finds the short wins (the usual ones) long before a deep first look would.
        for (int d = 1; d <= RootVctDepth; d += d < 4 ? 1 : 2) {
            if (threatAttack(opp, d, true)) return !threatAborted_;
            if (threatAborted_) return false;
        }
        return false;
    };
    pos_.pass();
    const std::uint64_t before = nodes_;
    const bool threat = oppWins(nodeCap);
    pos_.pass();
    if (threat && !aborted_) {
        // A move that fails to stop the threat is refuted about as fast as the threat was
        // found; a move that stops it needs the whole tree, so a bounded look that runs out
        // counts as "stops it".
        const std::uint64_t found = nodes_ - before;
        const std::uint64_t answerCap =
            nodeCap ? nodeCap / 5 : std::max<std::uint64_t>(4 * found, 4000);
        // 0 not looked at (or not sure), 1 stops the threat, 2 loses to it.
        std::array<std::uint8_t, MaxMoves> verdict{};
        for (int j = 0; j < n; ++j) {
            pos_.play(root[j].move);
            const bool lost = oppWins(answerCap);
            const bool unsure = threatAborted_;
            pos_.undo();
            if (aborted_ || (budgetMs_ == 0 && nodes_ > phaseEnd)) break;
            verdict[j] = lost && !unsure ? 2 : unsure ? 0 : 1;
        }
        // Moves shown to lose are dropped (unless all do); those that stop the threat go first,
        // then the rest in their order.
        int kept = 0;
        for (int pass = 1; pass >= 0; --pass)
            for (int j = 0; j < n; ++j)
                if (verdict[j] == pass) ++kept;
        if (kept > 0) {
            std::array<Scored, MaxMoves> order;
            int k = 0;
            for (int pass = 1; pass >= 0; --pass)
                for (int j = 0; j < n; ++j)
                    if (verdict[j] == pass) order[k++] = root[j];
            std::copy(order.begin(), order.begin() + k, root);
            n = k;
        }
    }
    hardMs_ = savedHard;
    if (aborted_ && !(stop_ && stop_->load()) && !(maxNodes_ && nodes_ >= maxNodes_))
        aborted_ = false;
}

std::uint64_t Searcher::nodeShare(double fraction, std::uint64_t fixed) const {
    if (maxNodes_)
        return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(maxNodes_ * fraction));
    return budgetMs_ > 0 ? 0 : fixed;
}

int Searcher::rootMoves(Scored* out) {
    const int n = generate(0, out, -1);
    // A little variety among moves of about equal worth.
    for (int j = 0; j < n; ++j) out[j].score += static_cast<int>(nextRandom() % 8);
    SortByScore(out, out + n);
    return n;
}

SearchResult Searcher::run(const Limits& limits, const std::atomic<bool>* stop,
                           const std::function<void(const Progress&)>& progress) {
    start_ = std::chrono::steady_clock::now();
    stop_ = stop;
    progress_ = progress;
    budgetMs_ = std::max(0, limits.timeMs);
    hardMs_ = budgetMs_ * 9 / 10;
    softMs_ = budgetMs_ * 11 / 20;
    maxDepth_ = limits.maxDepth > 0 ? std::min(limits.maxDepth, MaxPly / 2)
                : budgetMs_ > 0     ? MaxPly / 2
                                    : 12;
    maxNodes_ = limits.maxNodes;
    nodes_ = 0;
    nextCheck_ = 0;
    aborted_ = false;
    threatAborted_ = false;
    currentDepth_ = 0;
    lastReportMs_ = -100;
    lastReportDepth_ = -1;
    ++age_;
    for (auto& k : killers_) k = {-1, -1};
    for (auto& h : history_)
        for (int& v : h) v /= 8;

    SearchResult result;
    const int me = pos_.side();
    const int opp = 3 - me;
    auto finish = [&](int move, int score, bool forced) {
        result.move = Position::point(move);
        result.score = score;
        result.nodes = nodes_;
        result.elapsedMs = elapsedMs();
        result.forcedWin = forced;
        if (result.pv.empty()) result.pv.push_back(result.move);
        if (progress_) progress_({1.0, result.depth, nodes_});
        return result;
    };

    // 1. The empty board: the centre.
    if (pos_.stones() == 0) {
        const int c = pos_.size() / 2;
        return finish(Position::index(c, c), 0, false);
    }

    // 2. Immediate results: a five, a four to block, an open four to make.
    int cells[2];
    if (pos_.count(me, MakesFive)) {
        pos_.findKind(me, MakesFive, cells, 1);
        return finish(cells[0], MateScore - 1, true);
    }

    Scored* root = &moveBuffer_[0];
    int n = rootMoves(root);
    if (n == 0) {
        // Only cells that lose at once are left: any of them.
        for (int y = 0; y < pos_.size() && n == 0; ++y)
            for (int x = 0; x < pos_.size() && n == 0; ++x)
                if (pos_.empty(Position::index(x, y))) root[n++] = {Position::index(x, y), 0};
        return finish(root[0].move, -MateScore + 1, false);
    }
    if (pos_.count(opp, MakesFive)) {
        const int count = pos_.findKind(opp, MakesFive, cells, 2);
        const bool blockable = count == 1 && pos_.kind(me, cells[0]) != Forbid;
        if (blockable) {
            // Forced: search only to give the answer a score.
            root[0] = {cells[0], 0};
            n = 1;
        } else {
            return finish(root[0].move, -MateScore + 2, false);
        }
    } else {
        if (pos_.count(me, MakesFlex4)) {
            pos_.findKind(me, MakesFlex4, cells, 1);
            return finish(cells[0], MateScore - 3, true);
        }

        // 3. A win by continuous fours.
        const std::uint64_t vcfNodes =
            maxNodes_ ? std::max<std::uint64_t>(maxNodes_ / 5, 1) : 200000;
        int win = findThreatWin(false, RootVcfDepth, vcfNodes);
        if (win >= 0) return finish(win, MateScore - 10, true);
        if (aborted_) return finish(root[0].move, 0, false);

        // 4. Does the opponent threaten one? Then keep only the moves that stop it.
        pos_.pass();
        threatAborted_ = false;
        threatNodeLimit_ = nodes_ + vcfNodes;
        const bool oppVcf = threatAttack(opp, RootVcfDepth, false);
        pos_.pass();
        if (oppVcf && !aborted_) {
            int kept = 0;
            for (int j = 0; j < n; ++j) {
                pos_.play(root[j].move);
                threatAborted_ = false;
                threatNodeLimit_ = nodes_ + vcfNodes / 8;
                const bool stillLost = threatAttack(opp, RootVcfDepth, false);
                pos_.undo();
                if (aborted_) break;
                if (!stillLost) std::swap(root[kept++], root[j]);
            }
            if (!aborted_ && kept > 0) n = kept;
        }

        // 5. A win by threes and fours, within a share of the budget.
        if (!aborted_) {
            const int savedHard = hardMs_;
            if (budgetMs_ > 0) hardMs_ = std::min(savedHard, budgetMs_ / 5);
            win = findThreatWin(true, RootVctDepth, nodeShare(0.2, 100000));
            hardMs_ = savedHard;
            if (aborted_ && !(stop_ && stop_->load()) && !(maxNodes_ && nodes_ >= maxNodes_))
                aborted_ = false;  // only the threat search's share ran out
            if (win >= 0) return finish(win, MateScore - 20, true);
        }

        // 6. Does the opponent threaten a win by threes and fours? Then keep the moves that stop
        // it, as far as the share of the budget lets us tell.
        if (!aborted_ && !oppVcf) restrictToVctDefences(root, n);
        if (aborted_) return finish(root[0].move, 0, false);
    }

    // The best-looking moves only, unless a threat already narrowed the choice.
    if (!pos_.count(opp, MakesFlex4) && !pos_.count(opp, Makes4x3)) n = std::min(n, RootBranch);
    // 7. Iterative deepening over the root moves.
    int bestMove = root[0].move;
    int bestScore = -Infinity;
    for (int depth = 1; depth <= maxDepth_; ++depth) {
        currentDepth_ = depth;
        int alpha = -Infinity;
        int iterBest = -Infinity;
        int iterMove = -1;
        for (int j = 0; j < n; ++j) {
            const int m = root[j].move;
            pos_.play(m);
            int v;
            if (j == 0) {
                v = -search(depth - 1, -Infinity, -alpha, 1, true);
            } else {
                v = -search(depth - 1, -alpha - 1, -alpha, 1, false);
                if (v > alpha && !aborted_) v = -search(depth - 1, -Infinity, -alpha, 1, true);
            }
            pos_.undo();
            if (aborted_) break;
            root[j].score = v;
            if (v > iterBest) {
                iterBest = v;
                iterMove = m;
                alpha = std::max(alpha, v);
            }
        }
        if (aborted_) {
            // The unfinished iteration searched the previous best first, so its best move
            // (even the same one) is judged at the greater depth: keep it whatever its score
            // against the shallower one.
            if (iterMove >= 0) {
                bestMove = iterMove;
                bestScore = iterBest;
            }
            break;
        }
        bestMove = iterMove;
        bestScore = iterBest;
        result.depth = depth;
        // The best first next time; the rest in the order of their bounds.
        for (int j = 0; j < n; ++j)
            if (root[j].move == bestMove) root[j].score = Infinity;
        SortByScore(root, root + n);
        if (progress_) {
            const double f = budgetMs_ > 0 ? std::min(1.0, elapsedMs() / double(budgetMs_))
                                           : double(depth) / maxDepth_;
            progress_({f, depth, nodes_});
        }
        if (std::abs(bestScore) > MateBound) break;
        if (budgetMs_ > 0 && elapsedMs() >= softMs_) break;
        if (maxNodes_ && nodes_ >= maxNodes_ / 2) break;
        if (n == 1 && depth >= 2) break;
    }
    if (bestScore == -Infinity) bestScore = 0;
    // The expected line from the table.
    result.pv.push_back(Position::point(bestMove));
    {
        int played = 0;
        pos_.play(bestMove);
        ++played;
        while (played < 12) {
            const TTEntry* e = probe(pos_.hash());
            if (e->key != pos_.hash() || e->move < 0 || !pos_.empty(e->move)) break;
            if (pos_.empties() <= 1) break;
            result.pv.push_back(Position::point(e->move));
            pos_.play(e->move);
            ++played;
        }
        while (played-- > 0) pos_.undo();
    }
    return finish(bestMove, bestScore, bestScore > MateBound);
}

}  // namespace lumora::master
