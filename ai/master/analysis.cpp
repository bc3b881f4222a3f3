#include "ai/master/analysis.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "ai/master/budget.h"
#include "ai/master/position.h"
#include "ai/master/searcher.h"

namespace lumora::master {
namespace {

// The rounds of the deepening: the first short, so that a best move shows almost at once, then
// twice as long each, up to the longest.
constexpr int FirstRoundMs = 80;
constexpr int LongestRoundMs = 64000;
// The search of each further candidate gets this share of the round, and at least a few
// milliseconds.
constexpr int CandidateShareDivisor = 2;
constexpr int LeastCandidateMs = 5;
// Candidates looked at beyond the moves shown, in case one of them scores better.
constexpr int SpareCandidates = 2;

int milliseconds(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

bool stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace

Analysis::Analysis(std::size_t hashBytes, std::uint64_t seed)
    : position_(std::make_unique<Position>()),
      searcher_(std::make_unique<Searcher>(*position_, hashBytes, seed)),
      checkBudget_(std::make_unique<SearchBudget>()),
      checks_(std::make_unique<ThreatSearch>(*position_, *checkBudget_, hashBytes / 8)) {
    position_->setEvaluation(Evaluation::Learned);
    position_->reset(15, Rule::Lumora);
}

Analysis::~Analysis() = default;

bool Analysis::setPosition(int size, Rule rule, std::span<const SetStone> stones, Colour toMove) {
    Position& pos = *position_;
    const auto valid = [&] {
        std::vector<bool> taken(static_cast<std::size_t>(size * size), false);
        for (const SetStone& s : stones) {
            if (s.at.x < 0 || s.at.y < 0 || s.at.x >= size || s.at.y >= size) return false;
            const auto cell = static_cast<std::size_t>(s.at.y * size + s.at.x);
            if (taken[cell]) return false;
            taken[cell] = true;
        }
        return size >= MinEngineBoardSize && size <= MaxEngineBoardSize;
    };
    if (pos.size() != size || pos.rule() != rule || !valid()) {
        // The tables' keys tell neither sizes nor rules apart.
        pos.reset(size, rule);
        searcher_->clear();
        checks_->clear();
        stones_.clear();
        if (!valid()) return false;
    }
    // The stones in common stay, with what the tables learnt from them.
    std::size_t common = 0;
    while (common < stones_.size() && common < stones.size() && stones_[common] == stones[common])
        ++common;
    while (stones_.size() > common) {
        pos.undo();
        stones_.pop_back();
    }
    // A stone of the side not to move comes after a pass; the side to move after it follows the
    // stone's colour, whatever came between.
    for (std::size_t k = common; k < stones.size(); ++k) {
        if (pos.side() != stones[k].colour) pos.pass();
        pos.play(Position::index(stones[k].at.x, stones[k].at.y));
        stones_.push_back(stones[k]);
    }
    if (pos.side() != toMove) pos.pass();
    return true;
}

AnalysedMove Analysis::searchAfter(int move, const Limits& limits, const std::atomic<bool>* stop) {
    Position& pos = *position_;
    AnalysedMove analysed{Position::point(move), 0, {Position::point(move)}};
    afterSearchMs_ = 0;
    afterDepth_ = 0;
    afterNodes_ = 0;
    pos.play(move);
    const LineResult line = pos.lineResult(move);
    const bool full = pos.empties() == 0;
    // As a game ends: the stone that fills the board draws under Lumora's rule, whatever it
    // makes.
    if (full && pos.rule() == Rule::Lumora)
        analysed.score = 0;
    else if (line == LineResult::Loses)
        analysed.score = -(MateScore - 1);
    else if (line == LineResult::Wins)
        analysed.score = MateScore - 1;
    else if (!full) {
        const SearchResult answer = searcher_->run(limits, stop, {});
        afterSearchMs_ = answer.elapsedMs;
        afterDepth_ = answer.depth;
        afterNodes_ = answer.nodes;
        analysed.score = -answer.score;
        analysed.line.insert(analysed.line.end(), answer.pv.begin(), answer.pv.end());
    }
    pos.undo();
    return analysed;
}

std::vector<int> Analysis::otherCandidates(int best, int count) {
    Position& pos = *position_;
    const Colour me = pos.side();
    const int centre = pos.size() / 2;
    std::vector<ScoredMove> scored;
    for (int y = 0; y < pos.size(); ++y)
        for (int x = 0; x < pos.size(); ++x) {
            const int i = Position::index(x, y);
            if (i == best || !pos.empty(i)) continue;
            // Near the stones, or near the centre of an empty board.
            if (pos.stones() > 0 ? !pos.near(i)
                                 : std::abs(x - centre) > 1 || std::abs(y - centre) > 1)
                continue;
            if (!pos.legal(me, i)) continue;
            pos.play(i);
            const int value =
                pos.lineResult(i) == LineResult::Wins ? Infinity : -searcher_->evaluate();
            pos.undo();
            scored.push_back({i, value});
        }
    sortByScore(scored.data(), scored.data() + scored.size());
    std::vector<int> moves;
    for (std::size_t k = 0; k < scored.size() && static_cast<int>(k) < count; ++k)
        moves.push_back(scored[k].move);
    return moves;
}

AnalysisReport Analysis::bestMoves(const Limits& limits, int count, const std::atomic<bool>* stop) {
    AnalysisReport report;
    const SearchResult best = searcher_->run(limits, stop, {});
    bestSearchMs_ = best.elapsedMs;
    report.depth = best.depth;
    report.nodes = best.nodes;
    report.moves.push_back({best.move, best.score, best.pv});
    if (count <= 1 || stopped(stop)) return report;

    const int bestIndex = Position::index(best.move.x, best.move.y);
    const std::vector<int> others = otherCandidates(bestIndex, count - 1 + SpareCandidates);
    if (others.empty()) return report;
    // Each further candidate searched from the position after it, on a share of the round.
    Limits each = limits;
    const int share = CandidateShareDivisor * static_cast<int>(others.size());
    if (limits.timeMs > 0) each.timeMs = std::max(LeastCandidateMs, limits.timeMs / share);
    if (limits.maxNodes > 0) each.maxNodes = std::max<std::uint64_t>(limits.maxNodes / share, 1);
    if (limits.maxDepth > 1) each.maxDepth = limits.maxDepth - 1;
    for (const int move : others) {
        AnalysedMove analysed = searchAfter(move, each, stop);
        report.nodes += afterNodes_;
        if (stopped(stop)) break;
        report.moves.push_back(std::move(analysed));
    }
    // The best stays first: its search was the whole round's. The others by their scores.
    std::stable_sort(
        report.moves.begin() + 1, report.moves.end(),
        [](const AnalysedMove& a, const AnalysedMove& b) { return a.score > b.score; });
    if (static_cast<int>(report.moves.size()) > count)
        report.moves.resize(static_cast<std::size_t>(count));
    return report;
}

void Analysis::analyse(int count, const std::atomic<bool>& stop,
                       const std::function<void(const AnalysisReport&)>& report) {
    Position& pos = *position_;
    if (pos.empties() == 0) return;
    for (const SetStone& s : stones_)
        if (pos.lineResult(Position::index(s.at.x, s.at.y)) != LineResult::None) return;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t nodes = 0;
    for (int ms = FirstRoundMs;; ms = std::min(ms * 2, LongestRoundMs)) {
        AnalysisReport round = bestMoves(Limits::timeBudget(ms), std::max(count, 1), &stop);
        if (stop.load()) return;
        // A search well within its time ended by itself: the move was forced (a four to block),
        // or a longer search finds nothing more. The position after a forced move, searched
        // with the whole round's time, tells its value.
        bool exhausted = bestSearchMs_ < ms / 4;
        AnalysedMove& best = round.moves.front();
        if (exhausted && std::abs(best.score) <= MateBound) {
            AnalysedMove after = searchAfter(Position::index(best.move.x, best.move.y),
                                             Limits::timeBudget(ms), &stop);
            if (stop.load()) return;
            best = std::move(after);
            round.depth = afterDepth_ + 1;
            round.nodes += afterNodes_;
            exhausted = afterSearchMs_ < ms / 4;
        }
        round.final = std::abs(best.score) > MateBound || exhausted;
        round.elapsedMs = milliseconds(start);
        nodes += round.nodes;
        round.nodes = nodes;
        if (report) report(round);
        if (round.final) return;
    }
}

ThreatWin Analysis::findThreatWin(Threats threats, int depth, int timeMs,
                                  const std::atomic<bool>* stop) {
    Position& pos = *position_;
    ThreatWin win;
    win.threats = threats;
    checkBudget_->start(Limits::timeBudget(std::max(timeMs, 1)), MaxPly / 2, stop, {});
    const Colour attacker = pos.side();
    const Colour defender = other(attacker);
    int move = checks_->findWin(threats, depth, 0);
    if (move < 0) {
        win.verdict = checks_->ranOut() ? ThreatWin::Verdict::OutOfTime : ThreatWin::Verdict::None;
        return win;
    }
    win.verdict = ThreatWin::Verdict::Wins;

    // The line: the winner's moves, each answered by the defence that holds out longest.
    std::vector<int> played;
    const auto place = [&](int i) {
        pos.play(i);
        played.push_back(i);
        win.line.push_back(Position::point(i));
    };
    int left = depth;
    while (pos.empties() > 0) {
        place(move);
        if (pos.lineResult(move) == LineResult::Wins) break;
        --left;
        // The defender: a four must be blocked at its cell (the attacker wins at once with two,
        // or when the block is black's forbidden point); a threat of an open four has answers
        // on its lines and fours of the defender's own.
        int fives[2];
        int reply = -1;
        if (pos.findKind(attacker, MakesFive, fives, 2) > 0) {
            reply = fives[0];
            if (!pos.legal(defender, reply)) {
                win.forcedFoul = true;
                break;
            }
        } else {
            int longest = -1;
            for (int y = pos.scanY0(); y <= pos.scanY1(); ++y)
                for (int x = pos.scanX0(); x <= pos.scanX1(); ++x) {
                    const int i = Position::index(x, y);
                    if (!pos.empty(i) || !pos.legal(defender, i)) continue;
                    if (pos.bestShape(attacker, i) < Block4 && pos.kind(defender, i) < MakesBlock4)
                        continue;
                    pos.play(i);
                    int needed = -1;
                    for (int d = 1; d <= left && needed < 0; ++d) {
                        checks_->startLook(0);
                        if (checks_->attackerWins(attacker, d, threats)) needed = d;
                        if (checks_->ranOut()) break;
                    }
                    pos.undo();
                    if (checkBudget_->aborted()) break;
                    // An answer the look cannot refute ends the line here.
                    if (needed < 0) needed = left + 1;
                    if (needed > longest) {
                        longest = needed;
                        reply = i;
                    }
                }
            if (checkBudget_->aborted() || reply < 0 || longest > left) {
                win.cut = true;
                break;
            }
        }
        place(reply);
        // The winner: the block of the defender's four, else the next threat.
        if (pos.findKind(defender, MakesFive, fives, 1) > 0) {
            move = fives[0];
            ++left;
        } else {
            move = checks_->findWin(threats, std::max(left, 1), 0);
            if (move < 0) {
                win.cut = true;
                break;
            }
        }
    }
    while (!played.empty()) {
        pos.undo();
        played.pop_back();
    }
    return win;
}

}  // namespace lumora::master
