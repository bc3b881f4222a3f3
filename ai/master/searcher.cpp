#include "ai/master/searcher.h"

#include <algorithm>
#include <thread>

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

// Whether helper `helper` (1..) leaves out the iteration of `depth`. Helper k deepens in runs of
// 1 + k / 2 depths, every other run left out, the runs shifted by k: the first helper takes the
// odd depths, the next ones pairs of depths at different places, and so on, so that at any time
// some threads are a ply or two ahead of the others and fill the table for them.
bool skipsDepth(int helper, int depth) {
    const int run = 1 + helper / 2;
    return (depth + helper) / run % 2 == 1;
}

// The time plan of a move that may stretch. Each change of the best move adds this much of the
// move's time (the changes halving at every later iteration), from the third iteration on.
constexpr double ChangeWeight = 0.7;
// A score below what the side's last search expected adds up to FallWeight of the time, in
// full at a fall of FallRange.
constexpr double FallWeight = 1.0;
constexpr int FallRange = 200;
// The same best move for this many iterations in a row takes this share of the time.
constexpr int StableIterations = 4;
constexpr double StableShare = 0.7;
constexpr int FirstPlannedDepth = 3;

// Strength: a depth of the root's, capped below full strength (ai/master/strength.h).
int atStrength(const StrengthKnobs& knobs, int full, int weak) {
    return knobs.full ? full : std::min(full, weak);
}

}  // namespace

// A helper thread's search: a board, budget, threat and main search of its own over the shared
// tables, and its own copy of the root moves.
struct Searcher::Helper {
    Helper(MainSearch::Table& mainTable, ThreatSearch::Table& threatTable, int index)
        : threats(pos, budget, threatTable),
          main(pos, budget, threats, mainTable),
          lane{pos, budget, main, root.data(), 0, index} {}

    Position pos;
    SearchBudget budget;
    ThreatSearch threats;
    MainSearch main;
    std::array<ScoredMove, MaxMovesPerList> root{};
    Lane lane;
    std::thread thread;
};

Searcher::Searcher(Position& position, std::size_t hashBytes, std::uint64_t seed)
    : pos_(position),
      mainTable_(hashBytes - hashBytes / 8),
      threatTable_(hashBytes / 8),
      threats_(position, budget_, threatTable_),
      main_(position, budget_, threats_, mainTable_) {
    setSeed(seed);
}

Searcher::~Searcher() {
    stopHelpers();
}

void Searcher::clear() {
    mainTable_.clear();
    threatTable_.clear();
    main_.clear();
    for (const auto& h : helpers_) h->main.clear();
}

void Searcher::setThreads(int threads) {
    const int helpers = std::clamp(threads, 1, MaxSearchThreads) - 1;
    while (static_cast<int>(helpers_.size()) > helpers) helpers_.pop_back();
    while (static_cast<int>(helpers_.size()) < helpers)
        helpers_.push_back(std::make_unique<Helper>(mainTable_, threatTable_,
                                                    static_cast<int>(helpers_.size()) + 1));
}

std::size_t Searcher::helperBytes() {
    // The move lists of the main search, and room for the deepest recursion of the searches.
    constexpr std::size_t Lists = std::size_t{MaxPly} * MaxMovesPerList * sizeof(ScoredMove);
    constexpr std::size_t Stack = std::size_t{1} << 20;
    return sizeof(Helper) + Lists + Stack;
}

void Searcher::startHelpers(const Limits& limits) {
    // Below full strength one thread: its caps hold, and its draw is the same on every run.
    if (helpers_.empty() || !knobs_.full) return;
    stopHelpers();
    helperStop_.store(false, std::memory_order_relaxed);
    // No clock and no node limit: the searcher's own thread stops them. A depth limit holds.
    const Limits helperLimits =
        Limits::fixedDepth(limits.maxDepth > 0 ? limits.maxDepth : MaxPly / 2);
    std::copy(root_.begin(), root_.begin() + rootCount_, helperRoot_.begin());
    helperRootCount_ = rootCount_;
    for (const auto& h : helpers_) {
        h->pos = pos_;
        h->main.params() = main_.params();  // a tuner's constants hold on every thread
        h->main.setForbiddenCare(pos_.rule() == Rule::Renju && pos_.side() == Colour::Black
                                     ? eval::ForbiddenCare::Black
                                     : eval::ForbiddenCare::Endgame);
        std::copy(root_.begin(), root_.begin() + rootCount_, h->root.begin());
        h->lane.rootCount = rootCount_;
        h->lane.depth = 0;
        h->lane.decision = {-1, 0, false};
        h->budget.start(helperLimits, MaxPly / 2, &helperStop_, {});
        h->thread = std::thread([this, lane = &h->lane] { deepen(*lane); });
    }
    helpersRunning_ = true;
}

void Searcher::stopHelpers() {
    if (!helpersRunning_) return;
    helperStop_.store(true, std::memory_order_relaxed);
    for (const auto& h : helpers_) {
        h->thread.join();
        helperNodes_ += h->budget.nodes();
    }
    helpersRunning_ = false;
}

bool Searcher::helpersOnCurrentRoot() const {
    if (helpers_.empty() || helperRootCount_ != rootCount_) return false;
    // In the same order too: the first moves are the ones the deepening looks at.
    return std::equal(root_.begin(), root_.begin() + rootCount_, helperRoot_.begin(),
                      [](const ScoredMove& a, const ScoredMove& b) { return a.move == b.move; });
}

const Searcher::Lane& Searcher::chosenLane(const Lane& own) const {
    // A forced win of its own is proven: nothing deeper beats it.
    if (own.decision.score > MateBound) return own;
    const Lane* best = &own;
    for (const auto& h : helpers_)
        if (h->lane.depth > best->depth && h->lane.decision.move >= 0) best = &h->lane;
    return *best;
}

int Searcher::rootMoves(ScoredMove* out) {
    const int n = main_.generate(0, out, -1);
    // A little variety among moves of about equal worth.
    for (int j = 0; j < n; ++j) out[j].score += static_cast<int>(splitMix(random_) % 8);
    sortByScore(out, out + n);
    return n;
}

SearchResult Searcher::settle(SearchResult& result, const Decision& decision) {
    if (wantedLines_ > 1) linesAfter(decision);
    return finish(result, decision);
}

void Searcher::linesAfter(const Decision& settled) {
    // A forced result comes first; a move taken for want of anything better (the centre of
    // the empty board, the first move when the time ran out) is searched with the others.
    const bool forced = std::abs(settled.score) > MateBound;
    if (forced) lines_.push_back({Position::point(settled.move), settled.score, 0, {}});
    // The other moves, as the root would list them (the steps before may not have); on the
    // empty board, where nothing tells the cells apart, the nearest the centre first.
    rootCount_ = rootMoves(root_.data());
    if (pos_.stones() == 0) {
        const int c = pos_.size() / 2;
        for (int j = 0; j < rootCount_; ++j) {
            const Point p = Position::point(root_[j].move);
            root_[j].score = -((p.x - c) * (p.x - c) + (p.y - c) * (p.y - c));
        }
        sortByScore(root_.data(), root_.data() + rootCount_);
    }
    const auto end = std::remove_if(root_.begin(), root_.begin() + rootCount_,
                                    [&](auto& m) { return forced && m.move == settled.move; });
    rootCount_ = static_cast<int>(end - root_.begin());
    Lane own{pos_, budget_, main_, root_.data(), rootCount_, 0, nullptr, listener_};
    deepenLines(own, wantedLines_ - static_cast<int>(lines_.size()));
    if (lines_.empty()) lines_.push_back({Position::point(settled.move), settled.score, 0, {}});
}

void Searcher::reportLines(const std::vector<AnalysisLine>& lines, int depth) {
    if (!listener_ || !listener_->lines) return;
    BestLines analysis;
    analysis.lines = lines;
    for (AnalysisLine& line : analysis.lines) {
        line.pv = {line.move};
        main_.appendExpectedLine(Position::index(line.move.x, line.move.y), line.pv);
    }
    analysis.depth = depth;
    analysis.nodes = budget_.nodes();
    analysis.elapsedMs = budget_.elapsedMs();
    listener_->lines(analysis);
}

BestLines Searcher::analyse(const Limits& limits, int lines, const std::atomic<bool>* stop,
                            const SearchListener* listener) {
    wantedLines_ = std::clamp(lines, 1, MaxAnalysisLines);
    const SearchResult result = run(limits, stop, {}, listener);
    BestLines analysis;
    analysis.depth = result.depth;
    analysis.nodes = result.nodes;
    analysis.elapsedMs = result.elapsedMs;
    if (wantedLines_ == 1) {
        analysis.lines.push_back({result.move, result.score, result.depth, result.pv});
    } else {
        analysis.lines = std::move(lines_);
        int depth = Infinity;
        for (AnalysisLine& line : analysis.lines) {
            line.pv = {line.move};
            main_.appendExpectedLine(Position::index(line.move.x, line.move.y), line.pv);
            if (line.depth > 0) depth = std::min(depth, line.depth);
        }
        analysis.depth = depth == Infinity ? 0 : depth;
    }
    // The moves the search did not give a line, once it has given every move it looked at
    // one (the moves it never looked at lose, or lie out of the play): those that lose, the
    // quickest losses last.
    if (analysis.depth == 0 && analysis.lines.front().score > -MateBound) {
        wantedLines_ = 1;
        lines_.clear();
        return analysis;
    }
    const Colour me = pos_.side();
    const int lost = pos_.count(other(me), MakesFive) ? -(MateScore - 2) : -MateBound - 1;
    const int wanted = wantedLines_;
    for (int y = 0; y < pos_.size(); ++y)
        for (int x = 0; x < pos_.size(); ++x) {
            if (static_cast<int>(analysis.lines.size()) >= wanted) break;
            const int i = Position::index(x, y);
            if (!pos_.empty(i) || !pos_.near(i) || !pos_.legal(me, i)) continue;
            const Point p = Position::point(i);
            if (std::any_of(analysis.lines.begin(), analysis.lines.end(),
                            [&](const AnalysisLine& l) { return l.move == p; }))
                continue;
            analysis.lines.push_back({p, lost, 0, {p}});
        }
    wantedLines_ = 1;
    lines_.clear();
    return analysis;
}

SearchResult Searcher::finish(SearchResult& result, const Decision& decision) {
    stopHelpers();
    result.move = Position::point(decision.move);
    result.score = decision.score;
    result.nodes = budget_.nodes();
    result.nodes += helperNodes_;
    result.elapsedMs = budget_.elapsedMs();
    result.forcedWin = decision.forcedWin;
    if (result.pv.empty()) result.pv.push_back(result.move);
    budget_.reportEnd(result.depth);
    return result;
}

SearchResult Searcher::run(const Limits& limits, const std::atomic<bool>* stop,
                           const std::function<void(const Progress&)>& progress,
                           const SearchListener* listener) {
    listener_ = listener;
    lines_.clear();
    // Strength: below full, narrower limits, and the knobs the root's steps consult.
    knobs_ = strengthKnobs(limits.strength);
    budget_.start(limitsAt(limits, knobs_), MaxPly / 2, stop, progress);
    main_.startMove();
    for (const auto& h : helpers_) h->main.startMove();
    helperNodes_ = 0;
    main_.setForbiddenCare(pos_.rule() == Rule::Renju && pos_.side() == Colour::Black
                               ? eval::ForbiddenCare::Black
                               : eval::ForbiddenCare::Endgame);
    SearchResult result;

    // 1. The empty board: the centre.
    if (pos_.stones() == 0) {
        const int c = pos_.size() / 2;
        return settle(result, {Position::index(c, c), 0, false});
    }

    // 2. A five to make, a four to block, an open four to make.
    if (const auto decided = immediateResult()) return settle(result, *decided);

    // 3. Threats, unless the opponent's four already forces the move; the helpers deepen
    // meanwhile.
    startHelpers(limits);
    if (!pos_.count(other(pos_.side()), MakesFive)) {
        if (const auto win = ownVcf()) return settle(result, *win);
        if (budget_.aborted()) return settle(result, {root_[0].move, 0, false});
        const bool opponentVcf = keepMovesStoppingOpponentVcf();
        if (!budget_.aborted())
            if (const auto win = ownVct()) return settle(result, *win);
        if (!budget_.aborted() && !opponentVcf) keepMovesStoppingOpponentVct();
        if (budget_.aborted()) return settle(result, {root_[0].move, 0, false});
    }

    // 4. The main search over what is left (the helpers again over it, when it changed).
    result.mainFromMs = budget_.elapsedMs();
    result.mainFromNodes = budget_.nodes();
    if (!helpersOnCurrentRoot()) startHelpers(limits);
    TimePlan plan;
    if (lastSearchStones_ >= 0 && pos_.stones() == lastSearchStones_ + 2 &&
        std::abs(lastSearchScore_) < MateBound)
        plan.previousScore = lastSearchScore_;
    Lane own{pos_, budget_, main_, root_.data(), rootCount_, 0, &plan, listener_};
    if (wantedLines_ > 1)
        deepenLines(own, wantedLines_);
    else
        deepen(own);
    stopHelpers();
    // An analysis keeps its own lines, which the helpers do not search.
    const Lane& chosen = wantedLines_ > 1 ? own : chosenLane(own);
    result.depth = chosen.depth;
    // The expected line from the table.
    result.pv.push_back(Position::point(chosen.decision.move));
    main_.appendExpectedLine(chosen.decision.move, result.pv);
    lastSearchStones_ = pos_.stones();
    lastSearchScore_ = chosen.decision.score;
    return finish(result, chosen.decision);
}

SearchResult Searcher::quick() {
    budget_.start(Limits::fixedDepth(1), MaxPly / 2, nullptr, {});
    helperNodes_ = 0;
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

void Searcher::deepen(Lane& lane) {
    const bool tellMoves = lane.listener && lane.listener->rootMove;
    Position& pos = lane.pos;
    SearchBudget& budget = lane.budget;
    MainSearch& main = lane.main;
    ScoredMove* root = lane.root;
    const int rootCount = lane.rootCount;
    int n = rootCount;
    const Colour opp = other(pos.side());
    // 1. The best-looking moves only, unless a threat already narrowed the choice.
    if (!pos.threatensOpenFour(opp))
        n = std::min(n, atStrength(knobs_, RootBranch, knobs_.rootWidth));
    // Strength: below full (on the searcher's own thread only), the root moves of the last
    // iteration completed with their scores, for the final choice.
    const bool choosing = !knobs_.full && lane.helper == 0;
    if (choosing) choiceCount_ = 0;

    // 2. Iterations one ply deeper each, the previous best first.
    int bestMove = root[0].move;
    int bestScore = -Infinity;
    // The first move of the iteration: past the moves already shown to lose when the moves
    // left out get their turn (3. below).
    int first = 0;
    for (int depth = 1; depth <= budget.maxDepth(); ++depth) {
        if (lane.helper > 0 && skipsDepth(lane.helper, depth)) continue;
        budget.setDepth(depth);
        int alpha = first > 0 ? bestScore : -Infinity;
        int iterBest = first > 0 ? bestScore : -Infinity;
        int iterMove = first > 0 ? bestMove : -1;
        int cutAt = -1;  // the move whose search the end of the time cut short
        for (int j = first; j < n; ++j) {
            const int m = root[j].move;
            if (tellMoves) lane.listener->rootMove({false, depth, Position::point(m), 0, false});
            pos.play(m);
            int v;
            if (j == 0) {
                // The previous best within a window around its last score; again with the full
                // window when it falls outside.
                const bool window =
                    AspirationWindow > 0 && depth >= 4 && std::abs(bestScore) < MateBound;
                const int low = window ? bestScore - AspirationWindow : -Infinity;
                const int high = window ? bestScore + AspirationWindow : Infinity;
                v = -main.search(depth - 1, -high, -low, 1, true);
                if (window && (v <= low || v >= high) && !budget.aborted())
                    v = -main.search(depth - 1, -Infinity, Infinity, 1, true);
            } else {
                // Strength: below full, a move within the margin of the best gets its exact
                // score too, for the final choice.
                const int bar = choosing ? std::max(alpha - knobs_.margin, -Infinity) : alpha;
                v = -main.search(depth - 1, -bar - 1, -bar, 1, false);
                if (v > bar && !budget.aborted())
                    v = -main.search(depth - 1, -Infinity, -bar, 1, true);
            }
            pos.undo();
            if (budget.aborted()) {
                cutAt = j;
                break;
            }
            root[j].score = v;
            const bool better = v > iterBest;
            if (better) {
                iterBest = v;
                iterMove = m;
                alpha = std::max(alpha, v);
            }
            if (tellMoves) lane.listener->rootMove({true, depth, Position::point(m), v, better});
        }
        if (budget.aborted()) {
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
            if (choosing && cutAt > first) {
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
        lane.depth = depth;
        if (choosing) {
            choiceCount_ = n;
            for (int j = 0; j < n; ++j) choice_[j] = {root[j].move, root[j].score};
        }
        // The best first next time; the rest in the order of their bounds.
        for (int j = 0; j < n; ++j)
            if (root[j].move == bestMove) root[j].score = Infinity;
        sortByScore(root, root + n);
        budget.reportIteration(depth);
        if (lane.listener) reportLines({{Position::point(bestMove), bestScore, depth, {}}}, depth);

        // 3. Every move looked at loses by force: the moves left out get their turn, at this
        // depth again, until the search must end; a move not shown to lose beats one that is.
        // Enough: a forced result, the time or nodes for another iteration spent, or a single
        // move.
        first = 0;
        if (bestScore < -MateBound && n < rootCount) {
            first = n;
            n = rootCount;
            --depth;
            continue;
        }
        if (lane.plan && budget.stretches())
            adjustTime(*lane.plan, budget, depth, bestMove, bestScore);
        if (std::abs(bestScore) > MateBound) break;
        if (!budget.roomForIteration()) break;
        if (n == 1 && depth >= 2) break;
    }
    if (bestScore == -Infinity) bestScore = 0;

    // Strength: below full, one of the moves near the best, unless the search found a win.
    if (choosing && choiceCount_ > 0 && bestScore <= MateBound) {
        const int chosen = chooseRootMove({choice_.data(), static_cast<std::size_t>(choiceCount_)},
                                          knobs_, random_);
        for (int c = 0; c < choiceCount_; ++c)
            if (choice_[c].move == chosen && chosen != bestMove) {
                bestMove = chosen;
                bestScore = choice_[c].score;
            }
    }
    lane.decision = {bestMove, bestScore, bestScore > MateBound};
}

void Searcher::deepenLines(Lane& lane, int wanted) {
    Position& pos = lane.pos;
    SearchBudget& budget = lane.budget;
    MainSearch& main = lane.main;
    ScoredMove* root = lane.root;
    const int rootCount = lane.rootCount;
    if (rootCount <= 0 || wanted <= 0) return;
    const bool tellMoves = lane.listener && lane.listener->rootMove;
    const std::size_t before = lines_.size();  // a move settled before the main search
    // 1. The best-looking moves only, but at least as many as the lines, unless a threat
    // already narrowed the choice.
    int n = rootCount;
    if (!pos.threatensOpenFour(other(pos.side()))) n = std::min(n, std::max(RootBranch, wanted));

    // The lines of the last depth that every line finished, and those of the depth under way;
    // together, the ones under way first, the lines so far.
    std::vector<AnalysisLine> settled;
    std::vector<AnalysisLine> current;
    auto linesSoFar = [&] {
        std::vector<AnalysisLine> all(lines_.begin(), lines_.begin() + before);
        all.insert(all.end(), current.begin(), current.end());
        // A later line's full window can find more than an earlier one's bound showed.
        std::stable_sort(
            all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
            [](const AnalysisLine& a, const AnalysisLine& b) { return a.score > b.score; });
        for (const AnalysisLine& line : settled)
            if (all.size() < before + static_cast<std::size_t>(wanted) &&
                std::none_of(current.begin(), current.end(),
                             [&](const AnalysisLine& c) { return c.move == line.move; }))
                all.push_back(line);
        return all;
    };

    // 2. Iterations one ply deeper each: each line the best of the moves after the lines
    // before it, searched with the full window.
    bool cut = false;
    for (int depth = 1; depth <= budget.maxDepth() && !cut; ++depth) {
        budget.setDepth(depth);
        const int k = std::min(wanted, n);
        current.clear();
        for (int line = 0; line < k; ++line) {
            int alpha = -Infinity;
            int best = -Infinity;
            int bestAt = line;
            for (int j = line; j < n; ++j) {
                const int m = root[j].move;
                const bool tell = tellMoves && line == 0;
                if (tell) lane.listener->rootMove({false, depth, Position::point(m), 0, false});
                pos.play(m);
                int v;
                if (j == line) {
                    v = -main.search(depth - 1, -Infinity, Infinity, 1, true);
                } else {
                    v = -main.search(depth - 1, -alpha - 1, -alpha, 1, false);
                    if (v > alpha && !budget.aborted())
                        v = -main.search(depth - 1, -Infinity, -alpha, 1, true);
                }
                pos.undo();
                if (budget.aborted()) {
                    cut = true;
                    break;
                }
                root[j].score = v;
                const bool better = v > best;
                if (better) {
                    best = v;
                    bestAt = j;
                    alpha = std::max(alpha, v);
                }
                if (tell) lane.listener->rootMove({true, depth, Position::point(m), v, better});
            }
            if (cut) break;
            // The line's move in its place, the others after it in their order.
            std::rotate(root + line, root + bestAt, root + bestAt + 1);
            current.push_back({Position::point(root[line].move), best, depth, {}});
            reportLines(linesSoFar(), depth - 1 + (line + 1 == k));
        }
        if (cut) break;
        // A later line's full window can find more than an earlier line's bound showed: the
        // lines in the order of their values, and the root's first moves with them.
        std::stable_sort(
            current.begin(), current.end(),
            [](const AnalysisLine& a, const AnalysisLine& b) { return a.score > b.score; });
        for (int line = 0; line < k; ++line) {
            root[line].move = Position::index(current[line].move.x, current[line].move.y);
            root[line].score = current[line].score;
        }
        settled = current;
        current.clear();
        lane.depth = depth;
        // The moves after the lines next time in the order of their last bounds.
        sortByScore(root + k, root + n);
        budget.reportIteration(depth);

        // 3. Every line loses by force: the moves left out get their turn, at this depth
        // again. Enough: every line forced, or the time or nodes for another iteration spent.
        if (settled.back().score < -MateBound && n < rootCount) {
            n = rootCount;
            --depth;
            continue;
        }
        if (std::all_of(settled.begin(), settled.end(),
                        [](const AnalysisLine& l) { return std::abs(l.score) > MateBound; }))
            break;
        if (!budget.roomForIteration()) break;
    }
    lines_ = linesSoFar();
    if (lines_.size() > before)
        lane.decision = {Position::index(lines_[before].move.x, lines_[before].move.y),
                         lines_[before].score, lines_[before].score > MateBound};
    else
        lane.decision = {root[0].move, 0, false};
}

void Searcher::adjustTime(TimePlan& plan, SearchBudget& budget, int depth, int bestMove,
                          int bestScore) {
    plan.changes /= 2;
    if (plan.lastBest >= 0 && bestMove != plan.lastBest) {
        plan.changes += 1;
        plan.sameBest = 0;
    } else {
        ++plan.sameBest;
    }
    plan.lastBest = bestMove;
    if (depth < FirstPlannedDepth) return;
    double factor = 1 + ChangeWeight * plan.changes;
    if (plan.previousScore) {
        const int fall = std::clamp(*plan.previousScore - bestScore, 0, FallRange);
        factor *= 1 + FallWeight * fall / FallRange;
    }
    if (plan.sameBest >= StableIterations) factor *= StableShare;
    budget.setTimeFactor(factor);
}

}  // namespace lumora::master
