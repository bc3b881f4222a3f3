#include "ai/master/searcher.h"

#include <algorithm>

#include "ai/master/split_mix.h"

namespace lumora::master {
namespace {

constexpr int RootVcfDepth = 60;
constexpr int RootVctDepth = 10;
// The share of the move, in fifths, of the root's own look for a win by threes. Under renju
// white's wins by forcing black onto a forbidden point run 15 to 25 plies deep, and white gets
// three fifths: with one it let such wins go in short turns, and the main search does not miss
// the time (bench/master/NOTES.md).
constexpr int RootVctFifths = 1;
constexpr int RenjuWhiteVctFifths = 3;
// Root moves the main search looks at when no threat narrowed them.
constexpr int RootBranch = 24;
// Half the width of the window the first root move is searched in from depth 4 on (0: none).
// Off: with a window the engine scored less (bench/master/NOTES.md).
constexpr int AspirationWindow = 0;

// Strength: a depth of the root's, capped below full strength (ai/master/strength.h).
int atStrength(const StrengthKnobs& knobs, int full, int weak) {
    return knobs.full ? full : std::min(full, weak);
}

}  // namespace

Searcher::Searcher(Position& position, std::size_t hashBytes, std::uint64_t seed)
    : pos_(position),
      threats_(position, budget_, hashBytes / 8),
      main_(position, budget_, threats_, hashBytes - hashBytes / 8) {
    setSeed(seed);
}

void Searcher::clear() {
    main_.clear();
    threats_.clear();
}

int Searcher::rootMoves(ScoredMove* out) {
    const int n = main_.generate(0, out, -1);
    // A little variety among moves of about equal worth.
    for (int j = 0; j < n; ++j) out[j].score += static_cast<int>(splitMix(random_) % 8);
    sortByScore(out, out + n);
    return n;
}

SearchResult Searcher::finish(SearchResult& result, const Decision& decision) {
    result.move = Position::point(decision.move);
    result.score = decision.score;
    result.nodes = budget_.nodes();
    result.elapsedMs = budget_.elapsedMs();
    result.forcedWin = decision.forcedWin;
    if (result.pv.empty()) result.pv.push_back(result.move);
    budget_.reportEnd(result.depth);
    return result;
}

SearchResult Searcher::run(const Limits& limits, const std::atomic<bool>* stop,
                           const std::function<void(const Progress&)>& progress) {
    // Strength: below full, narrower limits, and the knobs the root's steps consult.
    knobs_ = strengthKnobs(limits.strength);
    budget_.start(limitsAt(limits, knobs_), MaxPly / 2, stop, progress);
    main_.startMove();
    main_.setForbiddenCare(pos_.rule() == Rule::Renju && pos_.side() == Colour::Black
                               ? eval::ForbiddenCare::Black
                               : eval::ForbiddenCare::Endgame);
    SearchResult result;

    // 1. The empty board: the centre.
    if (pos_.stones() == 0) {
        const int c = pos_.size() / 2;
        return finish(result, {Position::index(c, c), 0, false});
    }

    // 2. A five to make, a four to block, an open four to make.
    if (const auto decided = immediateResult()) return finish(result, *decided);

    // 3. Threats, unless the opponent's four already forces the move.
    if (!pos_.count(other(pos_.side()), MakesFive)) {
        if (const auto win = ownVcf()) return finish(result, *win);
        if (budget_.aborted()) return finish(result, {root_[0].move, 0, false});
        const bool opponentVcf = keepMovesStoppingOpponentVcf();
        if (!budget_.aborted())
            if (const auto win = ownVct()) return finish(result, *win);
        if (!budget_.aborted() && !opponentVcf) keepMovesStoppingOpponentVct();
        if (budget_.aborted()) return finish(result, {root_[0].move, 0, false});
    }

    // 4. The main search over what is left.
    result.mainFromMs = budget_.elapsedMs();
    result.mainFromNodes = budget_.nodes();
    return finish(result, deepen(result));
}

SearchResult Searcher::quick() {
    budget_.start(Limits::fixedDepth(1), MaxPly / 2, nullptr, {});
    SearchResult result;
    if (pos_.stones() == 0) {
        const int c = pos_.size() / 2;
        return finish(result, {Position::index(c, c), 0, false});
    }
    if (const auto decided = immediateResult()) return finish(result, *decided);
    return finish(result, {root_[0].move, 0, false});
}

std::optional<Searcher::Decision> Searcher::immediateResult() {
    const Colour me = pos_.side();
    const Colour opp = other(me);
    int cells[2];
    // 1. Our five.
    if (pos_.count(me, MakesFive)) {
        pos_.findKind(me, MakesFive, cells, 1);
        return Decision{cells[0], MateScore - 1, true};
    }

    // 2. Only cells that lose at once are left: any of them.
    rootCount_ = rootMoves(root_.data());
    if (rootCount_ == 0) {
        for (int y = 0; y < pos_.size() && rootCount_ == 0; ++y)
            for (int x = 0; x < pos_.size() && rootCount_ == 0; ++x)
                if (pos_.empty(Position::index(x, y)))
                    root_[rootCount_++] = {Position::index(x, y), 0};
        return Decision{root_[0].move, -MateScore + 1, false};
    }

    // 3. The opponent's four: the block is forced (searched only to give it a score), or
    // there is none.
    if (pos_.count(opp, MakesFive)) {
        const int count = pos_.findKind(opp, MakesFive, cells, 2);
        if (count != 1 || !pos_.legal(me, cells[0]))
            return Decision{root_[0].move, -MateScore + 2, false};
        root_[0] = {cells[0], 0};
        rootCount_ = 1;
        return std::nullopt;
    }

    // 4. Our open four.
    if (const int flex4 = pos_.findLegal(me, MakesFlex4); flex4 >= 0)
        return Decision{flex4, MateScore - 3, true};
    return std::nullopt;
}

std::optional<Searcher::Decision> Searcher::ownVcf() {
    vcfNodes_ = budget_.maxNodes() ? std::max<std::uint64_t>(budget_.maxNodes() / 5, 1) : 200000;
    const int win = threats_.findWin(Threats::Fours,
                                     atStrength(knobs_, RootVcfDepth, knobs_.vcfDepth), vcfNodes_);
    if (win >= 0) return Decision{win, MateScore - 10, true};
    return std::nullopt;
}

bool Searcher::keepMovesStoppingOpponentVcf() {
    const Colour opp = other(pos_.side());
    const int depth = atStrength(knobs_, RootVcfDepth, knobs_.vcfDepth);
    // 1. Does the opponent threaten a win by fours if we pass?
    pos_.pass();
    threats_.startLook(vcfNodes_);
    const bool opponentVcf = threats_.attackerWins(opp, depth, Threats::Fours);
    pos_.pass();
    if (!opponentVcf || budget_.aborted()) return opponentVcf;

    // 2. Keep the moves after which it no longer wins, in their order (all when none does).
    int kept = 0;
    for (int j = 0; j < rootCount_; ++j) {
        pos_.play(root_[j].move);
        // An eighth of the share; at least one node, so that a share too small to look ends
        // the look at once rather than leaving it unbounded.
        threats_.startLook(std::max<std::uint64_t>(vcfNodes_ / 8, 1));
        const bool stillLost = threats_.attackerWins(opp, depth, Threats::Fours);
        pos_.undo();
        if (budget_.aborted()) break;
        if (!stillLost) std::swap(root_[kept++], root_[j]);
    }
    if (!budget_.aborted() && kept > 0) rootCount_ = kept;
    return opponentVcf;
}

std::optional<Searcher::Decision> Searcher::ownVct() {
    // Within its share of the time, or of the nodes.
    const int fifths = pos_.rule() == Rule::Renju && pos_.side() == Colour::White
                           ? RenjuWhiteVctFifths
                           : RootVctFifths;
    const ScopedDeadline share(budget_, budget_.budgetMs() * fifths / 5);
    const int win =
        threats_.findWin(Threats::FoursAndThrees, atStrength(knobs_, RootVctDepth, knobs_.vctDepth),
                         budget_.nodeShare(0.2 * fifths, 100000ull * fifths));
    if (win >= 0) return Decision{win, MateScore - 20, true};
    return std::nullopt;
}

void Searcher::keepMovesStoppingOpponentVct() {
    // 1. A quarter of the time from now; without a clock, node counts bound the look: the
    // threat, each answer, and the whole.
    const ScopedDeadline share(budget_, budget_.elapsedMs() + budget_.budgetMs() / 4);
    const Colour opp = other(pos_.side());
    const std::uint64_t nodeCap = budget_.nodeShare(0.1, 50000);
    const std::uint64_t phaseEnd =
        budget_.nodes() + (budget_.maxNodes() ? budget_.maxNodes() / 4 : 300000);
    auto opponentWins = [&](std::uint64_t cap) {
        threats_.startLook(cap);
        // Deepening finds the short wins (the usual ones) long before a deep first look would.
        for (int d = 1; d <= atStrength(knobs_, RootVctDepth, knobs_.vctDepth);
             d += d < 4 ? 1 : 2) {
            if (threats_.attackerWins(opp, d, Threats::FoursAndThrees)) return !threats_.ranOut();
            if (threats_.ranOut()) return false;
        }
        return false;
    };

    // 2. Does the opponent threaten one if we pass?
    pos_.pass();
    const std::uint64_t before = budget_.nodes();
    const bool threat = opponentWins(nodeCap);
    pos_.pass();
    if (!threat || budget_.aborted()) return;

    // 3. Each move's verdict. A move that fails to stop the threat is refuted about as fast as
    // the threat was found; a move that stops it needs the whole tree, so a bounded look that
    // runs out counts as "stops it".
    const std::uint64_t found = budget_.nodes() - before;
    const std::uint64_t answerCap =
        nodeCap ? nodeCap / 5 : std::max<std::uint64_t>(4 * found, 4000);
    enum Verdict : std::uint8_t { Unsure = 0, Stops = 1, Loses = 2 };
    std::array<std::uint8_t, MaxMovesPerList> verdict{};
    for (int j = 0; j < rootCount_; ++j) {
        pos_.play(root_[j].move);
        const bool lost = opponentWins(answerCap);
        const bool unsure = threats_.ranOut();
        pos_.undo();
        if (budget_.aborted() || (!budget_.timed() && budget_.nodes() > phaseEnd)) break;
        verdict[j] = lost && !unsure ? Loses : unsure ? Unsure : Stops;
    }

    // 4. Moves shown to lose are dropped (unless all do); those that stop the threat go first,
    // then the rest in their order.
    std::array<ScoredMove, MaxMovesPerList> order;
    int k = 0;
    for (const std::uint8_t wanted : {Stops, Unsure})
        for (int j = 0; j < rootCount_; ++j)
            if (verdict[j] == wanted) order[k++] = root_[j];
    if (k > 0) {
        std::copy(order.begin(), order.begin() + k, root_.begin());
        rootCount_ = k;
    }
}

Searcher::Decision Searcher::deepen(SearchResult& result) {
    ScoredMove* root = root_.data();
    int n = rootCount_;
    const Colour opp = other(pos_.side());
    // 1. The best-looking moves only, unless a threat already narrowed the choice.
    if (!pos_.threatensOpenFour(opp))
        n = std::min(n, atStrength(knobs_, RootBranch, knobs_.rootWidth));

    // 2. Iterations one ply deeper each, the previous best first.
    int bestMove = root[0].move;
    int bestScore = -Infinity;
    // The first move of the iteration: past the moves already shown to lose when the moves
    // left out get their turn (3. below).
    int first = 0;
    choiceCount_ = 0;
    for (int depth = 1; depth <= budget_.maxDepth(); ++depth) {
        budget_.setDepth(depth);
        int alpha = first > 0 ? bestScore : -Infinity;
        int iterBest = first > 0 ? bestScore : -Infinity;
        int iterMove = first > 0 ? bestMove : -1;
        int cutAt = -1;  // the move whose search the end of the time cut short
        for (int j = first; j < n; ++j) {
            const int m = root[j].move;
            pos_.play(m);
            int v;
            if (j == 0) {
                // The previous best within a window around its last score; again with the full
                // window when it falls outside.
                const bool window =
                    AspirationWindow > 0 && depth >= 4 && std::abs(bestScore) < MateBound;
                const int low = window ? bestScore - AspirationWindow : -Infinity;
                const int high = window ? bestScore + AspirationWindow : Infinity;
                v = -main_.search(depth - 1, -high, -low, 1, true);
                if (window && (v <= low || v >= high) && !budget_.aborted())
                    v = -main_.search(depth - 1, -Infinity, Infinity, 1, true);
            } else {
                // Strength: below full, a move within the margin of the best gets its exact
                // score too, for the final choice.
                const int bar = knobs_.full ? alpha : std::max(alpha - knobs_.margin, -Infinity);
                v = -main_.search(depth - 1, -bar - 1, -bar, 1, false);
                if (v > bar && !budget_.aborted())
                    v = -main_.search(depth - 1, -Infinity, -bar, 1, true);
            }
            pos_.undo();
            if (budget_.aborted()) {
                cutAt = j;
                break;
            }
            root[j].score = v;
            if (v > iterBest) {
                iterBest = v;
                iterMove = m;
                alpha = std::max(alpha, v);
            }
        }
        if (budget_.aborted()) {
            // The unfinished iteration searched the previous best first, so its best move
            // (even the same one) is judged at the greater depth: keep it whatever its score
            // against the shallower one.
            if (iterMove >= 0) {
                bestMove = iterMove;
                bestScore = iterBest;
            }
            // Every move it finished loses by force: the next in order, unless an earlier
            // iteration showed it to lose too, is the better bet.
            if (bestScore < -MateBound && cutAt > 0 && root[cutAt].score > -MateBound) {
                bestMove = root[cutAt].move;
                bestScore = -MateBound + 1;
            }
            // Strength: what the unfinished iteration showed counts in the final choice too.
            if (!knobs_.full && cutAt > first) {
                std::array<RootCandidate, MaxMovesPerList> searched;
                for (int j = first; j < cutAt; ++j)
                    searched[j - first] = {root[j].move, root[j].score};
                foldUnfinished({choice_.data(), static_cast<std::size_t>(choiceCount_)},
                               {searched.data(), static_cast<std::size_t>(cutAt - first)}, knobs_);
            }
            break;
        }
        bestMove = iterMove;
        bestScore = iterBest;
        result.depth = depth;
        // Strength: the moves of this iteration with their scores, for the final choice.
        if (!knobs_.full) {
            choiceCount_ = n;
            for (int j = 0; j < n; ++j) choice_[j] = {root[j].move, root[j].score};
        }
        // The best first next time; the rest in the order of their bounds.
        for (int j = 0; j < n; ++j)
            if (root[j].move == bestMove) root[j].score = Infinity;
        sortByScore(root, root + n);
        budget_.reportIteration(depth);

        // 3. Every move looked at loses by force: the moves left out get their turn, at this
        // depth again, until the search must end; a move not shown to lose beats one that is.
        // Enough: a forced result, the time or nodes for another iteration spent, or a single
        // move.
        first = 0;
        if (bestScore < -MateBound && n < rootCount_) {
            first = n;
            n = rootCount_;
            --depth;
            continue;
        }
        if (std::abs(bestScore) > MateBound) break;
        if (!budget_.roomForIteration()) break;
        if (n == 1 && depth >= 2) break;
    }
    if (bestScore == -Infinity) bestScore = 0;

    // Strength: below full, one of the moves near the best, unless the search found a win.
    if (!knobs_.full && choiceCount_ > 0 && bestScore <= MateBound) {
        const int chosen = chooseRootMove({choice_.data(), static_cast<std::size_t>(choiceCount_)},
                                          knobs_, random_);
        for (int c = 0; c < choiceCount_; ++c)
            if (choice_[c].move == chosen && chosen != bestMove) {
                bestMove = chosen;
                bestScore = choice_[c].score;
            }
    }

    // 4. The expected line from the table.
    result.pv.push_back(Position::point(bestMove));
    main_.appendExpectedLine(bestMove, result.pv);
    return {bestMove, bestScore, bestScore > MateBound};
}

}  // namespace lumora::master
